// The page's side of Vantorel: the URL parameters, the trace on the console,
// the shots and the exit status for tests (window.vantorel), full screen,
// the sound after the first gesture, the offer to play again and speech.
//
// URL parameters: program=vntstart|vntplay|vnttour, host=headless,
// script=URL (same origin), clock=HH:MM:SS.hh, mouse=0.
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

  window.Module = {
    canvas: canvas,
    arguments: [program],
    preRun: [prepare],
    print: text => console.log(text),
    printErr: text => {
      console.error(text);
      showMessage(text);
    },
    onPrompting: prompting => { vantorel.prompting = prompting; },
    onSpeech: utter,
    onFrame: () => { if (window.vantorelFrameHook) window.vantorelFrameHook(canvas); },
    onEnded: status => {
      collectShots(Module.FS);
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
