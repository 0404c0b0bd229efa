// A browser driven through the DevTools protocol over a pipe (Chromium's
// --remote-debugging-pipe: no port, nothing another program could reach),
// with Node.js's own modules only. One page per browser, in a profile of its
// own that goes with it.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

class Browser {
  // Starts `chromium` headless with a blank page of width x height CSS
  // pixels, and the command line's `extra` arguments.
  static async start(chromium, width, height, extra = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorandel-page-'));
    const child = childProcess.spawn(chromium, [
      '--headless=new', '--remote-debugging-pipe', '--no-sandbox', '--disable-gpu',
      '--no-first-run', '--no-default-browser-check', '--disable-extensions',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--mute-audio', `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
      ...extra, 'about:blank',
    ], {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true});
    const browser = new Browser(child, profile);
    const {targetInfos} = await browser.send('Target.getTargets');
    const target = targetInfos.find(t => t.type === 'page');
    const {sessionId} = await browser.send('Target.attachToTarget',
      {targetId: target.targetId, flatten: true});
    browser.sessionId = sessionId;
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = new Promise(resolve => child.on('exit', resolve));
    child.stderr.on('data', data => { this.stderr += data; });
    let pending = '';
    child.stdio[4].on('data', data => {
      pending += data.toString('utf8');
      let end;
      while ((end = pending.indexOf('\0')) >= 0) {
        this.receive(JSON.parse(pending.slice(0, end)));
        pending = pending.slice(end + 1);
      }
    });
    child.on('exit', () => {
      for (const {reject} of this.waiting.values()) {
        reject(new Error('the browser ended:\n' + this.stderr.slice(-2000)));
      }
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) {
        call.reject(new Error(`${call.method}: ${message.error.message}`));
      } else {
        call.resolve(message.result);
      }
    } else {
      for (const listener of this.listeners) {
        listener(message.method, message.params);
      }
    }
  }

  // A command to the browser, or with `session` to its page.
  send(method, params = {}, session = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (session) {
      message.sessionId = session;
    }
    return new Promise((resolve, reject) => {
      this.waiting.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // A command to the page.
  page(method, params = {}) {
    return this.send(method, params, this.sessionId);
  }

  on(listener) {
    this.listeners.push(listener);
  }

  // The value of a JavaScript expression in the page.
  async evaluate(expression) {
    const {result, exceptionDetails} = await this.page('Runtime.evaluate',
      {expression, returnByValue: true, awaitPromise: true});
    if (exceptionDetails) {
      throw new Error(`${expression.slice(0, 60)}...: ${exceptionDetails.text} ` +
        JSON.stringify(exceptionDetails.exception && exceptionDetails.exception.description));
    }
    return result.value;
  }

  // Asks the browser to end, and ends what is left of it (its processes
  // are a group of their own) once it did or would not.
  async close() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      const asked = this.send('Browser.close').catch(() => {});
      await Promise.race([this.exited, asked.then(() => pollUntil(10000,
        () => this.child.exitCode !== null || this.child.signalCode !== null))]);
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

// Calls `look()` every 50 ms until it returns true, for up to `limit`
// milliseconds; whether it did. The limit is only a bound for a page that
// never gets there: every wait is for a condition, never for a time.
async function pollUntil(limit, look) {
  const end = Date.now() + limit;
  for (;;) {
    if (await look()) {
      return true;
    }
    if (Date.now() > end) {
      return false;
    }
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}

module.exports = {Browser, pollUntil};
