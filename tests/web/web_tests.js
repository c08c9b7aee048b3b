// The web build's tests in headless Chromium:
//   same script, same pixels: three headless scripts run natively and in the
//     page give identical trace lines, exit status, shot names and pixels;
//   real input: DevTools mouse and key events on the canvas place a bet and
//     spin, and the trace shows the bet, the outcome and the balance; a
//     touch tap is a left click;
//   the chain in the page: launcher, game, tour and back on one canvas, the
//     screens as natively;
//   bad data: a bad picture packed in the data gives the native report;
//   the Record switch: a game played with DevTools input in a recording page
//     replays natively, from the script it offers, to the same trace and
//     the same pixels of a screenshot (Ctrl+F12) taken in the page;
//   the page: served from 127.0.0.1 it loads without console errors, and the
//     canvas shows exactly the table the native host draws;
//   speech: the page's live region holds what the game says, in order, the
//     same words as the native speech log; the accessibility tree shows it
//     as a live region, and the speech switch as a toggle button.
//
// node web_tests.js --site build-web/site --native build [--only NAME]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const CDP = require('chrome-remote-interface');
const { serve, withBrowser, openPage, runNative, readPng, option, buildFolders } = require('./browser');

const { site, nativeBuild } = buildFolders();
const only = option('--only', '');
const scripts = path.join(__dirname, 'scripts');
const kClock = '12:00:00.00';

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// The first difference of two lists of lines, or null.
function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); ++i)
    if (a[i] !== b[i]) return `line ${i + 1}: native "${a[i]}", page "${b[i]}"`;
  return null;
}

function comparePixels(name, native, page) {
  assert(native.width === 640 && native.height === 350, `${name}: the native shot is not 640 x 350`);
  assert(page.width === 640 && page.height === 350, `${name}: the page's shot is ${page.width} x ${page.height}`);
  let differing = 0, first = null;
  for (let i = 0; i < 640 * 350; ++i) {
    if (native.rgb[i * 3] !== page.rgb[i * 3] || native.rgb[i * 3 + 1] !== page.rgb[i * 3 + 1] ||
        native.rgb[i * 3 + 2] !== page.rgb[i * 3 + 2]) {
      if (first === null) first = `(${i % 640}, ${Math.floor(i / 640)})`;
      ++differing;
    }
  }
  assert(differing === 0, `${name}: ${differing} pixels differ, the first at ${first}`);
}

// Runs a headless script in the page (with the URL parameters `more`);
// resolves to status, trace, shots.
async function runInPage(page, origin, program, script, mouse, more = '') {
  page.console.length = 0;
  const query = `program=${program}&host=headless&script=/scripts/${script}&clock=${kClock}&mouse=${mouse ? 1 : 0}${more}`;
  await page.navigate(`${origin}/index.html?${query}`);
  await page.waitFor('window.vantorel && window.vantorel.status !== undefined', 60000, `the end of ${script}`);
  const status = await page.evaluate('window.vantorel.status');
  const shots = await page.evaluate('window.vantorel.shots');
  const pictures = {};
  for (const [name, text] of Object.entries(shots)) pictures[name] = Buffer.from(text, 'base64');
  const shown = await page.evaluate("document.getElementById('messages').textContent");
  return { status, trace: page.traceLines(), shots: pictures, errors: page.errors(), shown };
}

const kSameScripts = [
  { script: 'keyboard.txt', program: 'vntplay', mouse: false, expect: ['bet 12 5', 'outcome'] },
  { script: 'pointer.txt', program: 'vntplay', mouse: true, expect: ['bet 1 10', 'outcome'] },
  { script: 'chain.txt', program: 'vntstart', mouse: true,
    expect: ['run vntplay.exe', 'start vnttour', 'end vnttour 0', 'outcome', 'end vntstart 0'] },
  // The script runs out at a prompt: status 3, the shot "last", the report.
  { script: 'unfinished.txt', program: 'vntplay', mouse: false, status: 3, expect: ['end vntplay 3'] },
  // A bad script line: status 2 and the report naming the file and the line.
  { script: 'badline.txt', program: 'vntplay', mouse: false, status: 2, expect: ['end vntplay 2'] },
  // The launcher without its intro (vntstart --no-intro, intro=0 in the
  // page): the game's table is the first screen, the chain and the closing
  // notice as ever.
  { script: 'nointro.txt', program: 'vntstart', mouse: false, args: ['--no-intro'], query: '&intro=0',
    expect: ['start vntstart', 'run vntplay.exe', 'start vntplay', 'balance 100', 'end vntstart 0'],
    tableFirst: true },
];

async function sameScriptSamePixels(page, origin) {
  for (const c of kSameScripts) {
    const native = runNative(nativeBuild, c.program, path.join(scripts, c.script),
                             { clock: kClock, mouse: c.mouse, args: c.args });
    const status = c.status || 0;
    assert(native.status === status, `${c.script}: the native run ended with ${native.status}: ${native.stderr}`);
    for (const line of c.expect)
      assert(native.trace.some(l => l.startsWith(line)), `${c.script}: the native trace lacks "${line}"`);
    // No screen of the launcher's own before the game starts.
    if (c.tableFirst)
      assert(native.trace.indexOf('start vntplay') < native.trace.indexOf('mode graphics'),
             `${c.script}: the launcher drew before the game: ${native.trace.join(' | ')}`);
    const web = await runInPage(page, origin, c.program, c.script, c.mouse, c.query);
    assert(web.status === native.status, `${c.script}: status ${web.status} in the page, ${native.status} natively`);
    const difference = firstDifference(native.trace, web.trace);
    assert(difference === null, `${c.script}: the traces differ at ${difference}`);
    const nativeNames = Object.keys(native.shots).sort(), webNames = Object.keys(web.shots).sort();
    assert(nativeNames.join() === webNames.join(),
           `${c.script}: shots natively ${nativeNames.join(' ')}, in the page ${webNames.join(' ')}`);
    for (const name of nativeNames)
      comparePixels(`${c.script} shot ${name}`, readPng(native.shots[name]), readPng(web.shots[name]));
    // The reports on standard error come as console errors, in the same
    // words (the script's name is the page's), and show on the page.
    const nativeErrors = native.stderr.split('\n').filter(l => l)
      .map(l => l.split(path.join(scripts, c.script)).join(`/scripts/${c.script}`));
    const webErrors = web.errors.map(e => e.text);
    const errorDifference = firstDifference(nativeErrors, webErrors);
    assert(errorDifference === null, `${c.script}: the reports differ at ${errorDifference}`);
    for (const line of nativeErrors)
      assert(web.shown.includes(line), `${c.script}: the page does not show "${line}"`);
    console.log(`  ${c.script}: ${native.trace.length} trace lines and ${nativeNames.length} shots alike`);
  }
}

// The page's pixels as 640 x 350 RGB, from the page's canvas (the canvas
// shown holds them scaled to device pixels).
async function canvasPixels(page) {
  const text = await page.evaluate(`(() => {
    const c = window.vantorel.pageCanvas;
    const d = c.getContext('2d').getImageData(0, 0, 640, 350).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return btoa(s);
  })()`);
  return { width: 640, height: 350, rgb: Buffer.from(text, 'base64') };
}

// The game's arrow as the web host draws it over the page, its tip at the
// pointer: B black, W white, blank the page.
const kArrow = [
  'B          ', 'BB         ', 'BWB        ', 'BWWB       ', 'BWWWB      ', 'BWWWWB     ',
  'BWWWWWB    ', 'BWWWWWWB   ', 'BWWWWWWWB  ', 'BWWWWWWWWB ', 'BWWWWWBBBBB', 'BWWBWWB    ',
  'BWB BWWB   ', 'BB  BWWB   ', 'B    BWWB  ', '     BWWB  ', '      BB   ',
];

// Asserts that the canvas shows the arrow with its tip at page pixel (x, y).
function assertArrowAt(pixels, x, y, what) {
  let wrong = 0;
  for (let dy = 0; dy < kArrow.length; ++dy)
    for (let dx = 0; dx < kArrow[dy].length; ++dx) {
      if (kArrow[dy][dx] === ' ' || x + dx >= 640 || y + dy >= 350) continue;
      const want = kArrow[dy][dx] === 'W' ? 0xFF : 0x00;
      const i = ((y + dy) * 640 + x + dx) * 3;
      if (pixels.rgb[i] !== want || pixels.rgb[i + 1] !== want || pixels.rgb[i + 2] !== want) ++wrong;
    }
  assert(wrong === 0, `${what}: the arrow is not at (${x}, ${y}) on the canvas (${wrong} pixels differ)`);
}

// Frames drawn so far and the time since the last one, from the page's hook.
const kFrameHook = `window.vntFrames = 0; window.vntLastFrame = 0;
  window.vantorelFrameHook = () => { window.vntFrames++; window.vntLastFrame = performance.now(); };`;

// Waits until the program waits at a prompt and the canvas has not changed
// for `quiet` ms (at most `ms`), as the headless script's `idle`.
async function settle(page, quiet = 150, ms = 60000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await page.evaluate(`window.vantorel.prompting && performance.now() - window.vntLastFrame > ${quiet}`)) return;
    await new Promise(r => setTimeout(r, 20));
  }
  throw new Error(`the program did not come to a prompt within ${ms} ms; the trace so far: ${page.traceLines().join(" | ")}`);
}

async function pageRect(page) {
  return page.evaluate(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height }; })()`);
}

// A left click on page pixel (x, y) through the DevTools mouse events.
async function clickAt(page, x, y) {
  const r = await pageRect(page);
  const cx = r.x + (x + 0.5) * r.w / 640, cy = r.y + (y + 0.5) * r.h / 350;
  const { Input } = page.client;
  await Input.dispatchMouseEvent({ type: 'mouseMoved', x: cx, y: cy });
  await Input.dispatchMouseEvent({ type: 'mousePressed', x: cx, y: cy, button: 'left', buttons: 1, clickCount: 1 });
  await Input.dispatchMouseEvent({ type: 'mouseReleased', x: cx, y: cy, button: 'left', buttons: 0, clickCount: 1 });
}

// One key press through the DevTools key events (a character, Enter, Escape).
async function press(page, key) {
  const { Input } = page.client;
  const named = { Enter: { code: 'Enter', keyCode: 13, text: '\r' },
                  Escape: { code: 'Escape', keyCode: 27, text: '' },
                  F2: { code: 'F2', keyCode: 113, text: '' },
                  F3: { code: 'F3', keyCode: 114, text: '' },
                  F9: { code: 'F9', keyCode: 120, text: '' },
                  ' ': { code: 'Space', keyCode: 32, text: ' ' } };
  const k = named[key] || { code: /[0-9]/.test(key) ? `Digit${key}` : `Key${key.toUpperCase()}`,
                            keyCode: key.toUpperCase().charCodeAt(0), text: key };
  await Input.dispatchKeyEvent({ type: 'keyDown', key, code: k.code, windowsVirtualKeyCode: k.keyCode,
                                 nativeVirtualKeyCode: k.keyCode, text: k.text, unmodifiedText: k.text });
  await Input.dispatchKeyEvent({ type: 'keyUp', key, code: k.code, windowsVirtualKeyCode: k.keyCode,
                                 nativeVirtualKeyCode: k.keyCode });
}

// A tap on page pixel (x, y) through the DevTools touch events.
async function tapAt(page, x, y) {
  const r = await pageRect(page);
  const point = { x: r.x + (x + 0.5) * r.w / 640, y: r.y + (y + 0.5) * r.h / 350 };
  const { Input } = page.client;
  await Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: [point] });
  await Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
}

async function waitForTrace(page, prefix, after, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const lines = page.traceLines();
    for (let i = after; i < lines.length; ++i) if (lines[i].startsWith(prefix)) return i;
    if (Date.now() > end) throw new Error(`no trace line "${prefix}..." within ${ms} ms; the trace: ${lines.join(' | ')}`);
    await new Promise(r => setTimeout(r, 20));
  }
}

async function realInput(page, origin) {
  page.console.length = 0;
  await page.navigate(`${origin}/index.html?program=vntplay&clock=${kClock}`);
  const start = await waitForTrace(page, 'balance 100', 0);
  await settle(page);
  // The pointer pick puts the pointer at its start and shows it.
  assertArrowAt(await canvasPixels(page), 400, 150, 'the first pick');
  await clickAt(page, 150, 44);   // the spot of bet 1
  await settle(page);
  await press(page, 'Y');         // a stake other than 1
  await settle(page);
  for (const key of ['1', '0', 'Enter']) await press(page, key);
  const bet = await waitForTrace(page, 'bet 1 10', start);
  await settle(page);
  // The next pick puts it where the last bet was placed.
  assertArrowAt(await canvasPixels(page), 150, 44, 'the pick after the bet');
  await clickAt(page, 582, 150);  // the spin box
  const outcomeAt = await waitForTrace(page, 'outcome ', bet, 30000);
  await settle(page);
  await press(page, 'Y');         // another game: the panel shows the balance
  const balanceAt = await waitForTrace(page, 'balance ', outcomeAt);
  // A tap is a left click: a second bet on the spot of bet 2, stake 1.
  await settle(page);
  // The new game's pick puts the pointer at its start again, away from the
  // spin box where the browser's pointer stays: the warp holds until the
  // browser's pointer moves.
  assertArrowAt(await canvasPixels(page), 400, 150, 'the pick of the next game');
  await tapAt(page, 227, 44);
  await settle(page);
  await press(page, 'N');         // a stake of 1
  await waitForTrace(page, 'bet 2 1', balanceAt);
  const lines = page.traceLines();
  const outcome = Number(lines[outcomeAt].split(' ')[1]);
  const balance = Number(lines[balanceAt].split(' ')[1]);
  assert(outcome >= 0 && outcome <= 41, `outcome ${outcome} is outside 0..41`);
  if (outcome === 1) assert(balance > 90, `bet 1 won but the balance is ${balance}`);
  else assert(balance === 90, `bet 1 lost (outcome ${outcome}) but the balance is ${balance}, not 90`);
  assert(page.errors().length === 0, `console errors: ${page.errors().map(e => e.text).join('; ')}`);
  console.log(`  bet 1 10, outcome ${outcome}, balance ${balance}; a tap placed bet 2 1`);
}

// The Record switch: a game played with DevTools input in a page with
// record=1, the tour from its menu included, is offered as a script when it
// ends, and that script replays natively to the same trace lines; the
// screenshot key's page taken in it is taken again to the same pixels.
async function recordedInThePage(page, origin) {
  page.console.length = 0;
  await page.navigate(`${origin}/index.html?program=vntplay&record=1`);
  const start = await waitForTrace(page, 'balance 100', 0);
  await settle(page);
  await clickAt(page, 150, 44);   // the spot of bet 1
  await settle(page);
  await press(page, 'Y');
  await settle(page);
  for (const key of ['7', 'Enter']) await press(page, key);
  const bet = await waitForTrace(page, 'bet 1 7', start);
  await settle(page);
  // The tour from the menu, which runs as a child program and hands the
  // recording back to the game.
  await clickAt(page, 50, 25);    // the menu box
  await settle(page);
  await press(page, 'G');
  await press(page, 'Enter');
  const tour = await waitForTrace(page, 'start vnttour', bet);
  await settle(page);
  for (let i = 0; i < 8; ++i) {
    await press(page, ' ');
    await settle(page);
  }
  const back = await waitForTrace(page, 'end vnttour 0', tour);
  await settle(page);
  await clickAt(page, 582, 150);  // the spin box
  await waitForTrace(page, 'outcome ', back, 30000);
  await settle(page);
  await press(page, 'N');         // no further game
  await settle(page);
  // The screenshot key at the exit question: the page as a PNG, taken
  // again by the replay under the same name.
  const { Input } = page.client;
  for (const type of ['keyDown', 'keyUp'])
    await Input.dispatchKeyEvent({ type, key: 'F12', code: 'F12', windowsVirtualKeyCode: 123,
                                   nativeVirtualKeyCode: 123, modifiers: 2 });
  await page.waitFor("window.vantorel.screenshots && window.vantorel.screenshots['vantorel-0001-shown']",
                     5000, 'the screenshot');
  const screenshot = readPng(Buffer.from(await page.evaluate("window.vantorel.screenshots['vantorel-0001']"), 'base64'));
  const shownShot = readPng(Buffer.from(await page.evaluate("window.vantorel.screenshots['vantorel-0001-shown']"), 'base64'));
  assert(shownShot.width === 640 && shownShot.height === 480, `the shown picture is ${shownShot.width} x ${shownShot.height}`);
  await press(page, 'Y');         // leave
  await page.waitFor('window.vantorel.status !== undefined', 60000, 'the end of the recorded game');
  const recording = await page.evaluate('window.vantorel.recording');
  assert(typeof recording === 'string' && recording.startsWith('# Vantorel: vntplay'),
         `no recording offered: ${recording}`);
  assert(await page.evaluate("!document.getElementById('recording').hidden"), 'no download link');
  const played = page.traceLines();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vantorel-recorded-'));
  try {
    const file = path.join(folder, 'recording.txt');
    fs.writeFileSync(file, recording);
    // The clock and the mouse come from the recording, not from these.
    const native = runNative(nativeBuild, 'vntplay', file, { clock: '01:02:03.04', mouse: false });
    assert(native.status === 0, `the native replay ended with ${native.status}: ${native.stderr}`);
    const difference = firstDifference(native.trace, played);
    assert(difference === null, `the replay's trace differs at ${difference}`);
    assert(native.shots['vantorel-0001'], 'the replay took no screenshot');
    comparePixels('the screenshot', readPng(native.shots['vantorel-0001']), screenshot);
    console.log(`  ${played.length} trace lines alike; the recording starts: ` +
                recording.split('\n').slice(3, 7).join(' | '));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function pageLoads(page, origin) {
  // The launcher's page as a player opens it.
  page.console.length = 0;
  await page.navigate(`${origin}/`);
  await page.waitFor('window.vntFrames > 0', 5000, 'the first frame on the canvas');
  await new Promise(r => setTimeout(r, 1500));
  assert(page.errors().length === 0, `console errors: ${page.errors().map(e => e.text).join('; ')}`);
  // The game's page without a mouse: the canvas shows the native table.
  const native = runNative(nativeBuild, 'vntplay', path.join(scripts, 'keyboard.txt'), { clock: kClock, mouse: false });
  const table = readPng(native.shots.table);
  page.console.length = 0;
  const t0 = Date.now();
  await page.navigate(`${origin}/index.html?program=vntplay&mouse=0&clock=${kClock}`);
  await waitForTrace(page, 'balance 100', 0, 5000);
  await settle(page, 300, 5000);
  comparePixels('the canvas at the table', table, await canvasPixels(page));
  assert(page.errors().length === 0, `console errors: ${page.errors().map(e => e.text).join('; ')}`);
  console.log(`  no console errors; the table on the canvas after ${Date.now() - t0} ms`);
}

// A picture file with a bad header, packed in the module's data: the page
// gives the native report, on the console and on the page, and status 2.
async function badData(page, origin, server) {
  const site = server.site;
  const metadata = fs.readFileSync(path.join(site, 'vantorel.js'), 'utf8');
  const found = /"filename":"\/vntm\.bax","start":(\d+),"end":(\d+)/.exec(metadata);
  assert(found, 'the module does not list vntm.bax among its packed files');
  const data = Buffer.from(fs.readFileSync(path.join(site, 'vantorel.data')));
  data.fill('X'.charCodeAt(0), Number(found[1]), Number(found[1]) + 8);
  server.extra['/vantorel.data'] = data;

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vantorel-bad-data-'));
  let native;
  try {
    for (const name of fs.readdirSync(nativeBuild))
      if (/\.(VEC|bax|BAX|ttl)$/.test(name)) fs.copyFileSync(path.join(nativeBuild, name), path.join(dir, name));
    const picture = fs.readFileSync(path.join(dir, 'vntm.bax'));
    picture.fill('X'.charCodeAt(0), 0, 8);
    fs.writeFileSync(path.join(dir, 'vntm.bax'), picture);
    native = runNative(nativeBuild, 'vntplay', '', { clock: kClock, mouse: false, cwd: dir });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  try {
    assert(native.status === 2, `natively the bad picture gives status ${native.status}, not 2`);
    page.console.length = 0;
    await page.navigate(`${origin}/index.html?program=vntplay&mouse=0&clock=${kClock}`);
    await page.waitFor('window.vantorel && window.vantorel.status !== undefined', 10000, 'the end');
    assert(await page.evaluate('window.vantorel.status') === 2, 'the page does not end with status 2');
    const nativeErrors = native.stderr.split('\n').filter(l => l);
    const webErrors = page.errors().map(e => e.text);
    const difference = firstDifference(nativeErrors, webErrors);
    assert(difference === null, `the reports differ at ${difference}`);
    const shown = await page.evaluate("document.getElementById('messages').textContent");
    for (const line of nativeErrors) assert(shown.includes(line), `the page does not show "${line}"`);
    console.log(`  ${nativeErrors.join(' / ')}`);
  } finally {
    delete server.extra['/vantorel.data'];
  }
}

// The chain on the web host, played from the keyboard: the launcher starts
// the game, the game's menu starts the tour, the tour ends back at the
// table, and leaving the game ends the launcher with the game's closing
// notice still on the canvas. The canvas shows exactly the screens the
// native run shows. (The launcher's titles and the tour's pages take their
// real time, about 90 s; this test has a page of its own beside the others.)
async function chainInThePage(page, origin) {
  const native = runNative(nativeBuild, 'vntstart', path.join(scripts, 'chain_keys.txt'), { clock: kClock, mouse: false });
  assert(native.status === 0, `the native chain ended with ${native.status}: ${native.stderr}`);
  const shot = name => readPng(native.shots[name]);
  page.console.length = 0;
  await page.navigate(`${origin}/index.html?mouse=0&clock=${kClock}`);
  const game = await waitForTrace(page, 'start vntplay', 0, 90000);
  await waitForTrace(page, 'balance 100', game);
  await settle(page);
  comparePixels('the table', shot('table'), await canvasPixels(page));
  await press(page, 'm');
  await settle(page);
  await press(page, 'G');
  await press(page, 'Enter');
  const tour = await waitForTrace(page, 'start vnttour', game);
  await settle(page);
  comparePixels('the tour\'s first page', shot('tour'), await canvasPixels(page));
  for (let i = 0; i < 8; ++i) {
    await press(page, ' ');
    await settle(page);
  }
  const tourEnd = await waitForTrace(page, 'end vnttour 0', tour);
  await waitForTrace(page, 'balance 100', tourEnd);
  await settle(page);
  comparePixels('the table after the tour', shot('back'), await canvasPixels(page));
  await press(page, 'Escape');
  await settle(page);
  await press(page, 'Y');
  await waitForTrace(page, 'end vntstart 0', tourEnd, 30000);
  await page.waitFor('window.vantorel.status === 0', 5000, 'status 0');
  // The game's closing notice came back to the launcher: its lines in light
  // green stay on the canvas.
  const last = await canvasPixels(page);
  let green = 0;
  for (let y = 42; y <= 55; ++y)
    for (let x = 152; x <= 400; ++x) {
      const i = (y * 640 + x) * 3;
      if (last.rgb[i] === 0x55 && last.rgb[i + 1] === 0xFF && last.rgb[i + 2] === 0x55) ++green;
    }
  assert(green > 20, `the closing notice is not on the canvas at the end (${green} light green pixels)`);
  await page.waitFor("!document.getElementById('again').hidden", 1000, 'the offer to play again');
  const difference = firstDifference(native.trace, page.traceLines());
  assert(difference === null, `the traces differ at ${difference}`);
  assert(page.errors().length === 0, `console errors: ${page.errors().map(e => e.text).join('; ')}`);
  console.log(`  ${native.trace.length} trace lines as natively; the table, the tour, the table again ` +
              'alike; the closing notice stays');
}

// What the live region holds, in order.
function spokenInPage(page) {
  return page.evaluate("Array.from(document.getElementById('spoken').children).map(p => p.textContent)");
}

// Waits until the live region's last utterance is `text`.
async function waitForSpoken(page, text, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const spoken = await spokenInPage(page);
    if (spoken.length && spoken[spoken.length - 1] === text) return spoken;
    if (Date.now() > end) throw new Error(`the page did not say "${text}"; it said: ${spoken.join(' | ')}`);
    await new Promise(r => setTimeout(r, 20));
  }
}

async function speechInThePage(page, origin) {
  // A headless script: the live region holds the native speech log's lines.
  const native = runNative(nativeBuild, 'vntplay', path.join(scripts, 'speech.txt'),
                           { clock: kClock, mouse: false, speech: true });
  assert(native.status === 0, `the native run ended with ${native.status}: ${native.stderr}`);
  assert(native.spoken.length > 10, `the native speech log has ${native.spoken.length} lines`);
  const web = await runInPage(page, origin, 'vntplay', 'speech.txt', false);
  assert(web.status === 0, `the page's run ended with ${web.status}`);
  // The same words as the native run, the closing notice's pointer to the
  // README included: a headless script shows what the native host shows.
  const difference = firstDifference(native.spoken, await spokenInPage(page));
  assert(difference === null, `the live region differs from the speech log at ${difference}`);
  assert(firstDifference(native.trace, web.trace) === null, 'the traces differ with speech');

  // The accessibility tree: a polite live region, and the switch as a
  // toggle button that is off.
  const { Accessibility } = page.client;
  await Accessibility.enable();
  const { nodes } = await Accessibility.getFullAXTree();
  const property = (node, name) => {
    const p = (node.properties || []).find(q => q.name === name);
    return p ? p.value.value : undefined;
  };
  const region = nodes.find(n => n.role && n.role.value === 'log');
  assert(region, 'no node of role log in the accessibility tree');
  assert(property(region, 'live') === 'polite', `the log's live is ${property(region, 'live')}`);
  assert(region.name && region.name.value === 'What the game says', 'the live region is not named');
  const toggle = nodes.find(n => n.name && n.name.value === 'Speech off');
  assert(toggle && toggle.role.value === 'button', 'no speech switch among the buttons');
  assert(property(toggle, 'pressed') === 'false', `the switch's pressed is ${property(toggle, 'pressed')}`);
  assert(property(toggle, 'focusable') === true, 'the speech switch cannot take the focus');

  // A keyboard game in the page, played with real keys: each key's words.
  page.console.length = 0;
  await page.navigate(`${origin}/index.html?program=vntplay&mouse=0&clock=${kClock}`);
  await waitForSpoken(page, 'Keys: b to bet, m for the menu, c to buy chips, Esc to leave.');
  const steps = [['b', 'Bet number?'], ['4', '4'], ['4', '4'], ['Enter', 'Bet 44, 21 to 40. Chips?'],
                 ['9', '9'], ['Enter', 'Bet 44, 21 to 40, 9 chips. Balance 91 chips. Bet number?'],
                 ['F3', 'Balance 91 chips.'],
                 ['F2', 'Bet 44, 21 to 40, 9 chips. Balance 91 chips. Bet number?'],
                 ['s', 'Play again, yes or no?']];
  for (const [key, words] of steps) {
    await press(page, key);
    await waitForSpoken(page, words, 30000);
  }
  const heard = await spokenInPage(page);
  const lines = page.traceLines();
  const outcome = lines.find(l => l.startsWith('outcome ')).split(' ')[1];
  const result = heard[heard.length - 2];
  const number = outcome === '41' ? '00' : outcome;
  assert(result.startsWith(number + (outcome === '0' || outcome === '41' ? '.' : ', ')),
         `the result "${result}" does not say the outcome ${outcome}`);
  assert(heard[heard.length - 3] === 'Spinning.', `before the result: ${heard[heard.length - 3]}`);
  const balance = lines.filter(l => l.startsWith('balance ')).pop().split(' ')[1];
  assert(result.endsWith(`Balance ${balance} chips.`), `the result "${result}" ends with another balance than ${balance}`);
  // F2 and F3 were the page's, not the game's: one bet, as placed.
  assert(lines.filter(l => l.startsWith('bet ')).join() === 'bet 44 9', `bets: ${lines.filter(l => l.startsWith('bet '))}`);

  // The switch: F9 and a click turn the voice on and off; the game does not
  // see them.
  const pressed = () => page.evaluate("document.getElementById('speech').getAttribute('aria-pressed')");
  await press(page, 'F9');
  assert(await pressed() === 'true', 'F9 did not turn speech on');
  await page.evaluate("document.getElementById('speech').click()");
  assert(await pressed() === 'false', 'a click did not turn speech off');
  assert(page.errors().length === 0, `console errors: ${page.errors().map(e => e.text).join('; ')}`);
  console.log(`  ${native.spoken.length} utterances as natively; outcome ${outcome} heard; a live region, a switch`);
}

const kTests = [
  ['same script, same pixels', sameScriptSamePixels],
  ['real input', realInput],
  ['recorded in the page', recordedInThePage],
  ['the chain in the page', chainInThePage],
  ['the page loads', pageLoads],
  ['bad data', badData],
  ['speech', speechInThePage],
];
// The page on every device (device_tests.js): a page of their own, as they
// change the page's size, its pixel ratio and touch.
const kDeviceTests = require('./device_tests')({
  assert, site, kClock, settle, waitForTrace, canvasPixels, assertArrowAt, pageRect, press, clickAt,
});
// The picture in device pixels and the page's settings (picture_tests.js):
// a page of their own too.
const kPictureTests = require('./picture_tests')({
  assert, site, nativeBuild, scripts, kClock, settle, waitForTrace, canvasPixels, press,
});

async function main() {
  const extra = {};
  for (const c of kSameScripts) extra[`/scripts/${c.script}`] = path.join(scripts, c.script);
  extra['/scripts/speech.txt'] = path.join(scripts, 'speech.txt');
  const server = await serve(site, extra);
  server.extra = extra;
  server.site = site;
  let failed = 0;
  try {
    await withBrowser(async browser => {
      // The chain runs in a page of its own beside the other tests.
      const run = async (page, [name, test]) => {
        try {
          await test(page, server.origin, server);
          console.log(`PASS ${name}`);
        } catch (error) {
          ++failed;
          console.log(`FAIL ${name}: ${error.message}`);
        }
      };
      const chosen = kTests.filter(([name]) => !only || name.includes(only));
      const alone = chosen.filter(([name]) => name === 'the chain in the page');
      const rest = chosen.filter(([name]) => name !== 'the chain in the page');
      const devices = kDeviceTests.filter(([name]) => !only || name.includes(only));
      const pictures = kPictureTests.filter(([name]) => !only || name.includes(only));
      const pages = [];
      try {
        const lanes = [];
        for (const tests of [alone, rest, devices, pictures]) {
          if (!tests.length) continue;
          const target = await CDP.New({ port: browser.port, host: '127.0.0.1' });
          const page = await openPage(browser, target.id);
          pages.push(page);
          await page.client.Page.addScriptToEvaluateOnNewDocument({ source: kFrameHook });
          lanes.push((async () => { for (const test of tests) await run(page, test); })());
        }
        await Promise.all(lanes);
      } finally {
        for (const page of pages) await page.close();
      }
    });
  } finally {
    await server.close();
  }
  if (failed) {
    console.log(`${failed} web test(s) failed`);
    process.exit(1);
  }
}

main().catch(error => {
  console.error(`web tests: ${error.stack || error.message}`);
  process.exit(1);
});
