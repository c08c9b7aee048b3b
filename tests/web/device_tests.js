// The web page on every device, in headless Chromium:
//   a whole game by touch alone on a phone-sized touch screen, from the
//     launcher to the exit, through the on-screen keys (button[data-key]);
//     the audio context runs after the first tap;
//   the on-screen keys in portrait under the picture and in landscape
//     beside it, the picture at 4:3 as large as fits, the full-screen
//     button never over the picture;
//   the pointer exact: the first and last pixels of the MENU and SPIN boxes
//     and of a table spot, at several page sizes and pixel ratios, and with
//     integer scaling;
//   the browser's keys: Ctrl+R, F5 and Tab are not cancelled during play,
//     no key is taken after the end or while a button has the focus;
//   plain failures: a missing vantorel.data or vantorel.wasm, an unknown
//     program or scaling, a bad intro or clock parameter, each named on the
//     page;
//   offline: after one visit the page reaches the table with the server
//     stopped; a new build's service worker replaces the cache.
// Each test has a server of its own (a failure test serves a broken site,
// the offline test stops its server).
'use strict';

const fs = require('fs');
const path = require('path');
const { serve } = require('./browser');

module.exports = function deviceTests(h) {
  const { assert, site, kClock, settle, waitForTrace, canvasPixels, assertArrowAt, pageRect, press, clickAt } = h;
  const sleep = ms => new Promise(r => setTimeout(r, ms));

  async function emulate(page, { width, height, ratio, touch }) {
    const { Emulation } = page.client;
    await Emulation.setDeviceMetricsOverride({ width, height, deviceScaleFactor: ratio, mobile: Boolean(touch),
      screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 } });
    await Emulation.setTouchEmulationEnabled({ enabled: Boolean(touch), maxTouchPoints: touch ? 5 : 1 });
  }

  async function withServer(fn, extra = {}, port = 0) {
    const server = await serve(site, extra, port);
    try {
      return await fn(server);
    } finally {
      await server.close();
    }
  }

  // A tap at CSS position (x, y) through the DevTools touch events.
  async function tapCss(page, x, y) {
    const { Input } = page.client;
    await Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: [{ x, y }] });
    await Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
  }

  async function tapPage(page, x, y) {
    const r = await pageRect(page);
    await tapCss(page, r.x + (x + 0.5) * r.w / 640, r.y + (y + 0.5) * r.h / 350);
  }

  // The rectangle of the shown on-screen key `name`, or null.
  async function keyRect(page, name) {
    return page.evaluate(`(() => {
      const b = document.querySelector('button[data-key="${name}"]');
      if (!b || b.hidden || b.closest('[hidden]')) return null;
      const r = b.getBoundingClientRect();
      return r.width > 0 ? { x: r.left, y: r.top, w: r.width, h: r.height } : null;
    })()`);
  }

  // Taps the on-screen key `name` once it shows.
  async function tapKey(page, name, ms = 15000) {
    const end = Date.now() + ms;
    for (;;) {
      const r = await keyRect(page, name);
      if (r) {
        await tapCss(page, r.x + r.w / 2, r.y + r.h / 2);
        return;
      }
      if (Date.now() > end) {
        const awaiting = await page.evaluate('window.vantorel.awaiting');
        throw new Error(`the key ${name} did not show within ${ms} ms (awaiting ${awaiting}); ` +
                        `the trace: ${page.traceLines().join(' | ')}`);
      }
      await sleep(20);
    }
  }

  // Settles at a prompt that awaits `what` (window.vantorel.awaiting).
  async function settleAt(page, what, ms = 60000) {
    await settle(page, 150, ms);
    const awaiting = await page.evaluate('window.vantorel.awaiting');
    assert(awaiting === what, `the program awaits ${awaiting}, not ${what}; the trace: ${page.traceLines().join(' | ')}`);
  }

  // -----------------------------------------------------------------------
  async function wholeGameByTouch(page) {
    await withServer(async server => {
      await emulate(page, { width: 390, height: 844, ratio: 3, touch: true });
      page.console.length = 0;
      await page.navigate(`${server.origin}/?clock=${kClock}`);
      // The launcher's title and caution notice, each ended by a tap on the
      // picture where any key will do.
      let taps = 0, audioAfterFirst = null;
      const t0 = Date.now();
      while (!page.traceLines().some(l => l.startsWith('start vntplay'))) {
        assert(Date.now() - t0 < 90000, `the launcher did not start the game; the trace: ${page.traceLines().join(' | ')}`);
        if (await page.evaluate("window.vantorel.awaiting === 'any'")) {
          await tapPage(page, 320, 175);
          ++taps;
          if (audioAfterFirst === null) {
            await sleep(100);
            audioAfterFirst = await page.evaluate('window.vantorel.audio');
          }
          await sleep(200);
        }
        await sleep(30);
      }
      assert(taps >= 2, `only ${taps} taps took the launcher to the game`);
      assert(audioAfterFirst === 'running', `the audio context is ${audioAfterFirst} after the first tap`);
      const start = await waitForTrace(page, 'balance 100', 0, 15000);
      await settleAt(page, 'pointer');
      // A bet by tapping its spot: more chips [Y], 10 on the digit pad, Enter.
      await tapPage(page, 150, 44);
      await settleAt(page, 'yesno');
      await tapKey(page, 'Y');
      await settleAt(page, 'number');
      for (const key of ['1', '0', 'Enter']) await tapKey(page, key);
      const bet = await waitForTrace(page, 'bet 1 10', start);
      await settleAt(page, 'pointer');
      await tapPage(page, 582, 150);  // the spin box
      const outcomeAt = await waitForTrace(page, 'outcome ', bet, 30000);
      await settleAt(page, 'yesno');
      await tapKey(page, 'Y');        // play again
      const balanceAt = await waitForTrace(page, 'balance ', outcomeAt);
      await settleAt(page, 'pointer');
      // The menu and a chart: the menu box, Up to the first item and Down to
      // Charts, Enter, a chart by its number, and out again.
      await tapPage(page, 50, 25);
      await settleAt(page, 'menu');
      for (let i = 0; i < 8; ++i) await tapKey(page, 'Up');
      for (let i = 0; i < 6; ++i) await tapKey(page, 'Down');  // Charts
      await tapKey(page, 'Enter');
      await settleAt(page, 'choice');
      const menuShot = await canvasPixels(page);
      await tapKey(page, '2');
      await settle(page);
      const chartShot = await canvasPixels(page);
      assert(!menuShot.rgb.equals(chartShot.rgb), 'the chart did not show');
      await tapKey(page, '5');        // Exit Charts
      await settleAt(page, 'pointer');
      // The exit question, answered by taps.
      await tapPage(page, 50, 25);
      await settleAt(page, 'menu');
      for (let i = 0; i < 8; ++i) await tapKey(page, 'Down');  // Exit Vantorel
      await tapKey(page, 'Enter');
      await settleAt(page, 'yesno');
      await tapKey(page, 'Y');
      await waitForTrace(page, 'end vntstart 0', balanceAt, 30000);
      const lines = page.traceLines();
      const outcome = Number(lines[outcomeAt].split(' ')[1]);
      const balance = Number(lines[balanceAt].split(' ')[1]);
      if (outcome === 1) assert(balance > 90, `bet 1 won but the balance is ${balance}`);
      else assert(balance === 90, `bet 1 lost (outcome ${outcome}) but the balance is ${balance}, not 90`);
      assert(page.errors().length === 0, `console errors: ${page.errors().map(e => e.text).join('; ')}`);
      console.log(`  ${taps} taps through the launcher, bet 1 10, outcome ${outcome}, balance ${balance}, ` +
                  `a chart, the exit; the audio context ${audioAfterFirst}`);
    });
  }

  // -----------------------------------------------------------------------
  // The keys' strip and the picture in portrait and landscape: the picture
  // at 4:3 inside the window, no key over it, the keys under it in portrait
  // and beside it in landscape.
  async function keysBesideThePicture(page) {
    await withServer(async server => {
      const shotsDir = process.env.VANTOREL_WEB_SHOTS;
      for (const [name, size] of [['portrait', { width: 390, height: 844 }], ['landscape', { width: 844, height: 390 }]]) {
        await emulate(page, { ...size, ratio: 2, touch: true });
        page.console.length = 0;
        await page.navigate(`${server.origin}/index.html?program=vntplay&clock=${kClock}`);
        await waitForTrace(page, 'balance 100', 0, 15000);
        await settleAt(page, 'pointer');
        await tapPage(page, 150, 44);
        await settleAt(page, 'yesno');
        await tapKey(page, 'Y');
        await settleAt(page, 'number');
        const layout = await page.evaluate(`(() => {
          const rect = e => { const r = e.getBoundingClientRect(); return { l: r.left, t: r.top, r: r.right, b: r.bottom }; };
          const shown = Array.from(document.querySelectorAll('button')).filter(b => b.offsetParent !== null);
          return { canvas: rect(document.getElementById('canvas')),
                   buttons: shown.map(b => ({ key: b.dataset.key || b.id, ...rect(b) })),
                   w: innerWidth, h: innerHeight };
        })()`);
        const c = layout.canvas, cw = c.r - c.l, ch = c.b - c.t;
        assert(Math.abs(cw * 3 / 4 - ch) < 1.5, `${name}: the picture is ${cw} x ${ch}, not 4:3`);
        assert(c.l >= 0 && c.t >= 0 && c.r <= layout.w + 0.5 && c.b <= layout.h + 0.5, `${name}: the picture leaves the window`);
        const keysShown = layout.buttons.map(b => b.key).filter(k => !['sound', 'fullscreen'].includes(k));
        assert(['0', '1', '9', 'Backspace', 'Enter', 's'].every(k => keysShown.includes(k)) && !keysShown.includes('Y'),
               `${name}: the number field shows the keys ${keysShown.join(' ')}`);
        for (const b of layout.buttons) {
          const over = b.l < c.r - 0.5 && b.r > c.l + 0.5 && b.t < c.b - 0.5 && b.b > c.t + 0.5;
          assert(!over, `${name}: the button ${b.key} lies over the picture`);
          if (name === 'portrait') assert(b.t >= c.b - 0.5, `${name}: the button ${b.key} is not under the picture`);
          else assert(b.l >= c.r - 0.5, `${name}: the button ${b.key} is not beside the picture`);
        }
        // As large as fits beside the keys: the picture fills the window's
        // width in portrait and its height in landscape.
        if (name === 'portrait') assert(cw > layout.w - 1, `portrait: the picture is ${cw} wide in ${layout.w}`);
        else assert(ch > layout.h - 1, `landscape: the picture is ${ch} high in ${layout.h}`);
        if (shotsDir) {
          const { data } = await page.client.Page.captureScreenshot({ format: 'png' });
          fs.writeFileSync(path.join(shotsDir, `${name}.png`), Buffer.from(data, 'base64'));
        }
        console.log(`  ${name} ${layout.w} x ${layout.h}: the picture ${cw.toFixed(0)} x ${ch.toFixed(0)}, ` +
                    `${keysShown.length} keys ${name === 'portrait' ? 'under' : 'beside'} it`);
      }
      // Leaving the portrait page with chips at stake asked first.
      assert(page.dialogs.some(d => d.type === 'beforeunload'), 'leaving a game with chips at stake did not ask');
      // The desktop: no keys, the bar never over the picture, at sizes near
      // 4:3 where the letter-box is thin.
      for (const size of [{ width: 800, height: 600 }, { width: 1280, height: 800 }, { width: 1000, height: 760 }]) {
        await emulate(page, { ...size, ratio: 1, touch: false });
        await page.navigate(`${server.origin}/index.html?program=vntplay&mouse=0&clock=${kClock}`);
        await waitForTrace(page, 'balance 100', 0, 15000);
        const found = await page.evaluate(`(() => {
          const c = document.getElementById('canvas').getBoundingClientRect();
          const keys = !document.getElementById('keys').hidden;
          const b = document.getElementById('fullscreen');
          const r = b.getBoundingClientRect();
          // Without room the bar is out of sight (kept for the keyboard and
          // screen readers), not over the picture.
          const visible = b.offsetParent !== null && !document.getElementById('bar').classList.contains('unseen');
          const over = visible && r.left < c.right && r.right > c.left && r.top < c.bottom && r.bottom > c.top;
          return { keys, visible, over };
        })()`);
        assert(!found.keys, `${size.width} x ${size.height}: the on-screen keys show on a desktop`);
        assert(!found.over, `${size.width} x ${size.height}: the full-screen button lies over the picture`);
        if (found.visible) {
          // The sound setting outlives a reload (localStorage), and back.
          for (const want of ['Sound: off', 'Sound: on']) {
            await page.evaluate("document.getElementById('sound').click()");
            await page.navigate(`${server.origin}/index.html?program=vntplay&mouse=0&clock=${kClock}`);
            const text = await page.evaluate("document.getElementById('sound').textContent");
            assert(text === want, `after a reload the sound button says "${text}", not "${want}"`);
          }
        }
        console.log(`  ${size.width} x ${size.height}: the full-screen button ${found.visible ? 'beside the picture' : 'hidden (F11)'}`);
      }
    });
  }

  // -----------------------------------------------------------------------
  // The pointer at the first and last pixels of regions, at sizes and
  // ratios where the letter-box offset is fractional: the arrow's tip on
  // the canvas lies on the pixel under the pointer, near each of its edges.
  async function pointerExact(page) {
    await withServer(async server => {
      const sizes = [
        { width: 1280, height: 800, ratio: 1 }, { width: 1281, height: 801, ratio: 1.5 },
        { width: 390, height: 844, ratio: 3 }, { width: 803, height: 611, ratio: 2 },
        { width: 1000, height: 703, ratio: 1.25 },
        // Whole blocks, centred with black around: the picture's own box.
        { width: 1366, height: 768, ratio: 1.5, scaling: 'integer' },
      ];
      // MENU (14..91, 12..42), SPIN (554..610, 137..166), bet 1 (136..164, 38..49).
      const pixels = [[14, 12], [91, 42], [554, 137], [610, 166], [136, 38], [164, 49]];
      const { Input } = page.client;
      let checked = 0;
      for (const size of sizes) {
        await emulate(page, { ...size, touch: false });
        page.console.length = 0;
        await page.navigate(`${server.origin}/index.html?program=vntplay&clock=${kClock}` +
                            (size.scaling ? `&scaling=${size.scaling}` : ''));
        await waitForTrace(page, 'balance 100', 0, 15000);
        await settleAt(page, 'pointer');
        const r = await pageRect(page);
        for (const [x, y] of pixels) {
          for (const [fx, fy] of [[0.1, 0.1], [0.9, 0.9], [0.5, 0.5]]) {
            const cx = r.x + (x + fx) * r.w / 640, cy = r.y + (y + fy) * r.h / 350;
            await Input.dispatchMouseEvent({ type: 'mouseMoved', x: cx, y: cy });
            await settle(page, 60, 5000);
            assertArrowAt(await canvasPixels(page), x, y,
                          `${size.width} x ${size.height} at ratio ${size.ratio}, (${cx.toFixed(2)}, ${cy.toFixed(2)})`);
            ++checked;
          }
        }
        // A click on the MENU box's first pixel opens the menu; one on the
        // SPIN box's last pixel spins.
        const click = async (x, y) => {
          const cx = r.x + (x + 0.1) * r.w / 640, cy = r.y + (y + 0.1) * r.h / 350;
          await Input.dispatchMouseEvent({ type: 'mouseMoved', x: cx, y: cy });
          await Input.dispatchMouseEvent({ type: 'mousePressed', x: cx, y: cy, button: 'left', buttons: 1, clickCount: 1 });
          await Input.dispatchMouseEvent({ type: 'mouseReleased', x: cx, y: cy, button: 'left', buttons: 0, clickCount: 1 });
        };
        await click(14, 12);
        await settleAt(page, 'menu');
        await press(page, 'Escape');
        await settleAt(page, 'pointer');
        await click(610, 166);
        await waitForTrace(page, 'outcome ', 0, 30000);
      }
      console.log(`  the arrow under the pointer at ${checked} positions, ${sizes.length} sizes; ` +
                  'the MENU and SPIN boxes answer at their edge pixels');
    });
  }

  // -----------------------------------------------------------------------
  // The browser's keys: what the page cancels, seen by a listener that
  // comes before the page's own and looks at the event after it has gone.
  async function browserKeys(page) {
    await withServer(async server => {
      // A window with room for the page's buttons beside the picture.
      await emulate(page, { width: 1280, height: 700, ratio: 1, touch: false });
      let reloads = 0;
      // The listener comes before the page's scripts, on every load.
      const { identifier } = await page.client.Page.addScriptToEvaluateOnNewDocument({
        source: `window.vntKeyEvents = [];
                 window.addEventListener('keydown', e => window.vntKeyEvents.push(e), true);` });
      try {
        page.console.length = 0;
        await page.navigate(`${server.origin}/index.html?program=vntplay&clock=${kClock}`);
        const arm = async () => {
          await waitForTrace(page, 'balance 100', 0, 15000);
          await settleAt(page, 'pointer');
          await page.evaluate('window.vntArmed = true');
        };
        await arm();
        const { Input } = page.client;
        const keyDown = async (key, code, keyCode, modifiers = 0, text = '') => {
          await Input.dispatchKeyEvent({ type: 'rawKeyDown', key, code, windowsVirtualKeyCode: keyCode,
                                         nativeVirtualKeyCode: keyCode, modifiers });
          if (text) await Input.dispatchKeyEvent({ type: 'char', key, code, text, unmodifiedText: text, modifiers });
          await Input.dispatchKeyEvent({ type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode,
                                         nativeVirtualKeyCode: keyCode, modifiers });
        };
        const cancelled = async () => {
          await sleep(50);
          return page.evaluate('(() => { const e = window.vntKeyEvents.pop(); window.vntKeyEvents = []; return e ? e.defaultPrevented : null; })()');
        };
        // A key of the game is taken (the control: the listener sees the page
        // cancel what the game takes).
        await keyDown('b', 'KeyB', 66, 0, 'b');
        assert(await cancelled() === true, 'the game did not take b');
        for (const [what, key, code, keyCode, modifiers] of [
          ['Ctrl+R', 'r', 'KeyR', 82, 2], ['F5', 'F5', 'F5', 116, 0], ['Tab', 'Tab', 'Tab', 9, 0],
          ['Ctrl+L', 'l', 'KeyL', 76, 2], ['F12', 'F12', 'F12', 123, 0]]) {
          await keyDown(key, code, keyCode, modifiers);
          const c = await cancelled();
          assert(c !== true, `${what} was cancelled during play`);
          // The browser may reload the page for it (Ctrl+R, F5): the table again.
          await sleep(300);
          if (!(await page.evaluate('Boolean(window.vntArmed)'))) {
            ++reloads;
            page.console.length = 0;
            await arm();
          }
        }
        // With a button focused, keys are the button's.
        await page.evaluate("document.getElementById('sound').focus()");
        assert(await page.evaluate("document.activeElement.id") === 'sound', 'the sound button cannot have the focus');
        await keyDown('Enter', 'Enter', 13, 0, '\r');
        const focused = await cancelled();
        assert(focused === false, `Enter was taken while a button had the focus (${focused})`);
        await page.evaluate("document.getElementById('canvas').focus()");
        // After the end, no key is taken: the menu's Exit Vantorel, Y.
        await clickAt(page, 50, 25);
        await settleAt(page, 'menu');
        for (let i = 0; i < 8; ++i) await keyDown('ArrowDown', 'ArrowDown', 40);
        await keyDown('Enter', 'Enter', 13, 0, '\r');
        await settleAt(page, 'yesno');
        await keyDown('y', 'KeyY', 89, 0, 'y');
        await page.waitFor('window.vantorel.status !== undefined', 30000, 'the end');
        // The closing notice sends a player of the page to the README
        // linked under it.
        const notice = await page.evaluate("document.getElementById('spoken').textContent");
        assert(notice.includes('Source, news and bug reports: see the README, linked below.'),
               `the closing notice does not point to the README under the page: ${notice.slice(-200)}`);
        for (const [key, code, keyCode, text] of [['Enter', 'Enter', 13, '\r'], [' ', 'Space', 32, ' '], ['b', 'KeyB', 66, 'b']]) {
          await keyDown(key, code, keyCode, 0, text);
          assert(await cancelled() === false, `${code} was taken after the end`);
        }
      } finally {
        await page.client.Page.removeScriptToEvaluateOnNewDocument({ identifier });
      }
      console.log(`  Ctrl+R, F5, Tab, Ctrl+L, F12 left to the browser (${reloads} reloads); ` +
                  'no key taken while a button has the focus nor after the end');
    });
  }

  // -----------------------------------------------------------------------
  // Plain failures: each named on the page within seconds, nothing started.
  async function plainFailures(page) {
    await emulate(page, { width: 1280, height: 800, ratio: 1, touch: false });
    const cases = [
      { what: 'a missing vantorel.data', extra: { '/vantorel.data': '/nonexistent/vantorel.data' }, query: '',
        shows: 'vantorel.data could not be loaded (404)' },
      { what: 'a missing vantorel.wasm', extra: { '/vantorel.wasm': '/nonexistent/vantorel.wasm' }, query: '',
        shows: 'vantorel.wasm could not be loaded (404)' },
      { what: 'a damaged vantorel.wasm', extra: { '/vantorel.wasm': Buffer.from('not a module') }, query: '',
        shows: 'vantorel.wasm is damaged' },
      { what: 'a cut vantorel.data',
        extra: { '/vantorel.data': fs.readFileSync(path.join(site, 'vantorel.data')).subarray(0, 1000) }, query: '',
        shows: 'vantorel.data is damaged' },
      { what: 'an unknown program', extra: {}, query: 'program=%00', shows: 'URL parameter program=' },
      { what: 'an unknown scaling', extra: {}, query: 'scaling=blurry', shows: 'URL parameter scaling=blurry' },
      { what: 'a bad intro', extra: {}, query: 'intro=no', shows: 'URL parameter intro=no' },
      // The console keeps the program's own words; the page speaks of the
      // URL parameter.
      { what: 'a bad clock', extra: {}, query: 'program=vntplay&clock=garbage', shows: 'URL parameter clock=garbage',
        console: 'VANTOREL_CLOCK', started: true },
      { what: 'a script that is not there', extra: {}, query: 'program=vntplay&host=headless&script=/scripts/nope.txt',
        shows: 'URL parameter script=/scripts/nope.txt', console: 'cannot open', started: true },
    ];
    for (const c of cases) {
      await withServer(async server => {
        page.console.length = 0;
        const t0 = Date.now();
        await page.navigate(`${server.origin}/index.html?${c.query}`);
        await page.waitFor(`document.getElementById('messages').textContent.includes(${JSON.stringify(c.shows)})`,
                           5000, `"${c.shows}" on the page`);
        const ms = Date.now() - t0;
        await sleep(300);
        const state = await page.evaluate(`({ again: !document.getElementById('again').hidden,
          text: document.getElementById('messages').textContent, status: window.vantorel.status })`);
        assert(!state.again, `${c.what}: the page offers to play again`);
        assert(!/ASSERTIONS|Aborted\(/.test(state.text), `${c.what}: the page shows toolchain words: ${state.text}`);
        assert(c.started || state.status === undefined, `${c.what}: a program ran (status ${state.status})`);
        const named = c.console || c.shows.split(' (')[0];
        assert(page.errors().some(e => e.text.includes(named)), `${c.what}: the console does not name it`);
        console.log(`  ${c.what}: "${state.text.trim().split('\n').pop()}" after ${ms} ms`);
      }, c.extra);
    }
  }

  // -----------------------------------------------------------------------
  // Offline: one visit installs the service worker and its cache; with the
  // server stopped the page still reaches the table; a new build's worker
  // replaces the cache.
  async function offline(page) {
    await emulate(page, { width: 1280, height: 800, ratio: 1, touch: false });
    const url = origin => `${origin}/index.html?program=vntplay&mouse=0&clock=${kClock}`;
    const cacheNames = "caches.keys().then(k => k.filter(n => n.startsWith('vantorel-')).join(' '))";
    const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
    const build = /'(vantorel-[0-9a-f]{16})'/.exec(worker);
    assert(build, 'the service worker names no cache by the build');
    let port = 0;
    await withServer(async server => {
      port = Number(new URL(server.origin).port);
      page.console.length = 0;
      await page.navigate(url(server.origin));
      await waitForTrace(page, 'balance 100', 0, 15000);
      await page.waitFor('navigator.serviceWorker.controller !== null', 10000, 'the service worker');
      await page.waitFor(`${cacheNames}.then(n => n === '${build[1]}')`, 10000, 'the cache of this build');
    });
    // The server has gone: the page comes from the cache.
    page.console.length = 0;
    await page.navigate(url(`http://127.0.0.1:${port}`));
    await waitForTrace(page, 'balance 100', 0, 15000);
    assert(page.errors().length === 0, `offline: console errors: ${page.errors().map(e => e.text).join('; ')}`);
    // A new build on the same address: its worker replaces the cache.
    const next = worker.replace(build[1], 'vantorel-0123456789abcdef');
    await withServer(async server => {
      page.console.length = 0;
      await page.navigate(url(server.origin));
      await waitForTrace(page, 'balance 100', 0, 15000);
      await page.waitFor(`${cacheNames}.then(n => n === 'vantorel-0123456789abcdef')`, 15000, 'the new build\'s cache alone');
    }, { '/sw.js': Buffer.from(next) }, port);
    console.log(`  ${build[1]} cached on the first visit; the table offline; a new build's cache replaced it`);
  }

  return [
    ['a whole game by touch', wholeGameByTouch],
    ['keys beside the picture', keysBesideThePicture],
    ['the pointer exact', pointerExact],
    ['the browser keeps its keys', browserKeys],
    ['plain failures', plainFailures],
    ['offline', offline],
  ];
};
