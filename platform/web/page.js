// The page's side of Vantorel: the URL parameters, the trace on the console,
// the shots and the exit status for tests (window.vantorel), the module's
// files fetched and checked before it starts, the on-screen keys of a touch
// screen, the browser's own keys left to the browser, the pointer mapped to
// the page, full screen, the sound after the first gesture, the settings
// kept in localStorage, the offline copy, the offer to play again, speech,
// and the picture drawn in device pixels by the window host's scaling rule.
//
// URL parameters: program=vntstart|vntplay|vnttour, host=headless,
// script=URL (same origin), clock=HH:MM:SS.hh, mouse=0, record=1,
// scaling=sharp|integer|scanlines, intro=0|1.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const program = params.get('program') || 'vntstart';
  const headless = params.get('host') === 'headless';
  const scriptUrl = params.get('script');
  const canvas = document.getElementById('canvas');
  const messages = document.getElementById('messages');
  const again = document.getElementById('again');
  const end = document.getElementById('end');
  const keys = document.getElementById('keys');
  const bar = document.getElementById('bar');
  const kPrograms = ['vntstart', 'vntplay', 'vnttour'];
  // What the program waits for, as the host tells it (platform/awaited.h).
  const kAwaited = ['nothing', 'any', 'yesno', 'number', 'commands', 'menu', 'choice', 'pointer'];
  // prompting: the program waits for input that only a key or a button can
  // end (as the headless script's `idle` means it); awaiting: what it waits
  // for (one of kAwaited), which chooses the on-screen keys.
  const vantorel = (window.vantorel = {
    shots: {}, status: undefined, prompting: false, awaiting: 'nothing',
    get audio() { return audio ? audio.state : 'none'; },
  });
  // record=1 (the Record switch): the game is written as a headless script,
  // offered for download when the chain ends (window.vantorel.recording).
  const recording = params.get('record') === '1';
  const recordingPath = '/recording.txt';

  function offerRecording(FS) {
    let text = '';
    try { text = FS.readFile(recordingPath, { encoding: 'utf8' }); } catch (e) { return; }
    vantorel.recording = text;
    const link = document.getElementById('recording');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.hidden = false;
  }

  // ---------------------------------------------------------------------
  // Messages: every report goes to the console and onto the page.

  function showMessage(text) {
    messages.hidden = false;
    messages.textContent += text + '\n';
  }

  // A failure of the page itself, in the page's words: nothing starts.
  let failed = false;
  function fail(text) {
    if (failed) return;
    failed = true;
    console.error(text);
    showMessage(text);
  }

  // The program's reports keep their native words on the console; the page
  // speaks of the URL parameters the player gave.
  function pageWording(text) {
    if (text.includes('VANTOREL_CLOCK'))
      return `${text}\n(the URL parameter clock=${params.get('clock')} is not a time: write it as ` +
             'clock=HH:MM:SS.hh, for example clock=12:00:00.00, or leave it out)';
    if (scriptUrl && text.includes('/scripts/') && text.includes('cannot open'))
      return `${text}\n(the URL parameter script=${scriptUrl} names no file of this site that could be fetched)`;
    return text;
  }

  // ---------------------------------------------------------------------
  // Settings kept in localStorage: the sound, whether the on-screen keys
  // show (auto, on, off), the picture's scaling (sharp, integer, scanlines)
  // and the launcher's intro (true: played). The URL parameters scaling=
  // and intro= win for one load and are not kept.

  const kScalings = ['sharp', 'integer', 'scanlines'];
  const settings = { sound: true, keys: 'auto', scaling: 'sharp', intro: true };
  try {
    Object.assign(settings, JSON.parse(localStorage.getItem('vantorel.settings') || '{}'));
  } catch (e) { /* no storage, or not ours: the defaults */ }
  if (!kScalings.includes(settings.scaling)) settings.scaling = 'sharp';
  if (typeof settings.intro !== 'boolean') settings.intro = true;
  function saveSettings() {
    try { localStorage.setItem('vantorel.settings', JSON.stringify(settings)); } catch (e) { /* none */ }
  }
  // A bad value of scaling= or intro= is named before anything starts.
  let parameterFault = '';
  let scaling = settings.scaling;
  if (params.has('scaling')) {
    scaling = params.get('scaling');
    if (!kScalings.includes(scaling))
      parameterFault = `The URL parameter scaling=${scaling} names no scaling: use scaling=sharp (the default), ` +
                       'scaling=integer or scaling=scanlines, or leave it out.';
  }
  let intro = settings.intro;
  if (params.has('intro')) {
    intro = params.get('intro') === '1';
    if (!['0', '1'].includes(params.get('intro')))
      parameterFault = parameterFault || `The URL parameter intro=${params.get('intro')} is neither 0 nor 1: ` +
                       'write intro=0 to go straight to the game, or leave it out.';
  }

  // ---------------------------------------------------------------------
  // The picture. The host draws the rows that changed on the page's own
  // canvas of 640 x 350 (window.vantorel.pageCanvas, which the frame hook
  // is given); the page draws those rows again on the canvas it shows,
  // whose backing store is the picture's box in device pixels (its CSS
  // size times devicePixelRatio, so that nothing is scaled by CSS), by the
  // window host's rule for the scaling chosen (the module's
  // vnt_web_picture, platform/web/picture.cpp):
  //   integer: each page pixel a whole block of k x m device pixels;
  //   sharp: the page blown up by whole factors without smoothing, then
  //     brought down to the box with linear filtering;
  //   scanlines: sharp across; down, each page row on its own device rows
  //     (vnt_web_scanline_row), the last of them a gap at half brightness;
  //     sharp where a line would be under 3 device pixels.
  // Only the band of the rows that changed is drawn again; a new size, a
  // new pixel ratio (zoom, another screen) or a new scaling draws it all.

  const pageCanvas = document.createElement('canvas');
  pageCanvas.width = 640;
  pageCanvas.height = 350;
  vantorel.pageCanvas = pageCanvas;
  vantorel.scalings = kScalings;
  Object.defineProperty(vantorel, 'scaling', { get: () => scaling, enumerable: true });
  const screenBox = document.getElementById('screen');
  // Opaque, and desynchronized: the browser passes each changed frame on
  // without a copy of the whole canvas, which here costs about a quarter
  // less per frame of a canvas this large (tests/web/measure.js).
  const shown = canvas.getContext('2d', { alpha: false, desynchronized: true });
  let picture = null;  // how the page lies on the canvas, once the module can tell

  function scratch(width, height) {
    const c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    return { canvas: c, context: c.getContext('2d', { alpha: false }) };
  }

  // The module's arithmetic answers once its runtime is up (its functions
  // are there before, but not yet the module behind them).
  let runtimeReady = false;
  function layOut() {
    if (!runtimeReady) return;
    const ask = Module._vnt_web_picture;
    const ratio = window.devicePixelRatio || 1;
    watchRatio(ratio);
    // The room beside the keys, in device pixels from the window's corner.
    const room = screenBox.getBoundingClientRect();
    const left = Math.round(room.left * ratio), top = Math.round(room.top * ratio);
    const width = Math.max(1, Math.round(room.right * ratio) - left);
    const height = Math.max(1, Math.round(room.bottom * ratio) - top);
    const mode = kScalings.indexOf(scaling);
    if (picture && picture.ratio === ratio && picture.mode === mode && picture.room === `${left},${top},${width},${height}`)
      return;
    const [x, y, w, h, fx, fy, kind] = [0, 1, 2, 3, 4, 5, 6].map(what => ask(width, height, mode, what));
    const p = { ratio, mode, room: `${left},${top},${width},${height}`, x, y, w, h, fx, fy, lines: kind === 2 };
    p.direct = w === 640 * fx && h === 350 * fy;  // whole blocks: one step
    if (p.lines) {
      p.across = p.direct || w === 640 * fx ? null : scratch(640 * fx, 350);
      p.rows = p.across ? scratch(w, 350) : scratch(640 * fx, 350);
      p.start = new Int32Array(351);
      for (let i = h - 1; i >= 0; --i) p.start[Module._vnt_web_scanline_row(i, h)] = i;
      p.start[350] = h;
    } else if (!p.direct) {
      p.whole = scratch(640 * fx, 350 * fy);
    }
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    const style = canvas.style;
    style.position = 'absolute';
    style.left = `${(left + x) / ratio - room.left}px`;
    style.top = `${(top + y) / ratio - room.top}px`;
    style.width = `${w / ratio}px`;
    style.height = `${h / ratio}px`;
    picture = p;
    vantorel.picture = { x: left + x, y: top + y, width: w, height: h, ratio, k: fx, m: fy, lines: p.lines };
    drawRows(0, 350);
    placeBar();
  }

  // A move to a screen of another pixel ratio (or a zoom) ends the match of
  // the ratio the picture was laid out for.
  let ratioWatch = null;
  function watchRatio(ratio) {
    if (!window.matchMedia || (ratioWatch && ratioWatch.ratio === ratio)) return;
    if (ratioWatch) ratioWatch.query.removeEventListener('change', ratioWatch.changed);
    const query = window.matchMedia(`(resolution: ${ratio}dppx)`);
    const changed = () => layOut();
    if (query.addEventListener) query.addEventListener('change', changed);
    ratioWatch = { ratio, query, changed };
  }
  if (window.ResizeObserver) new ResizeObserver(() => layOut()).observe(screenBox);
  window.addEventListener('resize', () => layOut());

  // Draws page rows [first, last) from the page's canvas on the shown one.
  function drawRows(first, last) {
    const p = picture;
    if (!p || last <= first) return;
    const n = last - first;
    if (p.direct && !p.lines) {
      shown.imageSmoothingEnabled = false;
      shown.drawImage(pageCanvas, 0, first, 640, n, 0, first * p.fy, p.w, n * p.fy);
      return;
    }
    if (p.lines) {
      // Across: whole columns, then brought down to the width; the rows
      // stay the page's.
      const tw = 640 * p.fx;
      p.rows.context.imageSmoothingEnabled = false;
      const across = p.across || p.rows;
      across.context.imageSmoothingEnabled = false;
      across.context.drawImage(pageCanvas, 0, first, 640, n, 0, first, tw, n);
      if (p.across) {
        p.rows.context.imageSmoothingEnabled = true;
        p.rows.context.imageSmoothingQuality = 'low';
        p.rows.context.drawImage(p.across.canvas, 0, first, tw, n, 0, first, p.w, n);
      }
      // Down: each page row on its device rows, the last a darker gap.
      shown.imageSmoothingEnabled = false;
      for (let r = first; r < last; ++r)
        shown.drawImage(p.rows.canvas, 0, r, p.w, 1, 0, p.start[r], p.w, p.start[r + 1] - p.start[r]);
      shown.fillStyle = 'rgba(0, 0, 0, 0.5)';
      shown.beginPath();
      for (let r = first; r < last; ++r) shown.rect(0, p.start[r + 1] - 1, p.w, 1);
      shown.fill();
      return;
    }
    // Sharp: whole factors, then linear filtering down to the box: the
    // device rows that rows [first, last) reach, one more either side,
    // from the rows of the whole multiple that map onto them exactly (each
    // device row filtered from the same place as in a draw of the whole).
    const tw = 640 * p.fx, th = 350 * p.fy, down = p.h / th;
    const whole = p.whole.context;
    whole.imageSmoothingEnabled = false;
    whole.drawImage(pageCanvas, 0, first, 640, n, 0, first * p.fy, tw, n * p.fy);
    const d0 = Math.max(0, Math.floor(first * p.fy * down) - 1);
    const d1 = Math.min(p.h, Math.ceil(last * p.fy * down) + 1);
    shown.imageSmoothingEnabled = true;
    shown.imageSmoothingQuality = 'low';
    // In draws of at most kFilteredRows rows: the browser's filtering
    // strays from the place of each row in a taller draw (by a quarter of
    // a row a thousand rows down), and a band would not be drawn as the
    // whole is.
    for (let a = d0; a < d1; a += kFilteredRows) {
      const b = Math.min(d1, a + kFilteredRows);
      shown.drawImage(p.whole.canvas, 0, a / down, tw, (b - a) / down, 0, a, p.w, b - a);
    }
  }
  const kFilteredRows = 64;

  function setScaling(mode) {
    scaling = mode;
    settings.scaling = mode;
    saveSettings();
    layOut();
  }

  // ---------------------------------------------------------------------
  // Trace lines arrive as bytes on a device of the module's file system;
  // each whole line goes to the console as "trace: LINE".

  let inGame = false;  // the game runs: its chips and bets would be lost by a reload
  function traced(line) {
    console.log('trace: ' + line);
    if (line.startsWith('balance ') || line.startsWith('bet ')) inGame = true;
    else if (line.startsWith('end vntplay')) inGame = false;
  }

  function makeTraceDevice(FS) {
    const device = FS.makedev(64, 0);
    const decoder = new TextDecoder();
    let line = [];
    FS.registerDevice(device, {
      open() {},
      close() {},
      read() { return 0; },
      llseek() { return 0; },  // trace() opens it for appending
      write(stream, buffer, offset, length) {
        for (let i = 0; i < length; ++i) {
          const c = buffer[offset + i];
          if (c === 10) {
            traced(decoder.decode(new Uint8Array(line)));
            line = [];
          } else {
            line.push(c);
          }
        }
        return length;
      },
    });
    FS.mkdev('/dev/vantorel-trace', device);
  }

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function collectShots(FS) {
    let names = [];
    try { names = FS.readdir('/shots'); } catch (e) { return; }
    for (const name of names) {
      if (!name.endsWith('.png')) continue;
      vantorel.shots[name.slice(0, -4)] = base64(FS.readFile('/shots/' + name));
    }
  }

  // Speech: every utterance of the game goes into the live region #spoken,
  // which the player's own screen reader reads; while the speech switch is
  // on (the button, or F9; remembered), the browser's voice says it too. An
  // utterance that cuts (the player pressed a key since the one before)
  // stops the voice first. F2 and F3 (say again, the balance) are the
  // host's (platform/speech.h).
  const spoken = document.getElementById('spoken');
  const speechSwitch = document.getElementById('speech');
  const kSpokenKept = 500;
  let voiceOn = false;
  try { voiceOn = localStorage.getItem('vantorel.speech') === '1'; } catch (e) {}
  function showSwitch() {
    speechSwitch.setAttribute('aria-pressed', voiceOn ? 'true' : 'false');
    speechSwitch.textContent = voiceOn ? 'Speech on' : 'Speech off';
  }
  function setVoice(on) {
    voiceOn = on;
    try { localStorage.setItem('vantorel.speech', on ? '1' : '0'); } catch (e) {}
    if (!on && window.speechSynthesis) speechSynthesis.cancel();
    showSwitch();
  }
  function utter(text, cut) {
    const line = document.createElement('p');
    line.textContent = text;
    spoken.appendChild(line);
    while (spoken.childElementCount > kSpokenKept) spoken.firstElementChild.remove();
    if (!voiceOn || !window.speechSynthesis || !window.SpeechSynthesisUtterance) return;
    if (cut) speechSynthesis.cancel();
    speechSynthesis.speak(new SpeechSynthesisUtterance(text));
  }
  showSwitch();
  speechSwitch.addEventListener('click', () => setVoice(!voiceOn));
  // F9 switches speech; on the page's own buttons Enter, Space and Tab are
  // theirs, not the game's.
  window.addEventListener('keydown', event => {
    if (event.key === 'F9') {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (!event.repeat) setVoice(!voiceOn);
      return;
    }
    const onButton = document.activeElement && document.activeElement.tagName === 'BUTTON';
    if (onButton && (event.key === 'Enter' || event.key === ' ' || event.key === 'Tab'))
      event.stopImmediatePropagation();
  }, true);

  // The headless host's utterances arrive as lines on a device, as the
  // trace does.
  function makeSpeechDevice(FS) {
    const device = FS.makedev(64, 1);
    let line = [];
    FS.registerDevice(device, {
      open() {},
      close() {},
      read() { return 0; },
      llseek() { return 0; },
      write(stream, buffer, offset, length) {
        for (let i = 0; i < length; ++i) {
          const c = buffer[offset + i];
          if (c === 10) {
            utter(String.fromCharCode.apply(null, line), false);
            line = [];
          } else {
            line.push(c);
          }
        }
        return length;
      },
    });
    FS.mkdev('/dev/vantorel-speech', device);
  }

  function prepare() {
    const FS = Module.FS, ENV = Module.ENV;
    makeTraceDevice(FS);
    ENV.VANTOREL_TRACE = '/dev/vantorel-trace';
    makeSpeechDevice(FS);
    if (params.has('clock')) ENV.VANTOREL_CLOCK = params.get('clock');
    if (params.get('mouse') === '0') ENV.VANTOREL_MOUSE = '0';
    if (!headless) return;
    ENV.VANTOREL_HOST = 'headless';
    ENV.VANTOREL_SPEECH_LOG = '/dev/vantorel-speech';
    FS.mkdir('/shots');
    ENV.VANTOREL_SHOTS = '/shots';
    if (!scriptUrl) return;
    // The script lies in /scripts under its own name; when it cannot be
    // fetched it is not there, and the program reports it as natively.
    FS.mkdir('/scripts');
    const url = new URL(scriptUrl, location.href);
    const name = url.pathname.split('/').pop() || 'script';
    ENV.VANTOREL_SCRIPT = '/scripts/' + name;
    if (url.origin !== location.origin) return;
    Module.addRunDependency('script');
    fetch(url)
      .then(response => (response.ok ? response.text() : null))
      .then(text => { if (text !== null) FS.writeFile('/scripts/' + name, text); })
      .catch(() => {})
      .finally(() => Module.removeRunDependency('script'));
  }

  // The launcher without its intro, as vntstart --no-intro.
  const programArguments = [program];
  if (program === 'vntstart' && !intro) programArguments.push('--no-intro');
  if (recording) programArguments.push('--record', recordingPath);

  let framesDrawn = 0;
  window.Module = {
    canvas: canvas,
    pageCanvas: pageCanvas,
    arguments: programArguments,
    preRun: [prepare],
    onRuntimeInitialized: () => {
      runtimeReady = true;
      layOut();
    },
    print: text => console.log(text),
    printErr: text => {
      console.error(text);
      if (!failed) showMessage(pageWording(text));
    },
    onPrompting: prompting => { vantorel.prompting = prompting; },
    onSpeech: utter,
    onAwaiting: what => awaitingChanged(kAwaited[what] || 'nothing'),
    onFrame: (first, count) => {
      ++framesDrawn;
      drawRows(first, first + count);
      if (window.vantorelFrameHook) window.vantorelFrameHook(pageCanvas);
    },
    onBeep: beep,
    onEnded: status => {
      collectShots(Module.FS);
      if (recording) offerRecording(Module.FS);
      vantorel.status = status;
      inGame = false;
      awaitingChanged('nothing');
      // Play again only after a game that could start at all.
      if (!headless) {
        end.hidden = false;
        again.hidden = framesDrawn === 0;
      }
    },
    onAbort: what => {
      if (failed) return;
      fail(`Vantorel stopped: ${what}. Reload the page; if it stops again, the site's files may be damaged.`);
    },
  };

  // ---------------------------------------------------------------------
  // Starting: the program's name is checked first; the module and its data
  // are fetched and checked before the module's script runs, so a missing
  // or damaged file is named on the page with what to do.

  function fetchPart(name) {
    return fetch(name, { credentials: 'same-origin' }).then(response => {
      if (!response.ok)
        throw new Error(`${name} could not be loaded (${response.status}): the site is incomplete; ` +
                        'put all its files on the server again');
      return response.arrayBuffer();
    }, error => {
      throw new Error(`${name} could not be loaded (${error.message}): check the network ` +
                      'connection and reload the page');
    });
  }

  function start() {
    if (!kPrograms.includes(program)) {
      fail(`The URL parameter program=${program} names no program of this site: use ` +
           'program=vntstart (the default), program=vntplay or program=vnttour.');
      return;
    }
    if (parameterFault) {
      fail(parameterFault);
      return;
    }
    Promise.all([fetchPart('vantorel.wasm'), fetchPart('vantorel.data')]).then(([wasm, data]) => {
      if (!WebAssembly.validate(new Uint8Array(wasm)))
        throw new Error(`vantorel.wasm is damaged (${wasm.byteLength} bytes that are not a module): ` +
                        'the site is incomplete; put all its files on the server again');
      Module.wasmBinary = wasm;
      Module.getPreloadedPackage = (name, size) => {
        if (data.byteLength !== size) {
          const text = `vantorel.data is damaged (${data.byteLength} bytes where the module expects ` +
                       `${size}): the site is incomplete; put all its files on the server again`;
          fail(text);
          throw new Error(text);
        }
        return data;
      };
      const script = document.createElement('script');
      script.src = 'vantorel.js';
      script.onerror = () => fail('vantorel.js could not be loaded: the site is incomplete; ' +
                                  'put all its files on the server again');
      document.body.appendChild(script);
    }).catch(error => fail(error.message));
  }

  // ---------------------------------------------------------------------
  // Keys. Only while the game runs, and only keys it can use: the browser
  // keeps Ctrl, Alt and Meta combinations (but Alt+Enter and F11, which
  // switch full screen), F5, F12 and Tab, every key while a button or other
  // control has the focus, and every key after the chain has ended. This
  // listener comes before the module's own (both on the window, capturing):
  // a key it keeps from the game never reaches it and is not cancelled.

  let keySeen = false;
  function gameMayTake(event) {
    if (vantorel.status !== undefined || failed) return false;
    // PrintScreen and Ctrl+F12 are the page's screenshot key (the module's).
    if (event.key === 'PrintScreen' || (event.ctrlKey && !event.altKey && !event.metaKey && event.key === 'F12'))
      return true;
    if (event.ctrlKey || event.altKey || event.metaKey) return false;
    if (event.key === 'F5' || event.key === 'F12' || event.key === 'Tab') return false;
    const target = event.target;
    return target === canvas || target === document.body || target === document.documentElement;
  }
  for (const kind of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(kind, event => {
      if (kind === 'keydown' && event.isTrusted) {
        keySeen = true;
        if (event.key === 'F11' || (event.altKey && event.key === 'Enter')) {
          event.preventDefault();
          toggleFullScreen();
        }
        updateKeysShown();
      }
      if (!gameMayTake(event)) event.stopImmediatePropagation();
    }, true);
  }

  // The on-screen keys: the key names of the headless script, each sending
  // what the physical key sends (key, code, keyCode) to the canvas.
  const kKeyEvents = {
    Y: ['y', 'KeyY', 89], N: ['n', 'KeyN', 78], Backspace: ['Backspace', 'Backspace', 8],
    Enter: ['Enter', 'Enter', 13], s: ['s', 'KeyS', 83], Space: [' ', 'Space', 32],
    m: ['m', 'KeyM', 77], b: ['b', 'KeyB', 66], c: ['c', 'KeyC', 67], Esc: ['Escape', 'Escape', 27],
    Up: ['ArrowUp', 'ArrowUp', 38], Down: ['ArrowDown', 'ArrowDown', 40],
  };
  for (let d = 0; d <= 9; ++d) kKeyEvents[String(d)] = [String(d), `Digit${d}`, 48 + d];

  function sendKey(name) {
    const [key, code, keyCode] = kKeyEvents[name];
    for (const type of ['keydown', 'keyup']) {
      const event = new KeyboardEvent(type, { key, code, bubbles: true, cancelable: true });
      Object.defineProperty(event, 'keyCode', { get: () => keyCode });
      Object.defineProperty(event, 'which', { get: () => keyCode });
      canvas.dispatchEvent(event);
    }
  }

  const kDigits = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0'];
  const kKeySets = {
    nothing: [], pointer: [],
    any: ['Space'],
    yesno: ['Y', 'N'],
    number: [...kDigits, 'Backspace', 'Enter', 's'],
    commands: ['m', 'b', 'c', 'Esc'],
    menu: ['Up', 'Down', 'Enter', 'Esc'],
    choice: kDigits,
  };
  const kHints = {
    any: 'Tap the picture or Continue', pointer: 'Tap a spot to bet, SPIN to spin, MENU for the menu',
    number: 'Type the number, then Enter', commands: '', menu: 'Choose with Up and Down, then Enter',
    choice: 'Tap the number of your choice', yesno: '', nothing: '',
  };
  const buttons = Array.from(document.querySelectorAll('#pad button[data-key]'));
  let shownSet = null, pendingHide = null;

  function showSet(what) {
    shownSet = what;
    const wanted = new Set(kKeySets[what]);
    for (const button of buttons) button.hidden = !wanted.has(button.dataset.key);
    document.getElementById('hint').textContent = kHints[what] || '';
  }

  // A set appears at once; the keys go away only when nothing is awaited
  // for a moment, so that they do not flicker between two questions.
  function awaitingChanged(what) {
    vantorel.awaiting = what;
    if (pendingHide !== null) clearTimeout(pendingHide);
    pendingHide = null;
    if (kKeySets[what].length || what === 'pointer') showSet(what);
    else if (shownSet !== what) pendingHide = setTimeout(() => { pendingHide = null; showSet(vantorel.awaiting); }, 300);
  }

  for (const button of buttons) {
    // The keys never take the focus from the canvas (so a keyboard, where
    // there is one, goes on reaching the game).
    button.tabIndex = -1;
    button.addEventListener('mousedown', event => event.preventDefault());
    button.addEventListener('click', () => {
      openAudio();
      sendKey(button.dataset.key);
    });
  }

  // Shown on a touch screen: once a touch has been seen, or while the
  // primary pointer is coarse and no key has been pressed; the setting
  // keys=on or keys=off decides otherwise.
  let touchSeen = false;
  const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : { matches: false };
  function updateKeysShown() {
    const show = !headless && !failed && (settings.keys === 'on' ||
      (settings.keys !== 'off' && (touchSeen || (coarse.matches && !keySeen))));
    if (keys.hidden === !show) return;
    keys.hidden = !show;
    // The page's buttons live in the keys' strip while it shows.
    const tools = document.getElementById('tools');
    for (const id of ['sound', 'scaling', 'intro', 'fullscreen', 'speech', 'record'])
      (show ? tools : bar).appendChild(document.getElementById(id));
    placeBar();
  }
  // The keys' strip moves the picture: only after this touch has been
  // mapped to the page where the player saw it.
  window.addEventListener('touchstart', () => {
    if (!touchSeen) {
      touchSeen = true;
      setTimeout(updateKeysShown, 0);
    }
  }, { capture: true, passive: true });
  if (coarse.addEventListener) coarse.addEventListener('change', updateKeysShown);

  // A tap on the picture while any key will do is that key (Space), and no
  // click: the press would otherwise wait for the next pointer reading.
  canvas.addEventListener('touchend', event => {
    if (vantorel.awaiting !== 'any' || vantorel.status !== undefined) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    openAudio();
    sendKey('Space');
  }, true);

  // ---------------------------------------------------------------------
  // The pointer: the page pixel under the event's CSS position, one
  // rounding (the same sums as the window host's mapping). The module reads
  // it for its own pointer and touch callbacks, which come after these.

  function notePointer(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) return;
    const x = Math.floor((clientX - r.left) * 640 / r.width);
    const y = Math.floor((clientY - r.top) * 350 / r.height);
    Module.pagePointer = [Math.min(Math.max(x, 0), 639), Math.min(Math.max(y, 0), 349)];
  }
  for (const kind of ['pointermove', 'pointerdown', 'pointerup'])
    window.addEventListener(kind, event => notePointer(event.clientX, event.clientY), { capture: true, passive: true });
  window.addEventListener('touchstart', event => {
    if (event.touches.length) notePointer(event.touches[0].clientX, event.touches[0].clientY);
  }, { capture: true, passive: true });

  // ---------------------------------------------------------------------
  // Full screen: the button, F11 and Alt+Enter (where the browser passes
  // them). The desktop's bar sits in the letter-box, never over the
  // picture: where there is no room for it, it is out of sight.

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.getElementById('stage').requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', () => {
    toggleFullScreen();
    canvas.focus();
  });

  function placeBar() {
    if (!keys.hidden) return;
    const picture = canvas.getBoundingClientRect();
    const roomRight = window.innerWidth - picture.right, roomBelow = window.innerHeight - picture.bottom;
    // Under the picture in a row, else beside it in a column, at the
    // bottom right; else hidden.
    // Without room the bar leaves the screen but not the page: its
    // switches stay in the accessibility tree and reachable by keyboard
    // (F9 for speech, F11 for full screen).
    for (const direction of ['row', 'column']) {
      bar.hidden = false;
      bar.classList.remove('unseen');
      bar.style.flexDirection = direction;
      const own = bar.getBoundingClientRect();
      if (direction === 'row' ? roomBelow >= own.height + 16 : roomRight >= own.width + 16) return;
    }
    bar.classList.add('unseen');
  }
  window.addEventListener('resize', placeBar);

  // ---------------------------------------------------------------------
  // Sound: the beep is a short square tone through Web Audio. A page may
  // start an audio context only after a gesture (touchend, click, keydown);
  // it is made or resumed then, and resumed when a beep finds it suspended.

  let audio = null;
  function openAudio() {
    if (!window.AudioContext) return;
    if (!audio) {
      try { audio = new AudioContext(); } catch (e) { return; }
    }
    if (audio.state === 'suspended') audio.resume().catch(() => {});
  }
  for (const kind of ['touchend', 'click', 'keydown'])
    window.addEventListener(kind, openAudio, { capture: true, passive: true });

  function beep() {
    if (!settings.sound || !audio) return;
    const play = () => {
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 800;
      gain.gain.value = 0.08;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.15);
    };
    if (audio.state === 'running') play();
    else audio.resume().then(() => { if (audio.state === 'running') play(); }).catch(() => {});
  }

  const soundButton = document.getElementById('sound');
  function showSound() { soundButton.textContent = settings.sound ? 'Sound: on' : 'Sound: off'; }
  soundButton.addEventListener('click', () => {
    settings.sound = !settings.sound;
    saveSettings();
    showSound();
    canvas.focus();
  });
  showSound();

  // The picture's scaling (at once) and the launcher's intro (from the next
  // start), remembered with the other settings.
  const scalingChoice = document.getElementById('scaling');
  scalingChoice.value = scaling;
  scalingChoice.addEventListener('change', () => {
    if (kScalings.includes(scalingChoice.value)) setScaling(scalingChoice.value);
    canvas.focus();
  });
  const introSwitch = document.getElementById('intro');
  function showIntro() {
    introSwitch.setAttribute('aria-pressed', settings.intro ? 'true' : 'false');
    introSwitch.textContent = settings.intro ? 'Intro: on' : 'Intro: off';
  }
  introSwitch.addEventListener('click', () => {
    settings.intro = !settings.intro;
    saveSettings();
    showIntro();
    canvas.focus();
  });
  showIntro();

  // ---------------------------------------------------------------------
  // A reload or closing the tab while chips are at stake asks first.
  window.addEventListener('beforeunload', event => {
    if (!inGame || headless || vantorel.status !== undefined) return;
    // A page that has had no gesture may not ask (the browser says so).
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    event.preventDefault();
    event.returnValue = '';
  });

  again.addEventListener('click', () => location.reload());
  // The Record switch starts the game again, recorded (or no longer).
  const recordSwitch = document.getElementById('record');
  recordSwitch.setAttribute('aria-pressed', recording ? 'true' : 'false');
  recordSwitch.textContent = recording ? 'Recording' : 'Record';
  recordSwitch.addEventListener('click', () => {
    const next = new URLSearchParams(location.search);
    if (recording) next.delete('record');
    else next.set('record', '1');
    location.search = next.toString();
  });
  canvas.addEventListener('contextmenu', event => event.preventDefault());

  // The offline copy: a service worker keeps the site's files for play
  // without a network (not for the test pages of host=headless).
  if ('serviceWorker' in navigator && !headless && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(() => {});

  showSet('nothing');
  updateKeysShown();
  placeBar();
  canvas.focus();
  start();
})();
