// What the page costs the machine, in headless Chromium: the CPU time of all
// the browser's processes per wall second with the page at 1920x1080, beside
// two floor pages in the same browser and run, and the module's memory with
// the page at 3840x2160 beside its surfaces' size. The floors do only what a
// shown frame must: one 16x16 putImageData a pass and the same 10 ms pause,
// on a 16x16 canvas and on a canvas over the whole window as the page's is.
// The three are measured in turn, ROUNDS times (the machine's other load
// falls on all three alike), each for SECONDS after a few seconds of
// warm-up; printed are each round's figures and ratios, then their medians
// and spread, then the puts and pixels a pass of the page (counted apart
// from the CPU). A measurement, printed; it asserts nothing.
//   node tools/page_cost.js CHROMIUM PAGE [SECONDS] [ROUNDS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const {Browser, pollUntil} = require('../tests/web/devtools');

const [chromium, pagePath, secondsArgument, roundsArgument] = process.argv.slice(2);
const seconds = Number(secondsArgument || 20);
const rounds = Number(roundsArgument || 5);
const kWarmUpMilliseconds = 3000;
// How often the threads' times are read while a figure is taken (below).
const kSampleMilliseconds = 200;

// The floor: one 16x16 putImageData a pass and the 10 ms pause, on a
// canvas of 16x16 or one over the whole window as the page's is.
function floorPage(wholeWindow) {
  return `<!DOCTYPE html><html><body style="margin:0;overflow:hidden;background:#000">
<canvas width="16" height="16"></canvas><script>
const canvas = document.querySelector('canvas');
if (${wholeWindow}) {
  canvas.style = 'display:block;width:100vw;height:100vh';
  canvas.width = Math.round(innerWidth * devicePixelRatio);
  canvas.height = Math.round(innerHeight * devicePixelRatio);
}
const context = canvas.getContext('2d');
const image = context.createImageData(16, 16);
let n = 0;
function pass() {
  image.data.fill(n++ & 0xFF);
  context.putImageData(image, 0, 0);
  setTimeout(pass, 10);
}
pass();
</script></body></html>`;
}

// What a process of the browser is, from its command line's --type: the
// browser itself, the renderer (the page's script and its canvas), the GPU
// process (which composites, in software here) or a utility (network,
// storage, audio).
function kindOf(pid) {
  let commandLine;
  try {
    commandLine = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
  } catch (gone) {
    return 'gone';
  }
  // Chromium rewrites its processes' titles, the arguments joined by spaces.
  const type = /[\0 ]--type=([^\0 ]+)/.exec(commandLine);
  return type ? type[1] : 'browser';
}

// The nanoseconds each thread of the process group `group` (the browser and
// every process it started) has run so far, from the first field of
// /proc/PID/task/TID/schedstat: /proc/PID/stat's clock ticks (10 ms) are
// too coarse for the tens of milliseconds a second measured here. Keyed
// "PID/TID", with each process's kind.
function groupThreads(group, kinds) {
  const threads = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) {
      continue;
    }
    let stat;
    let tasks;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      // After the name: state, ppid, pgrp.
      if (Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[2]) !== group) {
        continue;
      }
      tasks = fs.readdirSync(`/proc/${entry}/task`);
    } catch (gone) {
      continue;
    }
    if (!kinds.has(entry)) {
      kinds.set(entry, kindOf(entry));
    }
    for (const tid of tasks) {
      try {
        const ran = Number(fs.readFileSync(`/proc/${entry}/task/${tid}/schedstat`, 'utf8')
          .split(' ')[0]);
        threads.set(`${entry}/${tid}`, ran);
      } catch (gone) {
        // the thread ended while its process was read
      }
    }
  }
  return threads;
}

// The CPU seconds per wall second of the browser's processes over `seconds`,
// in all and by kind of process, and how many threads ended meanwhile.
//
// The threads are read every kSampleMilliseconds and each one's time summed
// from one reading to the next. A thread that starts between two readings
// counts from its start (all of its time is inside the window). One that
// ends between two readings loses only what it ran since the last one it
// was seen in: a thread's time leaves /proc with it, the process-level
// figures that keep it (utime and stime of /proc/PID/stat) are in the
// coarse clock ticks, and /proc/PID/schedstat is the main thread's alone.
// With the threads read five times a second, an ending thread takes at most
// kSampleMilliseconds of its own time with it; the ends are counted and
// printed, so that a figure with many of them can be told apart. The
// readings run in this process, outside the browser's group, so their own
// cost is not counted.
async function cpuPerWallSecond(browser) {
  const group = browser.child.pid;
  const kinds = new Map();
  const byKind = new Map();
  let ended = 0;
  let before = groupThreads(group, kinds);
  const start = process.hrtime.bigint();
  const end = start + BigInt(seconds * 1e9);
  for (;;) {
    const left = Number(end - process.hrtime.bigint()) / 1e6;
    await new Promise(resolve => setTimeout(resolve, Math.max(0, Math.min(left,
      kSampleMilliseconds))));
    const now = groupThreads(group, kinds);
    for (const [thread, ran] of now) {
      const kind = kinds.get(thread.slice(0, thread.indexOf('/')));
      const earlier = before.get(thread);
      byKind.set(kind, (byKind.get(kind) || 0) + ran - (earlier === undefined ? 0 : earlier));
    }
    for (const thread of before.keys()) {
      if (!now.has(thread)) {
        ++ended;
      }
    }
    before = now;
    if (process.hrtime.bigint() >= end) {
      break;
    }
  }
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  const kindsSeconds = {};
  let total = 0;
  for (const [kind, nanoseconds] of byKind) {
    kindsSeconds[kind] = nanoseconds / 1e9 / wall;
    total += kindsSeconds[kind];
  }
  return {total, kinds: kindsSeconds, ended};
}

async function open(browser, target, width, height) {
  await browser.page('Emulation.setDeviceMetricsOverride',
    {width, height, deviceScaleFactor: 1, mobile: false});
  await browser.page('Page.navigate', {url: target});
  await pollUntil(60000, async () => {
    try {
      return await browser.evaluate(`document.readyState === 'complete'`);
    } catch (navigating) {
      return false;
    }
  });
}

// Counts, in the page, the putImageData calls and the pixels they put, and
// the passes: the page's pause is its one setTimeout a pass while nothing
// moves the pointer. Installed only after the CPU is measured, as it costs
// the page a call of its own a put.
const kCountPuts = `(() => {
  window.putCount = {puts: 0, pixels: 0, passes: 0};
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, ...dirty) {
    ++putCount.puts;
    putCount.pixels += dirty.length === 4 ? dirty[2] * dirty[3] : image.width * image.height;
    return put.call(this, image, x, y, ...dirty);
  };
  const setTimeoutOfPage = window.setTimeout;
  window.setTimeout = function (...timer) {
    ++putCount.passes;
    return setTimeoutOfPage.apply(this, timer);
  };
})()`;

// The puts and pixels a pass of the page at 1920x1080, over `seconds`.
async function putsPerPass(browser, target) {
  await browser.page('Page.enable');
  await browser.page('Page.addScriptToEvaluateOnNewDocument', {source: kCountPuts});
  await open(browser, target, 1920, 1080);
  await pollUntil(60000, async () => (await browser.evaluate(
    `document.querySelector('canvas') && document.querySelector('canvas').width`)) === 1920);
  await new Promise(resolve => setTimeout(resolve, kWarmUpMilliseconds));
  const before = await browser.evaluate('({...putCount})');
  await new Promise(resolve => setTimeout(resolve, seconds * 1000));
  const after = await browser.evaluate('({...putCount})');
  const passes = after.passes - before.passes;
  return {passes, puts: (after.puts - before.puts) / passes,
    pixels: (after.pixels - before.pixels) / passes};
}

// The byte length of the module's WebAssembly memory (emscripten's
// wasmMemory), read in the module's own scope: the page is paused and
// stepped into until its code runs inside the module.
async function moduleMemory(browser) {
  let paused = null;
  browser.on((method, params) => {
    if (method === 'Debugger.paused') {
      paused = params;
    }
  });
  await browser.page('Debugger.enable');
  await browser.page('Debugger.pause');
  let bytes = -1;
  for (let step = 0; step < 1000 && bytes < 0; ++step) {
    await pollUntil(60000, () => paused !== null);
    const frames = paused.callFrames;
    paused = null;
    for (const frame of frames) {
      const {result} = await browser.page('Debugger.evaluateOnCallFrame', {
        callFrameId: frame.callFrameId, returnByValue: true,
        expression: `typeof wasmMemory === 'object' ? wasmMemory.buffer.byteLength : -1`});
      bytes = Math.max(bytes, result.value);
    }
    if (bytes < 0) {
      await browser.page('Debugger.stepInto');
    }
  }
  await browser.page('Debugger.resume');
  await browser.page('Debugger.disable');
  return bytes;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function spread(values) {
  return `${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)}`;
}

// Where a figure's time went: the kinds of process that took at least a
// hundredth of a core.
function byKind(figure) {
  return Object.entries(figure.kinds).filter(([, cpu]) => cpu >= 0.01)
    .sort((a, b) => b[1] - a[1]).map(([kind, cpu]) => `${kind} ${cpu.toFixed(3)}`).join(', ');
}

(async () => {
  const page = url.pathToFileURL(path.resolve(pagePath)).href;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quorandel-cost-'));
  const pages = [false, true].map(wholeWindow => {
    const name = `floor-${wholeWindow ? 'whole' : 'small'}`;
    const file = path.join(work, `${name}.html`);
    fs.writeFileSync(file, floorPage(wholeWindow));
    return {name, target: url.pathToFileURL(file).href, figures: []};
  });
  pages.push({name: 'page', target: page, figures: [], canvasWidth: 1920});
  const browser = await Browser.start(chromium, 1920, 1080);
  try {
    await browser.page('Runtime.enable');
    console.log(`CPU per wall second at 1920x1080, all the browser's processes, ` +
      `${rounds} rounds of ${seconds} s each:`);
    for (let round = 1; round <= rounds; ++round) {
      for (const measured of pages) {
        await open(browser, measured.target, 1920, 1080);
        if (measured.canvasWidth) {
          await pollUntil(60000, async () => (await browser.evaluate(
            `document.querySelector('canvas') && document.querySelector('canvas').width`)) ===
            measured.canvasWidth);
        }
        await new Promise(resolve => setTimeout(resolve, kWarmUpMilliseconds));
        measured.figures.push(await cpuPerWallSecond(browser));
      }
      const [small, whole, ours] = pages.map(p => p.figures[round - 1]);
      console.log(`  round ${round}: floor-small ${small.total.toFixed(3)}, ` +
        `floor-whole ${whole.total.toFixed(3)}, page ${ours.total.toFixed(3)}: ` +
        `${(ours.total / small.total).toFixed(2)} x and ` +
        `${(ours.total / whole.total).toFixed(2)} x the floors`);
      for (const measured of pages) {
        const figure = measured.figures[round - 1];
        console.log(`    ${measured.name}: ${byKind(figure)}` +
          (figure.ended ? `; ${figure.ended} threads ended` : ''));
      }
    }
    const totals = pages.map(p => p.figures.map(f => f.total));
    console.log('medians over the rounds (spread):');
    pages.forEach((measured, n) => {
      const kinds = [...new Set(measured.figures.flatMap(f => Object.keys(f.kinds)))];
      const medianKinds = {kinds: Object.fromEntries(kinds.map(kind =>
        [kind, median(measured.figures.map(f => f.kinds[kind] || 0))]))};
      console.log(`  ${measured.name.padEnd(12)} ${median(totals[n]).toFixed(3)} ` +
        `(${spread(totals[n])}): ${byKind(medianKinds)}`);
    });
    ['floor-small', 'floor-whole'].forEach((name, n) => {
      const ratios = totals[2].map((cpu, round) => cpu / totals[n][round]);
      console.log(`  page / ${name}: ${(median(totals[2]) / median(totals[n])).toFixed(2)} x ` +
        `the medians; each round's ${ratios.map(r => r.toFixed(2)).join(' ')} ` +
        `(median ${median(ratios).toFixed(2)})`);
    });

    // The scene is another each time the page opens (its seed is the
    // time), and with it what a pass puts.
    const counted = await putsPerPass(browser, page);
    console.log(`page at 1920x1080 over ${seconds} s: ${counted.passes} passes, ` +
      `${counted.puts.toFixed(1)} puts and ${Math.round(counted.pixels)} pixels a pass`);

    await open(browser, page, 3840, 2160);
    await pollUntil(60000, async () => (await browser.evaluate(
      `document.querySelector('canvas') && document.querySelector('canvas').width`)) === 3840);
    // A few seconds of frames, so that every surface has been made and drawn.
    await new Promise(resolve => setTimeout(resolve, 3000));
    const memory = await moduleMemory(browser);
    // The back buffer, the fade layer, the window's pixels and the canvas's
    // RGBA bytes: four surfaces of four bytes a pixel.
    const surfaces = 4 * 3840 * 2160 * 4;
    console.log(`module memory at 3840x2160: ${(memory / 1048576).toFixed(1)} MiB, ` +
      `${(memory / surfaces).toFixed(3)} x its four surfaces' ${(surfaces / 1048576).toFixed(1)} MiB`);
  } finally {
    await browser.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
})().catch(error => {
  console.error(error.stack || error);
  process.exit(1);
});
