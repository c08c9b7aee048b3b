// The page's side of Vantorel: the URL parameters, the trace on the console,
// the shots and the exit status for tests (window.vantorel), full screen,
// the sound after the first gesture and the offer to play again.
//
// URL parameters: program=vntstart|vntplay|vnttour, host=headless,
// script=URL (same origin), clock=HH:MM:SS.hh, mouse=0, record=1.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const program = params.get('program') || 'vntstart';
  const headless = params.get('host') === 'headless';
  const scriptUrl = params.get('script');
  const canvas = document.getElementById('canvas');
  const messages = document.getElementById('messages');
  const again = document.getElementById('again');
  // prompting: the program waits for input that only a key or a button can
  // end (as the headless script's `idle` means it).
  const vantorel = (window.vantorel = { shots: {}, status: undefined, prompting: false });
  // record=1 (the Record switch): the game is written as a headless script,
  // offered for download when the chain ends (window.vantorel.recording).
  const recording = params.get('record') === '1';
  const recordingPath = '/recording.txt';

  function showMessage(text) {
    messages.hidden = false;
    messages.textContent += text + '\n';
  }

  // Trace lines arrive as bytes on a device of the module's file system;
  // each whole line goes to the console as "trace: LINE".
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
            console.log('trace: ' + decoder.decode(new Uint8Array(line)));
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

  function offerRecording(FS) {
    let text = '';
    try { text = FS.readFile(recordingPath, { encoding: 'utf8' }); } catch (e) { return; }
    vantorel.recording = text;
    const link = document.getElementById('recording');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.hidden = false;
  }

  function prepare() {
    const FS = Module.FS, ENV = Module.ENV;
    makeTraceDevice(FS);
    ENV.VANTOREL_TRACE = '/dev/vantorel-trace';
    if (params.has('clock')) ENV.VANTOREL_CLOCK = params.get('clock');
    if (params.get('mouse') === '0') ENV.VANTOREL_MOUSE = '0';
    if (!headless) return;
    ENV.VANTOREL_HOST = 'headless';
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

  window.Module = {
    canvas: canvas,
    arguments: recording ? [program, '--record', recordingPath] : [program],
    preRun: [prepare],
    print: text => console.log(text),
    printErr: text => {
      console.error(text);
      showMessage(text);
    },
    onPrompting: prompting => { vantorel.prompting = prompting; },
    onFrame: () => { if (window.vantorelFrameHook) window.vantorelFrameHook(canvas); },
    onEnded: status => {
      collectShots(Module.FS);
      if (recording) offerRecording(Module.FS);
      vantorel.status = status;
      if (!headless) again.hidden = false;
    },
    onAbort: what => showMessage('Vantorel stopped: ' + what),
  };

  // Full screen: the button, F11 and Alt+Enter (where the browser passes them).
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.getElementById('screen').requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', () => {
    toggleFullScreen();
    canvas.focus();
  });
  window.addEventListener('keydown', event => {
    if (event.key === 'F11' || (event.altKey && event.key === 'Enter')) {
      event.preventDefault();
      toggleFullScreen();
    }
  }, true);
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

  // The beep needs an audio context, which a page may open only after a gesture.
  function openAudio() {
    if (Module.vntAudio || !window.AudioContext) return;
    Module.vntAudio = new AudioContext();
    Module.vntAudio.resume().catch(() => {});
  }
  for (const kind of ['keydown', 'pointerdown', 'touchend'])
    window.addEventListener(kind, openAudio, { capture: true, once: false, passive: true });
  canvas.addEventListener('contextmenu', event => event.preventDefault());
  canvas.focus();
})();
