// The picture in device pixels and the page's own settings, in headless
// Chromium:
//   at pixel ratios 1, 1.25, 1.5 and 2 and several window sizes (a phone in
//     portrait with its keys among them), the canvas's backing store is its
//     CSS size times the ratio, and its own pixels, read back, show the
//     page's pixels as each scaling asks: integer, every page pixel one
//     block of k x m device pixels of its colour; sharp, every page row and
//     column n or n + 1 device pixels, its edge at the nearest device
//     pixel and blended where it falls mid-pixel; scan
//     lines, each page row on its device rows with the last of them a gap
//     at half brightness (sharp where a line would be under 3 pixels); a
//     change of the ratio mid-game lays the canvas out again, and resizes
//     while the module loads do no harm; the picture drawn again in bands
//     of the rows that changed is the picture drawn whole (to within the
//     browser's filtering);
//   the settings: a scaling chosen with the keyboard on the page's control
//     survives a reload, a URL parameter wins for one load only; the intro
//     switch and intro=0 take the launcher straight to the game's table
//     with the chain of vntstart --no-intro, the closing notice kept.
'use strict';

const path = require('path');
const { serve, runNative } = require('./browser');

module.exports = function pictureTests(h) {
  const { assert, site, nativeBuild, scripts, kClock, settle, waitForTrace, canvasPixels, press } = h;
  const sleep = ms => new Promise(r => setTimeout(r, ms));

  async function withServer(fn) {
    const server = await serve(site);
    try {
      return await fn(server);
    } finally {
      await server.close();
    }
  }

  async function emulate(page, { width, height, ratio, touch }) {
    const { Emulation } = page.client;
    await Emulation.setDeviceMetricsOverride({ width, height, deviceScaleFactor: ratio, mobile: Boolean(touch),
      screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 } });
    await Emulation.setTouchEmulationEnabled({ enabled: Boolean(touch), maxTouchPoints: touch ? 5 : 1 });
  }

  // Runs in the page: the shown canvas read back and compared with the
  // page's canvas. Returns the layout, what was measured and the faults.
  function examine() {
    const v = window.vantorel, c = document.getElementById('canvas');
    const rect = c.getBoundingClientRect(), room = document.getElementById('screen').getBoundingClientRect();
    const ratio = window.devicePixelRatio, W = c.width, H = c.height;
    const out = { scaling: v.scaling, ratio, W, H, css: [rect.width, rect.height], faults: [], measured: {} };
    const fault = text => { if (out.faults.length < 6) out.faults.push(text); };
    // The backing store: the CSS size times the ratio, at whole device pixels.
    for (const [what, css, device] of [['width', rect.width, W], ['height', rect.height, H],
                                        ['left', rect.left, null], ['top', rect.top, null]]) {
      const d = css * ratio;
      if (device !== null && Math.abs(d - device) > 0.05) fault(`the CSS ${what} ${css} x ${ratio} is not the backing's ${device}`);
      if (device === null && Math.abs(d - Math.round(d)) > 0.05) fault(`the ${what} ${css} x ${ratio} is not a whole device pixel`);
    }
    const roomW = Math.round(room.width * ratio), roomH = Math.round(room.height * ratio);
    out.room = [roomW, roomH];
    const D = c.getContext('2d').getImageData(0, 0, W, H).data;
    const P = v.pageCanvas.getContext('2d').getImageData(0, 0, 640, 350).data;
    const dAt = (X, Y) => (Y * W + X) * 4, pAt = (x, y) => (y * 640 + x) * 4;
    const alike = (a, i, b, j) => a[i] === b[j] && a[i + 1] === b[j + 1] && a[i + 2] === b[j + 2];
    const distance = (i, j) => Math.abs(D[i] - P[j]) + Math.abs(D[i + 1] - P[j + 1]) + Math.abs(D[i + 2] - P[j + 2]);

    // The whole blocks the description gives: the k x m nearest the page
    // pixel's 4:3 shape (480 / 350) that fits the room, the larger of two
    // as near.
    let k = 0, m = 0, miss = Infinity;
    for (let a = 1; a <= Math.floor(roomW / 640); ++a)
      for (let b = 1; b <= Math.floor(roomH / 350); ++b) {
        const e = Math.abs(Math.log(b / a) - Math.log(480 / 350));
        if (e < miss - 1e-9 || (Math.abs(e - miss) <= 1e-9 && a * b > k * m)) { k = a; m = b; miss = e; }
      }
    out.integer = v.scaling === 'integer' && k > 0;
    out.lines = v.scaling === 'scanlines' && H >= 3 * 350;
    if (out.integer) {
      if (W !== 640 * k || H !== 350 * m) fault(`integer: the picture is ${W} x ${H}, not ${640 * k} x ${350 * m}`);
      if (Math.abs(rect.left * ratio - room.left * ratio - (roomW - W) / 2) > 1 ||
          Math.abs(rect.top * ratio - room.top * ratio - (roomH - H) / 2) > 1) fault('integer: the picture is not centred');
      let wrong = 0, first = '';
      for (let Y = 0; Y < H; ++Y)
        for (let X = 0; X < W; ++X)
          if (!alike(D, dAt(X, Y), P, pAt(Math.floor(X / k), Math.floor(Y / m))) && !wrong++) first = `(${X}, ${Y})`;
      if (wrong) fault(`integer ${k} x ${m}: ${wrong} device pixels are not their page pixel's block, the first at ${first}`);
      out.measured.blocks = `${k} x ${m}`;
      return out;
    }
    // Not integer: the page's 4:3 shape as large as fits the room.
    if (Math.abs(W / H - 4 / 3) > 2 / Math.min(W, H) || (Math.abs(W - roomW) > 1 && Math.abs(H - roomH) > 1))
      fault(`the picture ${W} x ${H} is not the largest 4:3 in ${roomW} x ${roomH}`);

    // Sharp along one axis: where each page row (or column) begins in
    // device rows, read at the edges between two page rows of different
    // colours that are each alike with their neighbours across the edge's
    // line and along the axis, so that no third colour is near.
    function edges(down) {
      const n = down ? 350 : 640, N = down ? H : W, other = down ? 640 : 350, otherN = down ? W : H;
      const p = (u, o) => (down ? pAt(o, u) : pAt(u, o));
      const d = (U, O) => (down ? dAt(O, U) : dAt(U, O));
      const q = N / n, starts = new Array(n).fill(null);
      // Smaller than the page: sharp scaling blends neighbours, no edges.
      if (N < n) return `${N} device ${down ? 'rows' : 'columns'} for ${n}`;
      const flat = (u, o) => alike(P, p(u, o - 1), P, p(u, o)) && alike(P, p(u, o + 1), P, p(u, o));
      for (let u = 1; u + 2 < n; ++u) {
        let hits = 0;
        for (let o = 1; o + 1 < other && hits < 3; ++o) {
          const a = p(u, o), b = p(u + 1, o);
          if (alike(P, a, P, b) || !alike(P, p(u - 1, o), P, a) || !alike(P, p(u + 2, o), P, b)) continue;
          if (!flat(u - 1, o) || !flat(u, o) || !flat(u + 1, o) || !flat(u + 2, o)) continue;
          const O = Math.floor((o + 0.5) * otherN / other), edge = (u + 1) * q;
          const lo = Math.max(0, Math.ceil(edge - 2 * q + 1.01)), hi = Math.min(N - 1, Math.floor(edge + 2 * q - 1.01));
          const ab = Math.abs(P[a] - P[b]) + Math.abs(P[a + 1] - P[b + 1]) + Math.abs(P[a + 2] - P[b + 2]);
          let start = null, blended = 0, sure = true, order = 0;  // order: 0 in A, 1 blended, 2 in B
          for (let U = lo; U <= hi; ++U) {
            const i = d(U, O), toA = distance(i, a), toB = distance(i, b);
            let now;
            if (toA <= 6) now = 0;
            else if (toB <= 6) now = 2;
            else {
              now = 1;
              ++blended;
              if (toA + toB > ab + 12) {
                const rgb = k => `${k[0]},${k[1]},${k[2]}`;
                fault(`${down ? 'row' : 'column'} ${U}: ${rgb(D.slice(i, i + 3))} blends neither ` +
                      `${rgb(P.slice(a, a + 3))} nor ${rgb(P.slice(b, b + 3))} (page ${u}, ${o})`);
              }
              const share = toA / (toA + toB);
              if (Math.abs(share - 0.5) < 0.1) sure = false;
              else if (share > 0.5 && start === null) start = U;
            }
            if (now < order) fault(`${down ? 'rows' : 'columns'} ${lo}..${hi}: the edge after page ${down ? 'row' : 'column'} ${u} is not clean`);
            order = Math.max(order, now);
            if (now === 2 && start === null) start = U;
          }
          if (blended > 1) fault(`the edge after page ${down ? 'row' : 'column'} ${u} is blurred over ${blended} device pixels`);
          // The window's sharp look: an edge that falls near the middle of a
          // device pixel blends the two colours there (no plain nearest pixel).
          if (!blended && Math.abs(edge - Math.floor(edge) - 0.5) < 0.15)
            fault(`the edge after page ${down ? 'row' : 'column'} ${u} at ${edge.toFixed(2)} is not blended`);
          if (start === null) { fault(`no edge after page ${down ? 'row' : 'column'} ${u} near ${edge.toFixed(1)}`); continue; }
          // Where the edge falls clearly on one side, it is the nearest whole
          // device pixel; otherwise either of the two.
          if (Math.abs(start - edge) > (sure ? 0.51 : 1))
            fault(`page ${down ? 'row' : 'column'} ${u + 1} starts at ${start}, not at ${edge.toFixed(2)}`);
          ++hits;
          if (!sure) continue;
          if (starts[u + 1] === null) starts[u + 1] = start;
          else if (starts[u + 1] !== start) fault(`page ${down ? 'row' : 'column'} ${u + 1} starts at ${starts[u + 1]} and at ${start}`);
        }
      }
      // Each edge at its nearest whole device pixel gives every page row n or
      // n + 1 device rows; the rows between two edges seen show it too.
      const placed = starts.filter(t => t !== null).length, sizes = [];
      for (let u = 1; u < n; ++u) if (starts[u] !== null && starts[u - 1] !== null) sizes.push(starts[u] - starts[u - 1]);
      const least = sizes.length ? Math.min(...sizes) : 0, most = sizes.length ? Math.max(...sizes) : 0;
      {
        if (placed < 40) fault(`only ${placed} ${down ? 'row' : 'column'} edges could be placed`);
        if (sizes.length && (most - least > 1 || least < Math.floor(q) || most > Math.ceil(q)))
          fault(`${down ? 'row heights' : 'column widths'} from ${least} to ${most} device pixels for ${q.toFixed(3)}`);
      }
      return `${placed} ${down ? 'row' : 'column'} edges in place, ${down ? 'heights' : 'widths'} ` +
             `${sizes.length ? `${least}..${most}` : 'between them'} for ${q.toFixed(2)}`;
    }
    out.measured.columns = edges(false);
    if (!out.lines) {
      out.measured.rows = edges(true);
      return out;
    }
    // Scan lines: device row Y shows page row floor(Y * 350 / H), the last
    // of its rows a gap at half brightness; seen where the page row is alike
    // across three columns.
    let wrong = 0, gaps = 0, first = '';
    for (let r = 0; r < 350; ++r) {
      const s = Math.ceil(r * H / 350), e = Math.ceil((r + 1) * H / 350);
      if (e - s < 3) fault(`page row ${r} has ${e - s} device rows`);
      for (let x = 1; x < 639; x += 3) {
        const j = pAt(x, r);
        if (!alike(P, pAt(x - 1, r), P, j) || !alike(P, pAt(x + 1, r), P, j)) continue;
        const X = Math.floor((x + 0.5) * W / 640);
        for (let Y = s; Y < e; ++Y) {
          const i = dAt(X, Y);
          const ok = Y < e - 1 ? alike(D, i, P, j)
            : [0, 1, 2].every(c => Math.abs(D[i + c] - (P[j + c] >> 1)) <= 1);
          if (!ok && !wrong++) first = `(${X}, ${Y}) for page (${x}, ${r})${Y === e - 1 ? ', a gap' : ''}`;
          if (Y === e - 1) ++gaps;
        }
      }
    }
    if (wrong) fault(`scan lines: ${wrong} device pixels are not their line's, the first at ${first}`);
    out.measured.rows = `${gaps} gap pixels`;
    return out;
  }

  // Runs in the page: keeps the shown canvas's pixels (keep), or compares
  // them with those kept: '' when alike, else where they differ. A pixel
  // blended by the browser's linear filtering may come out a few levels
  // apart in two draws that start at other rows (its sampling is exact to
  // about a sixteenth of a pixel); a pixel drawn from the wrong page pixel
  // differs by a step between two colours of the adapter (85 levels).
  function devicePixels(keep) {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    if (keep) {
      window.vntKept = { d, w: c.width, h: c.height };
      return '';
    }
    const k = window.vntKept;
    if (k.w !== c.width || k.h !== c.height) return `${k.w} x ${k.h} against ${c.width} x ${c.height}`;
    let differ = 0, first = '';
    const far = (a, b) => Math.abs(a - b) > 16;
    for (let i = 0; i < d.length; i += 4)
      if (far(d[i], k.d[i]) || far(d[i + 1], k.d[i + 1]) || far(d[i + 2], k.d[i + 2])) {
        if (!differ++) first = `(${(i / 4) % c.width}, ${Math.floor(i / 4 / c.width)}): ` +
                               `${k.d.slice(i, i + 3).join(',')} against ${d.slice(i, i + 3).join(',')}`;
      }
    return differ ? `${differ} pixels differ, the first at ${first}` : '';
  }

  async function chooseScaling(page, mode) {
    await page.evaluate(`(() => { const s = document.getElementById('scaling'); s.value = '${mode}';
      s.dispatchEvent(new Event('change')); })()`);
    assert(await page.evaluate('window.vantorel.scaling') === mode, `the page did not take the scaling ${mode}`);
  }

  async function pictureInDevicePixels(page) {
    await withServer(async server => {
      const sizes = [{ width: 1280, height: 960 }, { width: 1366, height: 768 }, { width: 800, height: 600 },
                     { width: 390, height: 844, touch: true }];
      const url = `${server.origin}/index.html?program=vntplay&mouse=0&clock=${kClock}`;
      // Resizes all through the module's loading (its functions are there
      // before the module behind them is): no fault, the picture laid out.
      await emulate(page, { width: 1280, height: 960, ratio: 1 });
      const { identifier } = await page.client.Page.addScriptToEvaluateOnNewDocument({
        source: `window.vntResizes = setInterval(() => window.dispatchEvent(new Event('resize')), 1);` });
      page.console.length = 0;
      await page.navigate(url);
      await waitForTrace(page, 'balance 100', 0, 15000);
      await page.evaluate('clearInterval(window.vntResizes)');
      await page.client.Page.removeScriptToEvaluateOnNewDocument({ identifier });
      assert(page.errors().length === 0, `resized while loading: ${page.errors().map(e => e.text).join('; ')}`);
      assert(await page.evaluate('window.vantorel.picture.width === 1280'), 'resized while loading: no picture');
      let examined = 0;
      const examineAll = async (what) => {
        for (const mode of ['sharp', 'integer', 'scanlines']) {
          await chooseScaling(page, mode);
          const seen = await page.evaluate(`(${examine.toString()})()`);
          assert(seen.faults.length === 0, `${what}, ${mode}: ${seen.faults.join('; ')}`);
          const kind = seen.integer ? 'blocks' : seen.lines ? 'scan lines' : 'sharp';
          console.log(`  ${what}, ${mode}: canvas ${seen.W} x ${seen.H} in ${seen.room.join(' x ')}, ${kind}: ` +
                      Object.values(seen.measured).join(', '));
          ++examined;
        }
        await chooseScaling(page, 'sharp');
      };
      for (const size of sizes) {
        // Loaded at each ratio: the window's CSS size times the ratio.
        for (const ratio of [1, 1.25, 1.5, 2]) {
          await emulate(page, { ...size, ratio });
          page.console.length = 0;
          await page.navigate(url);
          await waitForTrace(page, 'balance 100', 0, 15000);
          await settle(page);
          if (size.touch) assert(await page.evaluate("!document.getElementById('keys').hidden"), 'the phone shows no keys');
          await examineAll(`${size.width} x ${size.height} at ratio ${ratio}`);
          assert(page.errors().length === 0, `console errors: ${page.errors().map(e => e.text).join('; ')}`);
        }
        if (size.touch) continue;
        // A zoom mid-game: the same device pixels, fewer CSS pixels, a
        // larger ratio; the canvas is laid out again.
        await emulate(page, { ...size, ratio: 1 });
        await page.navigate(url);
        await waitForTrace(page, 'balance 100', 0, 15000);
        await settle(page);
        for (const ratio of [1.25, 1.5, 2]) {
          const zoomed = { width: Math.round(size.width / ratio), height: Math.round(size.height / ratio) };
          await emulate(page, { ...zoomed, ratio });
          await page.waitFor(`window.devicePixelRatio === ${ratio} && window.vantorel.picture.ratio === ${ratio}`, 5000,
                             `the picture laid out again at ratio ${ratio}`);
          await examineAll(`${size.width} x ${size.height} zoomed to ${ratio} (${zoomed.width} x ${zoomed.height})`);
        }
      }
      // Only what changed is drawn again: after the bet field has opened
      // and taken digits (bands of rows drawn), the picture is the one a
      // whole new drawing gives.
      for (const size of [{ width: 1366, height: 768, ratio: 1.5 }, { width: 1280, height: 960, ratio: 1.25 }]) {
        await emulate(page, size);
        await page.navigate(url);
        await waitForTrace(page, 'balance 100', 0, 15000);
        await settle(page);
        for (const mode of ['sharp', 'integer', 'scanlines']) {
          await chooseScaling(page, mode);
          for (const key of ['b', '1', '2']) {
            await press(page, key);
            await settle(page);
          }
          await page.evaluate(`(${devicePixels.toString()})(true)`);
          await chooseScaling(page, mode === 'sharp' ? 'integer' : 'sharp');
          await chooseScaling(page, mode);
          const differs = await page.evaluate(`(${devicePixels.toString()})(false)`);
          assert(!differs, `${size.width} x ${size.height} at ratio ${size.ratio}, ${mode}: the picture drawn ` +
                 `in bands is not the one drawn whole: ${differs}`);
          await press(page, 'Escape');
          await settle(page);
        }
        console.log(`  ${size.width} x ${size.height} at ratio ${size.ratio}: drawn in bands as drawn whole, in each scaling`);
      }
      console.log(`  ${examined} pictures read back in device pixels`);
    });
  }

  // -----------------------------------------------------------------------
  async function pageSettings(page) {
    await withServer(async server => {
      await emulate(page, { width: 1280, height: 800, ratio: 1 });
      const url = more => `${server.origin}/index.html?program=vntplay&mouse=0&clock=${kClock}${more || ''}`;
      const scalingNow = () => page.evaluate("[window.vantorel.scaling, document.getElementById('scaling').value].join()");
      page.console.length = 0;
      await page.navigate(url());
      await waitForTrace(page, 'balance 100', 0, 15000);
      await settle(page);
      assert(await scalingNow() === 'sharp,sharp', `the first visit's scaling is ${await scalingNow()}`);
      // The control by the keyboard: focused, a key down picks the next
      // scaling; the game does not see the key.
      await page.evaluate("document.getElementById('scaling').focus()");
      const { Input } = page.client;
      for (const type of ['rawKeyDown', 'keyUp'])
        await Input.dispatchKeyEvent({ type, key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40, nativeVirtualKeyCode: 40 });
      await page.waitFor("window.vantorel.scaling === 'integer'", 3000, 'integer chosen with the keyboard');
      assert(await page.evaluate("window.vantorel.picture.width % 640 === 0"), 'integer did not lay the picture out in blocks');
      // Remembered over a reload; a URL parameter wins for its load only.
      await page.navigate(url());
      await waitForTrace(page, 'balance 100', 0, 15000);
      assert(await scalingNow() === 'integer,integer', `after a reload the scaling is ${await scalingNow()}`);
      await page.navigate(url('&scaling=scanlines'));
      await waitForTrace(page, 'balance 100', 0, 15000);
      assert(await scalingNow() === 'scanlines,scanlines', `with scaling=scanlines the scaling is ${await scalingNow()}`);
      await page.navigate(url());
      await waitForTrace(page, 'balance 100', 0, 15000);
      assert(await scalingNow() === 'integer,integer', `the URL's scaling was kept: ${await scalingNow()}`);
      await chooseScaling(page, 'sharp');

      // The launcher without its intro: the chain of vntstart --no-intro to
      // the table, through intro=0 and through the remembered switch.
      const native = runNative(nativeBuild, 'vntstart', path.join(scripts, 'nointro.txt'),
                               { clock: kClock, mouse: false, args: ['--no-intro'] });
      assert(native.status === 0, `the native run ended with ${native.status}: ${native.stderr}`);
      const toTable = native.trace.slice(0, native.trace.indexOf('balance 100') + 1);
      for (const how of ['intro=0', 'the switch']) {
        if (how === 'the switch') {
          await page.evaluate("document.getElementById('intro').click()");
          assert(await page.evaluate("document.getElementById('intro').textContent") === 'Intro: off', 'the switch is not off');
        }
        page.console.length = 0;
        const t0 = Date.now();
        await page.navigate(`${server.origin}/index.html?mouse=0&clock=${kClock}${how === 'intro=0' ? '&intro=0' : ''}`);
        await waitForTrace(page, 'balance 100', 0, 10000);
        const ms = Date.now() - t0;
        const got = page.traceLines().slice(0, toTable.length);
        assert(got.join(' | ') === toTable.join(' | '), `${how}: the chain to the table is ${got.join(' | ')}, ` +
               `natively ${toTable.join(' | ')}`);
        await settle(page);
        const table = await canvasPixels(page);
        await press(page, 'Escape');
        await settle(page);
        await press(page, 'Y');
        await page.waitFor('window.vantorel.status === 0', 15000, 'the end');
        const lines = page.traceLines();
        assert(lines.slice(-3).join(' | ') === native.trace.slice(-3).join(' | '),
               `${how}: the chain ends ${lines.slice(-3).join(' | ')}, natively ${native.trace.slice(-3).join(' | ')}`);
        // The game's closing notice stays on the canvas: light green lines.
        const last = await canvasPixels(page);
        let green = 0;
        for (let i = 0; i < 640 * 350; ++i)
          if (last.rgb[i * 3] === 0x55 && last.rgb[i * 3 + 1] === 0xFF && last.rgb[i * 3 + 2] === 0x55) ++green;
        assert(green > 20 && !last.rgb.equals(table.rgb), `${how}: no closing notice at the end (${green} light green pixels)`);
        await page.waitFor("!document.getElementById('again').hidden", 2000, 'the offer to play again');
        console.log(`  ${how}: the table after ${ms} ms, ${toTable.length} trace lines as vntstart --no-intro; the closing notice`);
      }
      // The switch is remembered until it is turned on again.
      await page.navigate(url());
      assert(await page.evaluate("document.getElementById('intro').textContent") === 'Intro: off', 'the intro switch was not kept');
      await page.evaluate("document.getElementById('intro').click()");
      await page.navigate(url());
      assert(await page.evaluate("document.getElementById('intro').getAttribute('aria-pressed')") === 'true',
             'the intro switch did not come back on');
      console.log('  a scaling chosen by keyboard kept over a reload, a URL parameter for one load; the intro switch kept');
      assert(page.errors().length === 0, `console errors: ${page.errors().map(e => e.text).join('; ')}`);
      await sleep(0);
    });
  }

  return [
    ['the picture in device pixels', pictureInDevicePixels],
    ['the page settings', pageSettings],
  ];
};
