// What the page costs the machine, in headless Chromium: the CPU time of all
// the browser's processes per wall second with the page at 1920x1080, beside
// a floor page in the same browser and run (a canvas as large, one 16x16
// putImageData a pass and the same 10 ms pause: the least a page that shows
// frames over the whole window can do), and
// the module's memory with the page at 3840x2160 beside its surfaces' size.
// A measurement, printed; it asserts nothing.
//   node tools/page_cost.js CHROMIUM PAGE [SECONDS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const {Browser, pollUntil} = require('../tests/web/devtools');

const [chromium, pagePath, secondsArgument] = process.argv.slice(2);
const seconds = Number(secondsArgument || 10);
const ticksPerSecond = 100;  // USER_HZ, the unit of /proc/PID/stat's times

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

// The CPU time, in seconds, of the process group `group` (the browser and
// every process it started).
function groupCpuSeconds(group) {
  let ticks = 0;
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) {
      continue;
    }
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch (gone) {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    // After the name: state, ppid, pgrp, ..., utime (14th field), stime.
    if (Number(fields[2]) === group) {
      ticks += Number(fields[11]) + Number(fields[12]);
    }
  }
  return ticks / ticksPerSecond;
}

async function cpuPerWallSecond(browser) {
  const cpu = groupCpuSeconds(browser.child.pid);
  const start = process.hrtime.bigint();
  await new Promise(resolve => setTimeout(resolve, seconds * 1000));
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  return (groupCpuSeconds(browser.child.pid) - cpu) / wall;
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

(async () => {
  const page = url.pathToFileURL(path.resolve(pagePath)).href;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quorandel-cost-'));
  const floors = [false, true].map(wholeWindow => {
    const file = path.join(work, `floor-${wholeWindow ? 'whole' : 'small'}.html`);
    fs.writeFileSync(file, floorPage(wholeWindow));
    return url.pathToFileURL(file).href;
  });
  const browser = await Browser.start(chromium, 1920, 1080);
  try {
    await browser.page('Runtime.enable');
    const floorCpu = [];
    for (const floor of floors) {
      await open(browser, floor, 1920, 1080);
      floorCpu.push(await cpuPerWallSecond(browser));
    }
    await open(browser, page, 1920, 1080);
    await pollUntil(60000, async () => (await browser.evaluate(
      `document.querySelector('canvas') && document.querySelector('canvas').width`)) === 1920);
    const pageCpu = await cpuPerWallSecond(browser);
    console.log(`CPU per wall second at 1920x1080 over ${seconds} s, all the browser's processes:`);
    console.log(`  floor, a 16x16 canvas:            ${floorCpu[0].toFixed(3)}`);
    console.log(`  floor, a canvas over the window:  ${floorCpu[1].toFixed(3)}`);
    console.log(`  quorandel.html:                   ${pageCpu.toFixed(3)}` +
      `  (${(pageCpu / floorCpu[0]).toFixed(2)} x and ${(pageCpu / floorCpu[1]).toFixed(2)} x the floors)`);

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
