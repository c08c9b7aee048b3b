// What the web tests share: a static server for the site on 127.0.0.1,
// headless Chromium started directly (so that its process is known and is
// ended on every path), a page driven over the DevTools protocol, the
// native headless runs, and a PNG reader.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const CDP = require('chrome-remote-interface');

const kChromium = process.env.VANTOREL_CHROMIUM || '/usr/lib/chromium/chromium-headless-shell';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.md': 'text/markdown; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// The value after `name` on the command line, or `fallback`.
function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

// The web site (--site) and the native build (--native) the page is compared
// with, as absolute paths.
function buildFolders() {
  return {
    site: path.resolve(option('--site', 'build-web/site')),
    nativeBuild: path.resolve(option('--native', 'build')),
  };
}

// Serves `root` at http://127.0.0.1:PORT/ and the files of `extra` (URL
// path -> file name, or the bytes themselves) beside it; on a free port
// unless `port` names one.
function serve(root, extra = {}, port = 0) {
  const server = http.createServer((request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    let file = extra[urlPath];
    if (Buffer.isBuffer(file)) {
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(urlPath)] || 'application/octet-stream',
                                'Cache-Control': 'no-store' });
      response.end(file);
      return;
    }
    if (!file) {
      const relative = path.normalize(urlPath === '/' ? '/index.html' : urlPath);
      file = path.join(root, relative);
      if (!file.startsWith(path.resolve(root) + path.sep)) file = null;
    }
    fs.readFile(file || '', (error, bytes) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' });
        response.end('not found');
        return;
      }
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(bytes);
    });
  });
  // A stopped server ends the browser's open connections too.
  const sockets = new Set();
  server.on('connection', socket => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, origin: `http://127.0.0.1:${server.address().port}`,
                close: () => new Promise(done => {
                  server.close(done);
                  for (const socket of sockets) socket.destroy();
                }) });
    });
  });
}

const running = new Set();
function killAll() {
  for (const browser of running) browser.kill();
}
process.on('exit', killAll);
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    killAll();
    process.exit(130);
  });
}

// Starts headless Chromium with its own profile; resolves when its DevTools
// endpoint is up. --no-sandbox only when running as root.
function launch() {
  if (!fs.existsSync(kChromium)) throw new Error(`no Chromium at ${kChromium}`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vantorel-chromium-'));
  const args = [
    '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--no-first-run',
    '--no-default-browser-check', '--disable-extensions', '--disable-background-networking',
    '--mute-audio', '--autoplay-policy=user-gesture-required', '--window-size=1280,960', '--disable-crash-reporter', '--disable-breakpad',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  const proc = childProcess.spawn(kChromium, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const browser = {
    proc,
    port: 0,
    // Ends the browser at once (also from the process's exit handler).
    kill() {
      running.delete(browser);
      if (proc.exitCode === null && proc.signalCode === null) proc.kill('SIGKILL');
    },
    // Ends the browser and removes its profile once it has gone.
    async close() {
      const gone = proc.exitCode !== null || proc.signalCode !== null ? Promise.resolve()
        : new Promise(resolve => proc.once('exit', resolve));
      browser.kill();
      await gone;
      // The browser's last helpers may still be writing there for a moment.
      for (let attempt = 0; ; ++attempt) {
        try {
          fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
          break;
        } catch (error) {
          if (attempt === 5) {
            console.error(`cannot remove the browser's profile ${profile}: ${error.message}`);
            break;
          }
          await new Promise(r => setTimeout(r, 300));
        }
      }
    },
  };
  running.add(browser);
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => {
      browser.kill();
      reject(new Error('Chromium did not open its DevTools port within 20 s'));
    }, 20000);
    proc.stderr.on('data', chunk => {
      text += chunk;
      const found = /DevTools listening on ws:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (found && !browser.port) {
        browser.port = Number(found[1]);
        clearTimeout(timer);
        resolve(browser);
      }
    });
    proc.on('exit', code => {
      clearTimeout(timer);
      running.delete(browser);
      if (!browser.port) fs.rmSync(profile, { recursive: true, force: true });
      if (!browser.port) reject(new Error(`Chromium ended (${code}) before it was ready: ${text}`));
    });
  });
}

// Runs fn(browser), ending the browser afterwards whatever happens.
async function withBrowser(fn) {
  const browser = await launch();
  try {
    return await fn(browser);
  } finally {
    await browser.close();
  }
}

// A page of the browser with its console collected: page.console holds
// {type, text} of every console call, exception and error log entry.
async function openPage(browser, targetId) {
  const client = await CDP({ port: browser.port, host: '127.0.0.1', ...(targetId ? { target: targetId } : {}) });
  const { Runtime, Page, Log } = client;
  const page = { client, console: [] };
  Runtime.consoleAPICalled(({ type, args }) => {
    page.console.push({ type, text: args.map(a => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ') });
  });
  Runtime.exceptionThrown(({ exceptionDetails }) => {
    const d = exceptionDetails;
    page.console.push({ type: 'exception', text: (d.exception && d.exception.description) || d.text });
  });
  Log.entryAdded(({ entry }) => {
    if (entry.level === 'error') page.console.push({ type: 'log-error', text: `${entry.text} ${entry.url || ''}` });
  });
  // A page that asks before it is left (chips at stake) is left: the
  // question is accepted and noted in page.dialogs.
  page.dialogs = [];
  Page.javascriptDialogOpening(({ type, message }) => {
    page.dialogs.push({ type, message });
    Page.handleJavaScriptDialog({ accept: true }).catch(() => {});
  });
  await Promise.all([Runtime.enable(), Page.enable(), Log.enable()]);
  page.evaluate = async expression => {
    const result = await Runtime.evaluate({ expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) throw new Error(`in the page: ${result.exceptionDetails.text}`);
    return result.result.value;
  };
  page.navigate = async url => {
    const loaded = Page.loadEventFired();
    await Page.navigate({ url });
    await loaded;
  };
  // Resolves when `expression` is true in the page; rejects after `ms`.
  page.waitFor = async (expression, ms, what) => {
    const end = Date.now() + ms;
    for (;;) {
      if (await page.evaluate(`Boolean(${expression})`)) return;
      if (Date.now() > end) throw new Error(`timed out after ${ms} ms waiting for ${what || expression}`);
      await new Promise(r => setTimeout(r, 20));
    }
  };
  page.traceLines = () => page.console.filter(m => m.type === 'log' && m.text.startsWith('trace: '))
    .map(m => m.text.slice(7));
  page.errors = () => page.console.filter(m => m.type === 'error' || m.type === 'exception' || m.type === 'log-error');
  page.close = () => client.close();
  return page;
}

// Runs a program natively on the headless host, with the command line
// `args`; resolves to its status, its trace lines, its standard error and
// the shots (name -> PNG bytes); with `speech`, also the lines of its
// speech log.
function runNative(nativeBuild, program, scriptFile, { clock, mouse, cwd, speech, args = [] }) {
  const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'vantorel-native-'));
  const traceFile = path.join(shots, 'trace.txt');
  const env = { ...process.env, VANTOREL_HOST: 'headless', VANTOREL_SCRIPT: scriptFile || '',
                VANTOREL_SHOTS: shots, VANTOREL_TRACE: traceFile, VANTOREL_CLOCK: clock,
                VANTOREL_MOUSE: mouse ? '1' : '0' };
  delete env.VANTOREL_HANDOFF;
  const speechFile = path.join(shots, 'speech.txt');
  if (speech) env.VANTOREL_SPEECH_LOG = speechFile;
  const result = childProcess.spawnSync(path.join(nativeBuild, program), args,
                                        { cwd: cwd || nativeBuild, env, encoding: 'utf8', timeout: 60000 });
  const trace = fs.existsSync(traceFile) ? fs.readFileSync(traceFile, 'utf8').split('\n').filter(l => l) : [];
  const spoken = fs.existsSync(speechFile) ? fs.readFileSync(speechFile, 'utf8').split('\n').filter(l => l) : [];
  const pictures = {};
  for (const name of fs.readdirSync(shots))
    if (name.endsWith('.png')) pictures[name.slice(0, -4)] = fs.readFileSync(path.join(shots, name));
  fs.rmSync(shots, { recursive: true, force: true });
  return { status: result.status, trace, stderr: result.stderr || '', shots: pictures, spoken };
}

// An 8-bit RGB or RGBA PNG as {width, height, rgb: Buffer of width*height*3}.
function readPng(bytes) {
  if (bytes.length < 8 || bytes.toString('latin1', 1, 4) !== 'PNG') throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, colourType = 0;
  const data = [];
  while (at + 8 <= bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    if (at + 12 + length > bytes.length) throw new Error('a PNG chunk runs past the end');
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6)) throw new Error('not 8-bit RGB');
      colourType = body[9];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const bpp = colourType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * bpp;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? out[y * stride + x - bpp] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? out[(y - 1) * stride + x - bpp] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = (line[x] + predicted) & 0xFF;
    }
  }
  if (bpp === 3) return { width, height, rgb: out };
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) out.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return { width, height, rgb };
}

module.exports = { serve, launch, withBrowser, openPage, runNative, readPng, option, buildFolders };
