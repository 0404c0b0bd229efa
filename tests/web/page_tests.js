// The page in a real browser, headless: the scene shows at the page's real
// pixels, follows a resize, ends on Escape and says so, starts afresh on a
// click, hides a still pointer, goes full screen on a double-click, F or a
// tap, asks the network for nothing, and says so in one line where the
// browser has no WebAssembly. One case per run:
//   node page_tests.js BROWSER PAGE CASE
// BROWSER is Chromium for the cases scene-1280x720, scene-ratio-2, resize,
// escape, pointer-and-full-screen, tap-full-screen, no-requests and
// no-webassembly, Firefox for firefox-scene and firefox-escape.
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const path = require('path');
const url = require('url');
const {Browser, pollUntil} = require('./devtools');
const {Firefox} = require('./marionette');

const [browserPath, pagePath, caseName] = process.argv.slice(2);
const chromium = browserPath;
const pageUrl = url.pathToFileURL(path.resolve(pagePath)).href;

// A minute for anything the page should do: a bound only for a page that
// never does it, as on the end-to-end tests of the desktop programs.
const kLimit = 60000;

// What the page shows now, looked at inside it: the canvas's size against
// the page's, the one line of text if it shows one, and of the picture, for
// each body colour (tests/e2e/frame_analysis.h: the same colours and the
// same measures), the disc's pixels of exactly that colour and their box,
// and the trail's pixels, that colour dimmed, and their brightnesses.
const kLook = `(() => {
  const canvas = document.querySelector('canvas');
  const message = document.getElementById('message');
  const root = document.documentElement;
  const look = {
    width: canvas.width, height: canvas.height,
    cssWidth: innerWidth, cssHeight: innerHeight, ratio: devicePixelRatio,
    canvasShown: canvas.style.display !== 'none',
    message: message.style.display === 'none' ? '' : message.textContent,
    text: document.body.innerText.trim(),
    scrolls: root.scrollWidth > innerWidth || root.scrollHeight > innerHeight,
    controls: document.querySelectorAll('button, input, select, textarea, a, video').length,
  };
  if (!look.canvasShown) {
    return look;
  }
  const colours = [[255, 100, 50], [50, 150, 255], [255, 255, 200]];
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const discs = colours.map(() => ({count: 0, left: canvas.width, top: canvas.height, right: -1, bottom: -1}));
  const trails = colours.map(() => ({pixels: 0, levels: new Set()}));
  let black = 0;
  let unpainted = 0;
  for (let i = 0, p = 0; i < data.length; i += 4, ++p) {
    const r = data[i], g = data[i + 1], b = data[i + 2];
    if (data[i + 3] !== 255) {
      ++unpainted;
    }
    if (r === 0 && g === 0 && b === 0) {
      ++black;
      continue;
    }
    const x = p % canvas.width, y = (p - x) / canvas.width;
    colours.forEach((c, n) => {
      if (r === c[0] && g === c[1] && b === c[2]) {
        const d = discs[n];
        ++d.count;
        d.left = Math.min(d.left, x); d.right = Math.max(d.right, x);
        d.top = Math.min(d.top, y); d.bottom = Math.max(d.bottom, y);
        return;
      }
      const brightest = Math.max(r, g, b);
      if (brightest < 24) {
        return;
      }
      const k = (r * c[0] + g * c[1] + b * c[2]) / (c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
      if (k > 0 && k < 1 && Math.abs(r - k * c[0]) <= 4 && Math.abs(g - k * c[1]) <= 4 &&
          Math.abs(b - k * c[2]) <= 4) {
        ++trails[n].pixels;
        trails[n].levels.add(brightest);
      }
    });
  }
  look.black = black / (canvas.width * canvas.height);
  look.unpainted = unpainted;
  look.discs = discs;
  look.trails = trails.map(t => ({pixels: t.pixels, levels: t.levels.size}));
  return look;
})()`;

// A disc in full view: round, filling most of its box, off the edges.
function whole(look, disc) {
  if (disc.count === 0 || disc.left === 0 || disc.top === 0 || disc.right === look.width - 1 ||
      disc.bottom === look.height - 1) {
    return false;
  }
  const w = disc.right - disc.left + 1;
  const h = disc.bottom - disc.top + 1;
  return Math.abs(w - h) <= 1 && disc.count >= 0.7 * Math.PI * w * h / 4;
}

function centre(disc) {
  return [(disc.left + disc.right + 1) / 2, (disc.top + disc.bottom + 1) / 2];
}

// The page at its full size in real pixels, black, with no scroll bars, no
// controls and no text while it runs.
function expectFillsThePage(look, width, height) {
  assert.strictEqual(look.width, width, 'the canvas is as wide as the page in real pixels');
  assert.strictEqual(look.height, height, 'the canvas is as tall as the page in real pixels');
  assert.ok(look.canvasShown, 'the canvas shows');
  assert.strictEqual(look.text, '', 'no text while it runs');
  assert.strictEqual(look.controls, 0, 'no controls');
  assert.ok(!look.scrolls, 'no scroll bars');
}

// Waits until each colour has shown a fading trail, the discs have moved,
// and three looks have shown all three discs whole with their mean centre
// on the canvas's middle (the scene framed for the canvas's size) and the
// picture covering the canvas, as the
// desktop programs' end-to-end tests wait (tests/e2e/scene_checks.h).
async function expectScene(browser, width, height) {
  const trailSeen = [false, false, false];
  let centred = 0;
  let moved = false;
  let first = null;
  let last = null;
  const done = await pollUntil(kLimit, async () => {
    const look = await browser.evaluate(kLook);
    last = look;
    expectFillsThePage(look, width, height);
    assert.ok(look.black > 0.5, `the picture is mostly black (${look.black})`);
    look.trails.forEach((t, n) => {
      trailSeen[n] = trailSeen[n] || (t.pixels >= 30 && t.levels >= 4);
    });
    if (look.discs.every(d => whole(look, d))) {
      const centres = look.discs.map(centre);
      first = first || centres;
      moved = moved || centres.some((c, n) => c[0] !== first[n][0] || c[1] !== first[n][1]);
      const x = centres.reduce((sum, c) => sum + c[0], 0) / 3;
      const y = centres.reduce((sum, c) => sum + c[1], 0) / 3;
      // The program's picture covers the whole canvas: every pixel of it
      // was put there, none is the page's black showing through.
      centred += Math.hypot(x - width / 2, y - height / 2) <= 2 && look.unpainted === 0 ? 1 : 0;
    }
    return trailSeen.every(Boolean) && centred >= 3 && moved;
  });
  assert.ok(done, `no scene of three moving discs with trails, framed on the middle, at ${width}x${height}: ` +
    JSON.stringify({trailSeen, centred, moved,
      last: last && {discs: last.discs, trails: last.trails, unpainted: last.unpainted}}));
}

// The page opened at width x height CSS pixels and `ratio` real pixels to
// each, with everything that goes wrong in it noted: exceptions, errors on
// its console (a refused script or connection among them), and every
// request it makes.
const opened = [];
async function openPage(target, width, height, ratio, browserArguments = []) {
  const browser = await Browser.start(chromium, width, height, browserArguments);
  opened.push(browser);
  browser.problems = [];
  browser.requests = [];
  browser.on((method, params) => {
    if (method === 'Runtime.exceptionThrown') {
      browser.problems.push(params.exceptionDetails.text +
        JSON.stringify(params.exceptionDetails.exception && params.exceptionDetails.exception.description));
    } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
      browser.problems.push(params.entry.text);
    } else if (method === 'Runtime.consoleAPICalled' && params.type === 'error') {
      browser.problems.push(params.args.map(a => a.value).join(' '));
    } else if (method === 'Network.requestWillBeSent') {
      browser.requests.push(params.request.url);
    }
  });
  await browser.page('Runtime.enable');
  await browser.page('Log.enable');
  await browser.page('Network.enable');
  await browser.page('Page.enable');
  await resize(browser, width, height, ratio);
  await navigate(browser, target);
  return browser;
}

async function openFirefox() {
  const browser = await Firefox.start(browserPath, 1280, 720);
  opened.push(browser);
  await browser.navigate(pageUrl);
  return browser;
}

// Opens `target` and waits for its load: its script has run by then.
async function navigate(browser, target) {
  const loaded = new Promise(resolve => browser.on(method => {
    if (method === 'Page.loadEventFired') {
      resolve();
    }
  }));
  await browser.page('Page.navigate', {url: target});
  await loaded;
}

function resize(browser, width, height, ratio) {
  return browser.page('Emulation.setDeviceMetricsOverride',
    {width, height, deviceScaleFactor: ratio, mobile: false});
}

function expectNoProblems(browser) {
  assert.deepStrictEqual(browser.problems, [], 'nothing went wrong in the page');
}

async function key(browser, name, code) {
  for (const type of ['keyDown', 'keyUp']) {
    await browser.page('Input.dispatchKeyEvent',
      {type, key: name, code: name, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code});
  }
}

async function click(browser, x, y) {
  for (const type of ['mousePressed', 'mouseReleased']) {
    await browser.page('Input.dispatchMouseEvent', {type, x, y, button: 'left', clickCount: 1});
  }
}

// The page's file served by a web server of the test's own, on a port the
// system picks.
function serve(file) {
  const server = http.createServer((request, response) => {
    if (request.url === '/quorandel.html') {
      response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
      response.end(fs.readFileSync(file));
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const cases = {
  async 'scene-1280x720'() {
    const browser = await openPage(pageUrl, 1280, 720, 1);
    await expectScene(browser, 1280, 720);
    // Once running, each present puts only what changed on the canvas:
    // never the whole of it, as the picture always has black that stays.
    await browser.evaluate(`(() => {
      window.putAreas = [];
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, ...dirty) {
        putAreas.push(dirty.length === 4 ? dirty[2] * dirty[3] : image.width * image.height);
        return put.call(this, image, x, y, ...dirty);
      };
    })()`);
    assert.ok(await pollUntil(kLimit, async () => await browser.evaluate('putAreas.length') >= 100),
      'the page keeps presenting');
    const largest = await browser.evaluate('Math.max(...putAreas)');
    assert.ok(largest < 1280 * 720, `a present put the whole canvas (${largest} pixels)`);
    expectNoProblems(browser);
  },
  async 'scene-ratio-2'() {
    const browser = await openPage(pageUrl, 1280, 720, 2);
    await expectScene(browser, 2560, 1440);
    expectNoProblems(browser);
  },
  async resize() {
    const browser = await openPage(pageUrl, 1280, 720, 1);
    await expectScene(browser, 1280, 720);
    await resize(browser, 700, 900, 1);
    await pollUntil(kLimit, async () => (await browser.evaluate(kLook)).width === 700);
    await expectScene(browser, 700, 900);
    expectNoProblems(browser);
  },
  async escape() {
    const browser = await openPage(pageUrl, 1280, 720, 1);
    await expectScene(browser, 1280, 720);
    await key(browser, 'Escape', 27);
    const ended = 'Quorandel has ended. Click or tap to start a fresh system.';
    assert.ok(await pollUntil(kLimit, async () => (await browser.evaluate(kLook)).message === ended),
      'the page says that Quorandel ended');
    const look = await browser.evaluate(kLook);
    assert.ok(!look.canvasShown, 'the picture is gone');
    assert.strictEqual(look.text, ended, 'the one line is all the page says');
    await click(browser, 640, 360);
    assert.ok(await pollUntil(kLimit, async () => {
      try {
        return (await browser.evaluate(kLook)).canvasShown;
      } catch (reloading) {
        return false;
      }
    }), 'a click starts the page again');
    await expectScene(browser, 1280, 720);
    expectNoProblems(browser);
  },
  // The pointer hides while still and shows as it moves; a double-click
  // and F each ask for full screen.
  async 'pointer-and-full-screen'() {
    const browser = await openPage(pageUrl, 1280, 720, 1);
    await expectScene(browser, 1280, 720);
    const cursor = `getComputedStyle(document.documentElement).cursor`;
    assert.strictEqual(await browser.evaluate(cursor), 'none', 'the pointer is hidden');
    // The move and the look in one turn of the page's, so that the pointer
    // has had no time to be still again whatever the machine's speed.
    assert.notStrictEqual(await browser.evaluate(`(() => {
      window.dispatchEvent(new PointerEvent('pointermove'));
      return ${cursor};
    })()`), 'none', 'a moving pointer shows');
    assert.ok(await pollUntil(kLimit, async () => await browser.evaluate(cursor) === 'none'),
      'a still pointer hides again');
    const fullScreen = `document.fullscreenElement !== null`;
    for (const type of ['mousePressed', 'mouseReleased']) {
      await browser.page('Input.dispatchMouseEvent', {type, x: 100, y: 100, button: 'left', clickCount: 1});
    }
    for (const type of ['mousePressed', 'mouseReleased']) {
      await browser.page('Input.dispatchMouseEvent', {type, x: 100, y: 100, button: 'left', clickCount: 2});
    }
    assert.ok(await pollUntil(kLimit, () => browser.evaluate(fullScreen)), 'a double-click asks for full screen');
    await browser.evaluate(`document.exitFullscreen()`);
    assert.ok(await pollUntil(kLimit, async () => !await browser.evaluate(fullScreen)), 'full screen left');
    await key(browser, 'f', 70);
    assert.ok(await pollUntil(kLimit, () => browser.evaluate(fullScreen)), 'F asks for full screen');
    expectNoProblems(browser);
  },
  // On a touch screen a tap asks for full screen.
  async 'tap-full-screen'() {
    const browser = await openPage(pageUrl, 1280, 720, 1);
    await browser.page('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 1});
    await expectScene(browser, 1280, 720);
    for (const type of ['touchStart', 'touchEnd']) {
      await browser.page('Input.dispatchTouchEvent',
        {type, touchPoints: type === 'touchStart' ? [{x: 100, y: 100}] : []});
    }
    assert.ok(await pollUntil(kLimit, () => browser.evaluate(`document.fullscreenElement !== null`)),
      'a tap asks for full screen');
    expectNoProblems(browser);
  },
  // A browser without WebAssembly (V8 without its compilers, --jitless,
  // offers none) gets the one line that says so, never a blank page.
  async 'no-webassembly'() {
    const browser = await openPage(pageUrl, 1280, 720, 1, ['--js-flags=--jitless']);
    const look = await browser.evaluate(kLook);
    const said = 'Quorandel cannot run here: this browser has no WebAssembly.';
    assert.strictEqual(look.message, said, 'the page says why it cannot run');
    assert.strictEqual(look.text, said, 'the one line is all the page says');
    assert.ok(!look.canvasShown, 'no picture');
    expectNoProblems(browser);
  },
  // Firefox, through Marionette: the scene at the page's real pixels, and
  // Escape's end. (Marionette shows neither the page's requests nor its
  // console; Chromium's cases check those.)
  async 'firefox-scene'() {
    const browser = await openFirefox();
    const {cssWidth, cssHeight, ratio} = await browser.evaluate(kLook);
    await expectScene(browser, Math.round(cssWidth * ratio), Math.round(cssHeight * ratio));
  },
  async 'firefox-escape'() {
    const browser = await openFirefox();
    const {cssWidth, cssHeight, ratio} = await browser.evaluate(kLook);
    await expectScene(browser, Math.round(cssWidth * ratio), Math.round(cssHeight * ratio));
    await browser.key('\uE00C');
    const ended = 'Quorandel has ended. Click or tap to start a fresh system.';
    assert.ok(await pollUntil(kLimit, async () => (await browser.evaluate(kLook)).message === ended),
      'the page says that Quorandel ended');
  },
  async 'no-requests'() {
    // Opened from disk, then from a web server: the page's own address is
    // all it ever asks for.
    let browser = await openPage(pageUrl, 1280, 720, 1);
    await expectScene(browser, 1280, 720);
    expectNoProblems(browser);
    assert.deepStrictEqual(browser.requests, [pageUrl], 'only the page itself is requested');
    await browser.close();
    const server = await serve(pagePath);
    const served = `http://127.0.0.1:${server.address().port}/quorandel.html`;
    browser = await openPage(served, 1280, 720, 1);
    try {
      await expectScene(browser, 1280, 720);
      expectNoProblems(browser);
      assert.deepStrictEqual(browser.requests, [served], 'only the page itself is requested');
    } finally {
      server.close();
    }
  },
};

(async () => {
  if (!cases[caseName]) {
    console.error(`page_tests.js: no case '${caseName}' (${Object.keys(cases).join(', ')})`);
    process.exit(2);
  }
  try {
    await cases[caseName]();
    console.log(`${caseName}: passed`);
  } catch (error) {
    console.error(`${caseName}: FAILED\n${error.stack || error}`);
    process.exitCode = 1;
  } finally {
    for (const browser of opened) {
      await browser.close();
    }
  }
})();
