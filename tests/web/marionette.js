// Firefox driven through Marionette, its own remote protocol, with Node.js's
// own modules only. Firefox listens on a port the system picks (the
// profile's marionette.port is 0) and writes it into the profile, where the
// driver reads it; the profile is the test's own and goes with it.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const {pollUntil} = require('./devtools');

const kPreferences = {
  'marionette.port': 0,
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'app.update.disabledForTesting': true,
};

class Firefox {
  // Starts `firefox` headless, its window width x height CSS pixels.
  static async start(firefox, width, height) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorandel-firefox-'));
    fs.writeFileSync(path.join(profile, 'user.js'), Object.entries(kPreferences)
      .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`)
      .join(''));
    const child = childProcess.spawn(firefox, ['--headless', '--marionette', '--no-remote',
      '--profile', profile, `--width=${width}`, `--height=${height}`, 'about:blank'],
    {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
    const browser = new Firefox(child, profile);
    const portFile = path.join(profile, 'MarionetteActivePort');
    if (!await pollUntil(60000, () => fs.existsSync(portFile) &&
        fs.readFileSync(portFile, 'utf8').trim() !== '')) {
      await browser.close();
      throw new Error('Firefox did not start Marionette:\n' + browser.stderr.slice(-2000));
    }
    await browser.connect(Number(fs.readFileSync(portFile, 'utf8').trim()));
    await browser.send('WebDriver:NewSession', {capabilities: {}});
    await browser.send('WebDriver:SetWindowRect', {width, height});
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.stderr = '';
    this.exited = new Promise(resolve => child.on('exit', resolve));
    child.stderr.on('data', data => { this.stderr += data; });
  }

  // Marionette's packets are "length:JSON"; the first is the server's hello.
  connect(port) {
    return new Promise((resolve, reject) => {
      this.socket = net.connect(port, '127.0.0.1');
      this.socket.on('error', reject);
      let pending = Buffer.alloc(0);
      let greeted = false;
      this.socket.on('data', data => {
        pending = Buffer.concat([pending, data]);
        for (;;) {
          const colon = pending.indexOf(':');
          if (colon < 0) {
            return;
          }
          const length = Number(pending.subarray(0, colon).toString());
          if (pending.length < colon + 1 + length) {
            return;
          }
          const packet = JSON.parse(pending.subarray(colon + 1, colon + 1 + length).toString('utf8'));
          pending = pending.subarray(colon + 1 + length);
          if (!greeted) {
            greeted = true;
            resolve();
          } else {
            const [, id, error, result] = packet;
            const call = this.waiting.get(id);
            this.waiting.delete(id);
            if (error) {
              call.reject(new Error(`${call.command}: ${error.error} ${error.message}`));
            } else {
              call.resolve(result);
            }
          }
        }
      });
    });
  }

  send(command, parameters = {}) {
    const id = this.nextId++;
    const body = Buffer.from(JSON.stringify([0, id, command, parameters]), 'utf8');
    return new Promise((resolve, reject) => {
      this.waiting.set(id, {resolve, reject, command});
      this.socket.write(`${body.length}:`);
      this.socket.write(body);
    });
  }

  async navigate(url) {
    await this.send('WebDriver:Navigate', {url});
  }

  // The value of a JavaScript expression in the page.
  async evaluate(expression) {
    const {value} = await this.send('WebDriver:ExecuteScript',
      {script: `return ${expression};`, args: []});
    return value;
  }

  // Presses and lets go of one key, by its WebDriver code.
  async key(code) {
    await this.send('WebDriver:PerformActions', {actions: [{type: 'key', id: 'keyboard',
      actions: [{type: 'keyDown', value: code}, {type: 'keyUp', value: code}]}]});
  }

  async close() {
    if (this.socket) {
      this.socket.destroy();
    }
    if (this.child.exitCode === null && this.child.signalCode === null) {
      try {
        process.kill(-this.child.pid, 'SIGKILL');
      } catch (gone) {
        // the whole group has ended already
      }
      await this.exited;
    }
    fs.rmSync(this.profile, {recursive: true, force: true, maxRetries: 10});
  }
}

module.exports = {Firefox};
