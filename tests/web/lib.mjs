// Helpers for the page's tests: a static server on 127.0.0.1, a sound server, the browser
// engine the run is for (headless Chromium or Firefox ESR through puppeteer-core, WebKitGTK
// through its WebDriver), the capture tool's frames and sounds, and PPM, PNG and WAV readers.
//   ZELT_BROWSER   chromium (default), firefox or webkit
//   ZELT_SITE      the site folder (default: build/web/site)
//   ZELT_CAPTURE   the native capture tool (default: build/linux/zelt4027-capture)
//   ZELT_WASM_CAPTURE  the capture tool built for Node (default: build/web/zelt4027-capture)
//   ZELT_CHROMIUM, ZELT_FIREFOX  the browsers (default: on the PATH)
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { own } from './children.mjs';
import * as webdriver from './webdriver.mjs';

const root = path.resolve(import.meta.dirname, '../..');
export const site = process.env.ZELT_SITE || path.join(root, 'build/web/site');
export const captureTool = process.env.ZELT_CAPTURE || path.join(root, 'build/linux/zelt4027-capture');
export const wasmCaptureTool = process.env.ZELT_WASM_CAPTURE || path.join(root, 'build/web/zelt4027-capture');

export const engine = process.env.ZELT_BROWSER || 'chromium';
if (!['chromium', 'firefox', 'webkit'].includes(engine)) throw new Error(`ZELT_BROWSER=${engine}: chromium, firefox or webkit`);

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// Serves the site folder (or `root`) on a free port of 127.0.0.1 (or `port`); also records
// every request, so a test can tell that the page asked for nothing else.
// `answer(request, response)`, where given, may answer a request itself (true: it did).
export async function serve({ answer, root = site, port = 0 } = {}) {
  const requests = [];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    if (answer?.(request, response)) return;
    const file = path.join(root, url.pathname === '/' ? 'index.html' : path.normalize(url.pathname));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  // close: no more connections; cut: the open ones are dropped too (the network is gone).
  return { url, requests, close: () => server.close(), cut: () => { server.close(); sockets.forEach((s) => s.destroy()); } };
}

function onPath(variable, names) {
  if (process.env[variable]) return process.env[variable];
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error(`no ${names[0]} on the PATH (set ${variable})`);
}

// A PulseAudio server with a null sink, as a desktop's sound server, in a runtime folder of
// its own: every engine plays through its output clock. Returns its address and stop().
export async function soundServer() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'zelt-pulse-'));
  const socket = path.join(home, 'native');
  const env = { ...process.env, HOME: home, XDG_RUNTIME_DIR: home, PULSE_RUNTIME_PATH: home, XDG_CONFIG_HOME: home };
  // The socket is the server's default in its runtime folder: a path in PulseAudio's module
  // arguments and server addresses ends at a space.
  const server = own(spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
                                      '--load=module-null-sink sink_name=zelt',
                                      '--load=module-native-protocol-unix auth-anonymous=1'],
                       { env, stdio: 'ignore' }));
  const stopped = new Promise((resolve) => server.on('exit', resolve));
  for (const start = Date.now(); !fs.existsSync(socket); await sleep(20)) {
    if (Date.now() - start > 10000 || server.exitCode !== null) throw new Error('the sound server did not start');
  }
  return {
    // `env` for a client of this server.
    client(env) {
      const { PULSE_SERVER, ...rest } = env;
      return { ...rest, PULSE_RUNTIME_PATH: home };
    },
    async stop() {
      server.kill();
      await stopped;
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

// The run's browser with a fresh profile, playing through the sound server `pulse`;
// nothing that would reach for the network. With `autoplay`, pages may sound before any
// gesture; `reducedMotion` asks pages for less motion (Firefox and WebKitGTK: only at launch).
export async function launch({ autoplay = false, pulse, reducedMotion = false } = {}) {
  const env = pulse ? pulse.client(process.env) : { ...process.env };
  if (engine === 'webkit') return webdriver.launch({ env, reducedMotion });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `zelt-${engine}-`));
  let browser;
  if (engine === 'firefox') {
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath: onPath('ZELT_FIREFOX', ['firefox-esr', 'firefox']), headless: true,
      userDataDir: profile, env,
      extraPrefsFirefox: {
        'media.autoplay.default': autoplay ? 0 : 1, 'media.autoplay.block-webaudio': !autoplay,
        'ui.prefersReducedMotion': reducedMotion ? 1 : 0, 'network.captive-portal-service.enabled': false,
        'browser.safebrowsing.update.enabled': false, 'app.update.enabled': false,
      },
    });
  } else {
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync',
                  `--autoplay-policy=${autoplay ? 'no-user-gesture-required' : 'user-gesture-required'}`];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    // Headless Chromium is muted unless told otherwise: the sound server is to hear it.
    browser = await puppeteer.launch({ executablePath: onPath('ZELT_CHROMIUM', ['chromium', 'chromium-browser']),
                                       headless: true, userDataDir: profile, args, env, ignoreDefaultArgs: ['--mute-audio'] });
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10 });
  };
  return browser;
}

// The server, the sound server and a browser for the tests of one file: started before them,
// stopped after.
export function setup(options) {
  const env = {};
  before(async () => {
    env.server = await serve(options);
    env.pulse = await soundServer();
    env.browser = await launch({ ...options, pulse: env.pulse });
  });
  after(async () => {
    await env.browser?.close();
    env.server?.close();
    await env.pulse?.stop();
  });
  return env;
}

// Why this engine cannot run a test or a case, or false where it can.
const cannot = {
  ratio: { webkit: 'WebKitGTK\'s device-pixel ratio is GTK\'s scale, fixed for its browser\'s life' },
  hide: { webkit: 'WebKitGTK\'s output clock stands still for about a second after its minimized window is restored, and then jumps: where the loop is heard just after is not known' },
  fraction: { webkit: 'WebKitGTK under X takes whole device-pixel ratios only, and windows at least 447 px wide (MiniBrowser\'s toolbar)' },
  touch: { webkit: 'WebKitGTK\'s WebDriver has no touch screen to emulate',
           firefox: 'Firefox over WebDriver BiDi emulates no touch screen' },
};
export const unable = (need) => cannot[need][engine] || false;

// A page of the demo at the given size, with its errors and its requests for anything but
// its own files collected. `ratio`: device pixels per CSS pixel; `touch`: a phone's touch screen;
// `prepare`: what to do with the page before it loads.
// Each page has its own storage and service workers (a browser context of its own) unless
// `context` gives one (the page then closes without it).
export async function open(browser, url, width = 1100, height = 900, { ratio = 1, touch = false, prepare, context } = {}) {
  if (engine === 'webkit') {
    if (!Number.isInteger(ratio)) throw new Error(unable('fraction'));
    const page = await (await browser.scaled(ratio)).newPage();
    await page.setViewport({ width, height });
    await prepare?.(page);
    await page.goto(url);
    return page;
  }
  const own = context ? null : await browser.createBrowserContext();
  const page = await (context || own).newPage();
  if (own) page.close = async () => { await own.close(); };
  await page.setViewport(touch ? { width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true }
                               : { width, height, deviceScaleFactor: ratio });
  page.errors = [];
  page.foreign = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('request', (r) => {
    if (!r.url().startsWith(url) && !r.url().startsWith('data:')) page.foreign.push(r.url());
  });
  await prepare?.(page);
  await page.goto(url);
  return page;
}

// A page that asks for less motion; Firefox and WebKitGTK are asked when they start, so they get a
// browser of their own.
export async function openReducedMotion(env) {
  if (engine === 'chromium') {
    const page = await open(env.browser, env.server.url, 1100, 900, {
      prepare: (p) => p.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]),
    });
    return { page, close: () => page.close() };
  }
  const browser = await launch({ pulse: env.pulse, reducedMotion: true });
  const page = await open(browser, env.server.url);
  return { page, close: () => browser.close() };
}

// A screenshot of the page's viewport, or of `clip` in it (CSS pixels), as {width, height, rgba}.
export async function screenshot(page, clip) {
  const shot = decodePNG(Buffer.from(await page.screenshot(engine === 'webkit' ? undefined : { encoding: 'binary' })));
  if (!clip) return shot;
  const ratio = shot.width / (await page.evaluate(() => innerWidth));
  const [left, top, width, height] = [clip.x, clip.y, clip.width, clip.height].map((v) => Math.round(v * ratio));
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) shot.rgba.copy(rgba, y * width * 4, ((top + y) * shot.width + left) * 4, ((top + y) * shot.width + left + width) * 4);
  return { width, height, rgba };
}

// Waits until at least `frames` frames have been shown.
export async function waitFrames(page, frames, timeout = 30000) {
  await page.waitForFunction((n) => zelt.frames >= n, { timeout, polling: 5 }, frames);
}

// The page's sound state (without its samples) and frames shown, once a sample of the playing
// loop is out, read in the same look as that.
export async function soundHeard(page, timeout = 5000) {
  for (const start = Date.now(); ; await sleep(5)) {
    const state = await page.evaluate(() => ({ frames: zelt.frames, ...zelt.soundState(), samples: null }));
    if (state.heard !== null) return state;
    if (Date.now() - start > timeout) throw new Error('no sound heard');
  }
}

// Waits until the page's back end has taken every key pressed (the demo reads them once per frame).
export async function waitKeysTaken(page, count, timeout = 10000) {
  await page.waitForFunction((n) => zelt.keyLog.length >= n, { timeout, polling: 5 }, count);
}

// The picture shown (RGBA, at its own size) and the number of frames shown, read at one moment.
export async function canvasFrame(page) {
  const { frames, width, height, data } = await page.evaluate(() => {
    const canvas = zelt.picture;
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    return { frames: zelt.frames, width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { frames, width, height, rgba: Buffer.from(data, 'base64') };
}

const captures = [];
process.on('exit', () => captures.forEach((dir) => fs.rmSync(dir, { recursive: true, force: true })));

// Runs the capture tool with the given arguments (or those a function of the directory gives)
// in a fresh directory, removed when the test process ends; returns that directory.
export function capture(args, tool = captureTool) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zelt-capture-'));
  captures.push(dir);
  try {
    execFileSync(tool, ['--out', dir, '--quiet', ...(typeof args === 'function' ? args(dir) : args)], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    // A run that ends on a pause no key is left to resume has still written its frames.
    if (e.status !== 1 || !String(e.stderr).includes('paused')) throw e;
  }
  return dir;
}

// The time of each frame shown up to frame `last` in the capture tool's log, in ms, by frame.
export function loggedTimes(last) {
  const dir = capture((d) => ['--frames', String(last), '--log', path.join(d, 'log')]);
  const logged = [];
  for (const line of fs.readFileSync(path.join(dir, 'log'), 'utf8').split('\n')) {
    const m = /^(\d+) show (\d+)$/.exec(line);
    if (m) logged[Number(m[2])] = Number(m[1]);
  }
  return logged;
}

// Part A on the page at `url` against the capture tool's log: from its first frame (the
// fade-out that opens it) to its last, each timed when the canvas is drawn (frames the clock caught up on unseen are
// not). Returns how long the part took between its first and last drawn frames against the log,
// the largest offset of a drawn frame from its logged time counted from the first, the frames
// more than 20 ms off, and how many frame periods between drawn neighbours are within 1 ms of
// the logged ones.
export async function timePartA(browser, url) {
  const first = 99, last = 880;
  const page = await open(browser, url);
  await waitFrames(page, 1);
  await page.evaluate(() => {
    window.drawnAt = [];
    const present = zelt.present;
    zelt.present = (rgba, width, height) => {
      present(rgba, width, height);
      if (rgba) drawnAt[zelt.frames] = performance.now();
    };
  });
  await waitFrames(page, last, 60000);
  const drawnAt = await page.evaluate(() => drawnAt);
  const errors = page.errors;
  await page.close();
  const logged = loggedTimes(last);
  const drawn = [];
  for (let n = first; n <= last; n++) if (drawnAt[n] != null) drawn.push(n);
  const a = drawn[0], z = drawn.at(-1);
  const off = [];
  let periods = 0, close = 0, most = 0;
  for (const n of drawn) {
    const late = drawnAt[n] - drawnAt[a] - (logged[n] - logged[a]);
    most = Math.max(most, Math.abs(late));
    if (Math.abs(late) > 20) off.push(`${n}: ${late.toFixed(1)} ms`);
    if (drawnAt[n - 1] != null && n > a) {
      periods++;
      if (Math.abs(drawnAt[n] - drawnAt[n - 1] - (logged[n] - logged[n - 1])) <= 1) close++;
    }
  }
  return { errors, frames: last - first + 1, drawn: drawn.length, took: drawnAt[z] - drawnAt[a], logged: logged[z] - logged[a],
           most, off, periods, close,
           summary: `part A in ${(drawnAt[z] - drawnAt[a]).toFixed(1)} ms (logged ${logged[z] - logged[a]}), ${drawn.length} of ` +
                    `${last - first + 1} frames drawn; frames off their logged time by at most ${most.toFixed(2)} ms; ` +
                    `${close} of ${periods} periods within 1 ms` };
}

// A binary PPM (P6, maxval 255) as {width, height, rgb}.
export function readPPM(file) {
  const bytes = fs.readFileSync(file);
  const fields = [];
  let at = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(bytes[at]))) at++;
    if (bytes[at] === 0x23) {
      while (bytes[at] !== 0x0a) at++;
      continue;
    }
    const start = at;
    while (!/\s/.test(String.fromCharCode(bytes[at]))) at++;
    fields.push(bytes.subarray(start, at).toString());
  }
  if (fields[0] !== 'P6' || fields[3] !== '255') throw new Error(`${file}: not an 8-bit P6 file`);
  const width = Number(fields[1]), height = Number(fields[2]);
  return { width, height, rgb: bytes.subarray(at + 1, at + 1 + width * height * 3) };
}

// The first pixel (x, y) where an RGBA picture and an RGB one differ, or null.
export function firstDifference(rgba, rgb, width, height) {
  for (let i = 0; i < width * height; i++) {
    if (rgba[4 * i] !== rgb[3 * i] || rgba[4 * i + 1] !== rgb[3 * i + 1] || rgba[4 * i + 2] !== rgb[3 * i + 2] ||
        rgba[4 * i + 3] !== 255) {
      return { x: i % width, y: Math.floor(i / width) };
    }
  }
  return null;
}

// The first pixel (x, y) of the screenshot `shot`'s stretch from (left, top) that is not its pixel of
// `shown` enlarged to factor x factor blocks, or null.
export function firstBlockDifference(shot, left, top, factor, shown) {
  for (let y = 0; y < shown.height * factor; y++) {
    for (let x = 0; x < shown.width * factor; x++) {
      const s = 4 * ((top + y) * shot.width + left + x);
      const c = 4 * (Math.floor(y / factor) * shown.width + Math.floor(x / factor));
      if (shot.rgba[s] !== shown.rgba[c] || shot.rgba[s + 1] !== shown.rgba[c + 1] || shot.rgba[s + 2] !== shown.rgba[c + 2]) {
        return { x, y };
      }
    }
  }
  return null;
}

// The canvas picture `shown` is frame `number` of the capture in `dir`.
export function assertFrame(shown, dir, number, what) {
  const want = readPPM(path.join(dir, `frame-${String(number).padStart(5, '0')}.ppm`));
  assert.equal(shown.width, want.width, `${what}: width`);
  assert.equal(shown.height, want.height, `${what}: height`);
  const at = firstDifference(shown.rgba, want.rgb, want.width, want.height);
  assert.equal(at, null, `${what}: frame ${number} differs from the capture's at ${JSON.stringify(at)}`);
}

// An 8-bit non-interlaced RGB or RGBA PNG as {width, height, rgba}.
export function decodePNG(png) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unsupported PNG');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const previous = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (line[i] + p) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) out[(y * width + x) * 4 + k] = row[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    row.copy(previous);
  }
  return { width, height, rgba: out };
}

// The 16-bit mono samples of a PCM WAV file.
export function readWavSamples(file) {
  const bytes = fs.readFileSync(file);
  let at = 12;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('latin1', at, at + 4), length = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ' && (bytes.readUInt16LE(at + 10) !== 1 || bytes.readUInt16LE(at + 22) !== 16)) {
      throw new Error(`${file}: not 16-bit mono`);
    }
    if (id === 'data') {
      const samples = new Int16Array(length / 2);
      for (let i = 0; i < samples.length; i++) samples[i] = bytes.readInt16LE(at + 8 + 2 * i);
      return samples;
    }
    at += 8 + length + (length & 1);
  }
  throw new Error(`${file}: no data chunk`);
}

// Waits until no frame has been shown for `quiet` milliseconds; returns the frame count.
export async function waitStill(page, quiet = 400, timeout = 10000) {
  const start = Date.now();
  let frames = await page.evaluate(() => zelt.frames), since = Date.now();
  while (Date.now() - since < quiet) {
    if (Date.now() - start > timeout) throw new Error(`frames still moving after ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
    const now = await page.evaluate(() => zelt.frames);
    if (now !== frames) [frames, since] = [now, Date.now()];
  }
  return frames;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page point at the centre of picture pixel (x, y).
export async function canvasPoint(page, x, y) {
  return page.evaluate((x, y) => {
    const r = document.getElementById('screen').getBoundingClientRect();
    const { width, height } = zelt.picture;
    return { x: r.left + (x + 0.5) * r.width / width, y: r.top + (y + 0.5) * r.height / height };
  }, x, y);
}
