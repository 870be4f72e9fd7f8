// WebKitGTK for the page's tests: WebKitWebDriver drives MiniBrowser in an X server of the
// tests' own, one browser session per page, behind the part of puppeteer's page that the tests
// use. A device-pixel ratio is GTK's scale, a whole number fixed for a browser's life, and
// reduced motion GTK's animations off, asked at its start: a page at another ratio opens in a
// browser of its own. What cannot be done here (other ratios, touch, the loop heard just after
// a hidden page shows again) the tests say where they need it. Errors thrown in the page after
// it loaded are collected with every call into it. A command the driver leaves unanswered
// fails after a minute, with what the driver and its browser last wrote.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { own } from './children.mjs';

const miniBrowser = process.env.ZELT_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const answerTime = 60000;
const keys = { Space: ' ', Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', ArrowLeft: '\uE012', ArrowRight: '\uE014' };

const freePort = () => new Promise((resolve, reject) => {
  const server = net.createServer().listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  }).on('error', reject);
});

async function started(url, timeout = 10000) {
  for (const start = Date.now(); Date.now() - start < timeout;) {
    try {
      if ((await fetch(`${url}/status`, { signal: AbortSignal.timeout(1000) })).ok) return;
    } catch {}
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('WebKitWebDriver did not start');
}

// An X server on a display it picks itself; stopped with the browser. It does not reset when
// its last client goes: a reset as a session's browser closes would turn the next session's
// browser away, and WebKitWebDriver waits for ever for a browser that ended at its start.
function xServer(scale) {
  return new Promise((resolve, reject) => {
    const x = own(spawn('Xvfb', ['-displayfd', '1', '-screen', '0', `${1600 * scale}x${1200 * scale}x24`, '-nolisten', 'tcp', '-noreset'],
                        { stdio: ['ignore', 'pipe', 'ignore'] }));
    x.on('error', reject);
    x.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it took a display`)));
    x.stdout.once('data', (data) => resolve({ process: x, display: `:${String(data).trim()}` }));
  });
}

// `scale`: device pixels per CSS pixel, a whole number (GTK's scale under X), for the
// browser's life; `reducedMotion`: pages are asked for less motion (GTK's animations off).
export async function launch({ env, scale = 1, reducedMotion = false }) {
  const x = await xServer(scale);
  const port = await freePort();
  const config = fs.mkdtempSync(path.join(os.tmpdir(), 'zelt-gtk-'));
  fs.mkdirSync(path.join(config, 'gtk-3.0'));
  fs.writeFileSync(path.join(config, 'gtk-3.0', 'settings.ini'), `[Settings]\ngtk-enable-animations=${reducedMotion ? 0 : 1}\n`);
  const driver = own(spawn('WebKitWebDriver', [`--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'],
    env: { ...env, DISPLAY: x.display, GDK_SCALE: String(scale), XDG_CONFIG_HOME: config },
  }));
  // The end of what the driver and its browsers wrote, for a command's failure.
  let written = '';
  driver.stderr.on('data', (data) => { written = (written + data).slice(-2000); });
  const url = `http://127.0.0.1:${port}`;
  const server = { url, written: () => written.trim() };
  await started(url);
  const pages = new Set();
  const scaled = new Map();  // scale: a browser of its own
  return {
    pid: driver.pid,
    scaled(ratio) {
      if (ratio === scale) return this;
      if (!scaled.has(ratio)) scaled.set(ratio, launch({ env, scale: ratio, reducedMotion }));
      return scaled.get(ratio);
    },
    // One session at a time: a page still open (a test that failed) is closed first.
    async newPage() {
      for (const open of pages) await open.close().catch(() => {});
      const page = await Page.open(server);
      pages.add(page);
      page.closed = () => pages.delete(page);
      return page;
    },
    async close() {
      for (const other of scaled.values()) await other.then((browser) => browser.close(), () => {});
      for (const page of pages) await page.close().catch(() => {});
      driver.kill();
      x.process.kill();
      fs.rmSync(config, { recursive: true, force: true });
    },
  };
}

class Page {
  static async open(server) {
    const session = await call(server, '', 'POST', '/session', {
      // Over Mesa's software rasterizer, the web process's accelerated 2D canvas dies now and
      // then (an assertion in its GPU resource cache).
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation', '--enable-2d-canvas-acceleration=false'] } } },
    });
    return new Page(server, `/session/${session.sessionId}`);
  }

  constructor(server, session) {
    this.server = server;
    this.session = session;
    this.errors = [];
    this.foreign = [];
    this.mouse = {
      move: (x, y) => this.pointer([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) }]),
      click: (x, y) => this.pointer([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) },
                                     { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]),
    };
    this.keyboard = {
      press: (name) => {
        const value = keys[name] || (name.startsWith('Key') ? name.slice(3).toLowerCase() : name.replace(/^Digit/, ''));
        return this.send('POST', '/actions', { actions: [{ type: 'key', id: 'keys', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }] });
      },
    };
  }

  send(method, path, body) { return call(this.server, this.session, method, path, body); }

  pointer(actions) {
    return this.send('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }] });
  }

  async setViewport({ width, height }) {
    await this.send('POST', '/window/rect', { width, height });
    const inner = await this.evaluate(() => [innerWidth, innerHeight]);
    await this.send('POST', '/window/rect', { width: 2 * width - inner[0], height: 2 * height - inner[1] });
  }

  watchErrors() { return this.script('window.zeltErrors = []; addEventListener("error", (e) => zeltErrors.push(String(e.message)));'); }

  async goto(url) {
    await this.send('POST', '/url', { url });
    await this.watchErrors();
  }

  // Runs `body` in the page with `args`; its value, awaited, comes back as JSON.
  async script(body, args = []) {
    const { value, error, errors } = await this.send('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
        const collected = () => (window.zeltErrors || []).splice(0);
        Promise.resolve().then(() => { ${body} }).then((value) => done({ value, errors: collected() }),
                                                        (e) => done({ error: String(e && e.stack || e), errors: collected() }));`,
      args,
    });
    this.errors.push(...(errors || []));
    if (error) throw new Error(error);
    return value;
  }

  evaluate(fn, ...args) { return this.script(`return (${fn}).apply(null, arguments[0]);`, [args]); }

  $eval(selector, fn, ...args) {
    return this.script(`return (${fn})(document.querySelector(arguments[0]), ...arguments[1]);`, [selector, args]);
  }

  $$eval(selector, fn, ...args) {
    return this.script(`return (${fn})([...document.querySelectorAll(arguments[0])], ...arguments[1]);`, [selector, args]);
  }

  async waitForFunction(fn, { timeout = 30000, polling = 50 } = {}, ...args) {
    for (const start = Date.now(); ;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() - start > timeout) throw new Error(`Waiting failed: ${timeout}ms exceeded`);
      await new Promise((resolve) => setTimeout(resolve, typeof polling === 'number' ? polling : 50));
    }
  }

  async click(selector) {
    const at = await this.$eval(selector, (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await this.mouse.click(at.x, at.y);
  }

  async reload() {
    await this.send('POST', '/refresh', {});
    await this.watchErrors();
  }

  focus(selector) { return this.$eval(selector, (e) => e.focus()); }

  // The page's viewport as PNG bytes.
  async screenshot() { return Buffer.from(await this.send('GET', '/screenshot'), 'base64'); }

  async close() {
    await this.send('DELETE', '');
    this.closed?.();
  }
}

async function call(server, session, method, path, body) {
  let answer;
  try {
    const response = await fetch(server.url + session + path, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(answerTime),
    });
    answer = await response.json();
  } catch (e) {
    if (e.name !== 'TimeoutError') throw e;
    const written = server.written();
    throw new Error(`WebDriver ${method} ${session + path}: no answer in ${answerTime / 1000} s` +
                    (written ? `; the driver and browser wrote:\n${written}` : ''));
  }
  if (answer.value?.error) throw new Error(`WebDriver ${path}: ${answer.value.error}: ${answer.value.message}`);
  return answer.value;
}
