// Prints the web build's figures (measured, never asserted):
//   the transfer size of the site, gzip -9 (the module, its data, the page);
//   the time from navigation to the first frame on the canvas and to the
//     first frame that shows the table, in headless Chromium (three loads);
//   Chromium's CPU (all its processes) while the game waits at the table's
//     prompt for 10 s, and during the launcher's title, in all and per
//     frame drawn, at pixel ratios 1 and 2 (each scaling mode at 2);
//   key to canvas latency: from the key event in the page to the frame that
//     shows its effect (the bet field opening, digits typed and erased).
//
// node measure.js --site build-web/site --native build
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve, withBrowser, openPage, runNative, readPng, buildFolders } = require('./browser');

const { site, nativeBuild } = buildFolders();
const kClock = '12:00:00.00';
const sleep = ms => new Promise(r => setTimeout(r, ms));
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function transferSizes() {
  const sizes = {};
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    sizes[name] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  return sizes;
}

// CPU seconds used so far by a process and all its descendants.
function treeCpuSeconds(rootPid) {
  const ticks = Number(require('child_process').execSync('getconf CLK_TCK').toString()) || 100;
  const parent = {}, cpu = {};
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent[entry] = fields[1];
      cpu[entry] = (Number(fields[11]) + Number(fields[12])) / ticks;
    } catch (e) { /* the process has gone */ }
  }
  let total = 0;
  for (const pid of Object.keys(cpu)) {
    for (let p = pid; p && p !== '0' && p !== '1'; p = parent[p]) {
      if (p === String(rootPid)) { total += cpu[pid]; break; }
    }
  }
  return total;
}

// The page records the first frame that shows the table (sample pixels of
// the native table) and the frames after key events.
function frameHook(samples) {
  return `(() => {
    const samples = ${JSON.stringify(samples)};
    window.vntTableAt = 0; window.vntKeyAt = 0; window.vntKeyShownAt = 0;
    window.vntFirstFrameAt = 0; window.vntFrames = 0;
    window.addEventListener('keydown', e => { window.vntKeyAt = e.timeStamp; window.vntKeyShownAt = 0; }, true);
    window.vantorelFrameHook = canvas => {
      const now = performance.now();
      if (!window.vntFirstFrameAt) window.vntFirstFrameAt = now;
      if (!window.vntTableAt) window.vntFrames++;
      if (window.vntKeyAt && !window.vntKeyShownAt)
        requestAnimationFrame(() => { if (!window.vntKeyShownAt) window.vntKeyShownAt = performance.now(); });
      if (window.vntTableAt) return;
      const d = canvas.getContext('2d').getImageData(0, 0, 640, 350).data;
      for (const [i, r, g, b] of samples)
        if (d[i * 4] !== r || d[i * 4 + 1] !== g || d[i * 4 + 2] !== b) return;
      window.vntTableAt = now;
    };
  })();`;
}

// A canvas placed and sized as the game's (box), changing 10 x 10 pixels
// in `rate` frames a second, each drawn in the browser's frame.
const kBarePage = `<!doctype html><html><head><style>html, body { margin: 0; background: #000; overflow: hidden }
canvas { position: absolute; image-rendering: pixelated }</style></head><body><canvas id="canvas"></canvas><script>
const q = new URLSearchParams(location.search), box = JSON.parse(q.get('box')), rate = Number(q.get('rate'));
const c = document.getElementById('canvas');
c.width = box.width; c.height = box.height;
Object.assign(c.style, { left: box.left + 'px', top: box.top + 'px', width: box.cssWidth + 'px', height: box.cssHeight + 'px' });
const context = c.getContext('2d', { alpha: false }), dots = new ImageData(10, 10);
window.bareFrames = 0;
let next = 0, x = 0;
const frame = t => {
  if (t >= next) {
    next = Math.max(next + 1000 / rate, t - 1000 / rate);
    for (let i = 0; i < dots.data.length; i += 4) { dots.data[i] = (x * 7) & 255; dots.data[i + 3] = 255; }
    context.putImageData(dots, x % (c.width - 10), c.height >> 1);
    ++x; ++window.bareFrames;
  }
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
</script></body></html>`;

async function press(page, key) {
  const codes = { b: ['KeyB', 66, 'b'], 1: ['Digit1', 49, '1'], Backspace: ['Backspace', 8, ''] };
  const [code, keyCode, text] = codes[key];
  const { Input } = page.client;
  await Input.dispatchKeyEvent({ type: 'keyDown', key, code, windowsVirtualKeyCode: keyCode,
                                 nativeVirtualKeyCode: keyCode, text, unmodifiedText: text });
  await Input.dispatchKeyEvent({ type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode });
}

async function main() {
  const sizes = transferSizes();
  const sum = (names, field) => names.filter(n => sizes[n]).reduce((t, n) => t + sizes[n][field], 0);
  const moduleFiles = ['vantorel.js', 'vantorel.wasm', 'vantorel.data'];
  const pageFiles = Object.keys(sizes).filter(n => !moduleFiles.includes(n));
  console.log('transfer size of the site (gzip -9):');
  for (const [name, s] of Object.entries(sizes))
    console.log(`  ${name.padEnd(16)} ${String(s.raw).padStart(8)} bytes, ${String(s.gzip).padStart(7)} gzip`);
  console.log(`  module + data    ${String(sum(moduleFiles, 'raw')).padStart(8)} bytes, ${String(sum(moduleFiles, 'gzip')).padStart(7)} gzip`);
  console.log(`  whole site       ${String(sum(moduleFiles, 'raw') + sum(pageFiles, 'raw')).padStart(8)} bytes, ` +
              `${String(sum(moduleFiles, 'gzip') + sum(pageFiles, 'gzip')).padStart(7)} gzip (limit 300 KB, 307200 bytes)`);

  // Sample pixels of the native table: every 97th pixel that is not black,
  // outside the chips box and the middle, where the game's opening shows
  // "Betting is open now!" for 2 s before it writes the chips count.
  const native = runNative(nativeBuild, 'vntplay', path.join(__dirname, 'scripts', 'keyboard.txt'), { clock: kClock, mouse: false });
  const table = readPng(native.shots.table);
  const samples = [];
  for (let i = 0; i < 640 * 350; i += 97) {
    const [r, g, b] = [table.rgb[i * 3], table.rgb[i * 3 + 1], table.rgb[i * 3 + 2]];
    const x = i % 640, y = Math.floor(i / 640);
    const chipsBox = x >= 520 && y >= 170 && y <= 240, middle = x >= 195 && x <= 475 && y >= 90 && y <= 140;
    if ((r || g || b) && !chipsBox && !middle) samples.push([i, r, g, b]);
  }

  const server = await serve(site, { '/bare.html': Buffer.from(kBarePage) });
  try {
    await withBrowser(async browser => {
      const page = await openPage(browser);
      try {
        await page.client.Page.addScriptToEvaluateOnNewDocument({ source: frameHook(samples) });
        const url = `${server.origin}/index.html?program=vntplay&mouse=0&clock=${kClock}`;
        const loads = [], firsts = [];
        let frames = 0;
        for (let i = 0; i < 3; ++i) {
          await page.navigate(url);
          await page.waitFor('window.vntTableAt > 0', 10000, 'the table');
          loads.push(await page.evaluate('window.vntTableAt'));
          firsts.push(await page.evaluate('window.vntFirstFrameAt'));
          frames = await page.evaluate('window.vntFrames');
        }
        console.log(`navigation to the first frame on the canvas: ${firsts.map(t => t.toFixed(0)).join(', ')} ms ` +
                    `(median ${median(firsts).toFixed(0)} ms)`);
        console.log(`navigation to the first table frame: ${loads.map(t => t.toFixed(0)).join(', ')} ms ` +
                    `(median ${median(loads).toFixed(0)} ms; the table is frame ${frames})`);

        // At the table's prompt (after the game's opening): Chromium's CPU over 10 s.
        await page.waitFor('window.vantorel.prompting', 10000, 'the prompt');
        await sleep(1000);
        const before = treeCpuSeconds(browser.proc.pid), t0 = Date.now();
        await sleep(10000);
        const used = treeCpuSeconds(browser.proc.pid) - before, seconds = (Date.now() - t0) / 1000;
        console.log(`Chromium's CPU at the prompt for ${seconds.toFixed(1)} s: ${used.toFixed(2)} s, ` +
                    `${(100 * used / seconds).toFixed(2)} % of one core (all its processes)`);

        // Key to canvas: the bet field opens, then digits typed and erased.
        const latencies = [];
        for (const key of ['b', '1', 'Backspace', '1', 'Backspace', '1', 'Backspace', '1', 'Backspace', '1', 'Backspace']) {
          await press(page, key);
          await page.waitFor('window.vntKeyShownAt > 0', 3000, `the frame after ${key}`);
          latencies.push(await page.evaluate('window.vntKeyShownAt - window.vntKeyAt'));
          await sleep(150);
        }
        console.log(`key to canvas frame: median ${median(latencies).toFixed(1)} ms, ` +
                    `max ${Math.max(...latencies).toFixed(1)} ms over ${latencies.length} keys`);

        // On a phone: a 390 x 844 touch screen at pixel ratio 3.
        const { Emulation } = page.client;
        await Emulation.setDeviceMetricsOverride({ width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
        await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
        const phone = [];
        for (let i = 0; i < 3; ++i) {
          await page.navigate(url);
          await page.waitFor('window.vntTableAt > 0', 10000, 'the table');
          phone.push(await page.evaluate('window.vntTableAt'));
        }
        console.log(`navigation to the first table frame on a phone (390 x 844, ratio 3, touch): ` +
                    `${phone.map(t => t.toFixed(0)).join(', ')} ms (median ${median(phone).toFixed(0)} ms)`);
        await Emulation.clearDeviceMetricsOverride();
        await Emulation.setTouchEmulationEnabled({ enabled: false });

        // The launcher's title: Chromium's CPU over its animation's first 10 s
        // (the rolling ball, the splitting balls, the growing boxes), and per
        // frame drawn; at pixel ratio 1 and, on a canvas four times as large,
        // at ratio 2 in each scaling mode the page knows.
        const modes = await page.evaluate("(window.vantorel && window.vantorel.scalings) || ['sharp']");
        const rounds = [{ ratio: 1, scaling: modes[0] }, ...modes.map(scaling => ({ ratio: 2, scaling }))];
        for (const { ratio, scaling } of rounds) {
          if (ratio !== 1) await Emulation.setDeviceMetricsOverride({ width: 1280, height: 960, deviceScaleFactor: ratio, mobile: false });
          await page.navigate(`${server.origin}/index.html?clock=${kClock}&scaling=${scaling}`);
          await page.waitFor('window.vntFirstFrameAt > 0', 10000, 'the first frame');
          // The hook stops reading the canvas back (the title is not the table).
          await page.evaluate('window.vntTableAt = 1; window.vntTitleFrames = 0; ' +
                              'window.vantorelFrameHook = () => { window.vntTitleFrames++; }');
          const titleBefore = treeCpuSeconds(browser.proc.pid), t1 = Date.now();
          await sleep(10000);
          const titleUsed = treeCpuSeconds(browser.proc.pid) - titleBefore, titleSeconds = (Date.now() - t1) / 1000;
          const frames = await page.evaluate('window.vntTitleFrames');
          console.log(`Chromium's CPU during the launcher's title for ${titleSeconds.toFixed(1)} s ` +
                      `(1280 x 960, ratio ${ratio}, ${scaling}): ` +
                      `${titleUsed.toFixed(2)} s, ${(100 * titleUsed / titleSeconds).toFixed(2)} % of one core (goal 2 %), ` +
                      `${frames} frames drawn, ${(1000 * titleUsed / Math.max(frames, 1)).toFixed(2)} ms of CPU per frame`);
          if (ratio !== 1) continue;

          // Its peer: a bare page whose canvas, of the same size and place,
          // changes 10 x 10 pixels in each of as many frames a second. What
          // it costs is Chromium's own price of showing a frame.
          const box = await page.evaluate(`(() => { const c = document.getElementById('canvas');
            const r = c.getBoundingClientRect();
            return { width: c.width, height: c.height, left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height }; })()`);
          await page.navigate(`${server.origin}/bare.html?rate=${frames / titleSeconds}&box=${encodeURIComponent(JSON.stringify(box))}`);
          await sleep(1000);
          const bareBefore = treeCpuSeconds(browser.proc.pid), bareFrames0 = await page.evaluate('window.bareFrames');
          const t2 = Date.now();
          await sleep(10000);
          const bareUsed = treeCpuSeconds(browser.proc.pid) - bareBefore, bareSeconds = (Date.now() - t2) / 1000;
          const bareFrames = (await page.evaluate('window.bareFrames')) - bareFrames0;
          console.log(`  beside it, a bare canvas changing 10 x 10 pixels in ${(bareFrames / bareSeconds).toFixed(1)} frames a second: ` +
                      `${(100 * bareUsed / bareSeconds).toFixed(2)} % of one core, ` +
                      `${(1000 * bareUsed / Math.max(1, bareFrames)).toFixed(2)} ms of Chromium's CPU per frame`);
        }
        await Emulation.clearDeviceMetricsOverride();
      } finally {
        await page.close();
      }
    });
  } finally {
    await server.close();
  }
}

main().catch(error => {
  console.error(`measure: ${error.stack || error.message}`);
  process.exit(1);
});
