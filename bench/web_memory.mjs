// The page's memory over a long run, in one engine: the browser's processes' resident memory
// (all of them, summed, and the largest alone: the page's content process), once a minute.
//   demo (the default): the demo's page with its sound on, the same without sound, and a
//     page that only draws a 256 x 256 picture 50 times a second with no demo. Growth with
//     all is the browser's own; growth with the demo alone is the page's, and where the sound
//     is on alone, the sound's. Each minute also says how far the music heard is from the
//     picture.
//   pages: pages with nothing of the demo, each doing one thing that the demo's page does
//     about 50 times a second (nothing, for the engine's own drift): growth there is the
//     engine's own.
// A page whose process crashes (or that stops answering) is measured up to its last minute.
//   cd tests/web && npm ci && cd ../.. && cmake --build --preset web
//   ZELT_BROWSER=webkit node bench/web_memory.mjs [MINUTES] [demo|pages]   (default 20, demo)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import * as lib from '../tests/web/lib.mjs';

const minutes = Number(process.argv[2] || 20);
const mode = process.argv[3] || 'demo';
if (!['demo', 'pages'].includes(mode)) throw new Error(`${mode}: demo or pages`);

// The resident kilobytes of `pid` and every process under it.
function tree(pid) {
  const out = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,rss=']).toString().trim().split('\n').map((l) => l.trim().split(/\s+/).map(Number));
  const kids = new Map();
  for (const [p, parent] of out) kids.set(parent, [...(kids.get(parent) || []), p]);
  const rss = new Map(out.map(([p, , r]) => [p, r]));
  const all = [];
  for (const todo = [pid]; todo.length;) {
    const p = todo.pop();
    all.push(rss.get(p) || 0);
    todo.push(...(kids.get(p) || []));
  }
  return { total: all.reduce((a, b) => a + b, 0), largest: Math.max(...all) };
}

// The browser's own process: puppeteer's, or the WebDriver's for WebKitGTK.
const rootOf = (browser) => browser.process?.()?.pid ?? browser.pid;

// A page of its own that runs `body` (which counts its steps in window.steps).
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelt-pages-'));
function pageOf(name, html, body) {
  const file = path.join(folder, `${name}.html`);
  fs.writeFileSync(file, `<!doctype html><meta charset="utf-8">${html}<script>window.steps = 0;\n${body}\n</script>`);
  return pathToFileURL(file).href;
}
const still = pageOf('still', '<canvas id="c" width="256" height="256"></canvas>', `
const c = document.getElementById('c').getContext('2d'), image = c.createImageData(256, 256);
setInterval(() => { image.data.fill(window.steps++ & 255); c.putImageData(image, 0, 0); }, 20);`);
// The readout's text under the picture, a new frame number each time; the same text set each
// time; the wasm's sleeps, a timeout of 19 ms in a promise, one after another, the same with
// a call into a wasm module at each, as each sleep ends, and with two new views of a wasm
// memory at each, as the page makes of the wasm's heap for a frame. The module, by hand:
//   (module (memory (export "memory") 1) (func (export "step") (param i32) (result i32) local.get 0 i32.const 1 i32.add))
const wasm = [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 6, 1, 0x60, 1, 0x7f, 1, 0x7f, 3, 2, 1, 0, 5, 3, 1, 0, 1, 7, 0x11, 2, 6,
              ...Buffer.from('memory'), 2, 0, 4, ...Buffer.from('step'), 0, 0, 0x0a, 9, 1, 7, 0, 0x20, 0, 0x41, 1, 0x6a, 0x0b];
const pages = {
  nothing: pageOf('nothing', '<p>nothing</p>', ''),
  still,
  'new text': pageOf('text', '<span id="w"></span>', `
const w = document.getElementById('w');
setInterval(() => { w.textContent = 'A · frame ' + ++window.steps; }, 20);`),
  'same text': pageOf('same', '<span id="w"></span>', `
const w = document.getElementById('w');
setInterval(() => { window.steps++; w.textContent = 'A · frame 1234'; }, 20);`),
  timeouts: pageOf('timeouts', '<p>timeouts</p>', `
(function step() { window.steps++; new Promise((resolve) => setTimeout(resolve, 19)).then(step); })();`),
  views: pageOf('views', '<p>views</p>', `
const memory = new WebAssembly.Memory({ initial: 256 });
(function step() {
  for (let i = 0; i < 2; i++) window.steps += new Uint8Array(memory.buffer).subarray(4096 * i, 4096 * i + 262144)[0] + 1;
  new Promise((resolve) => setTimeout(resolve, 19)).then(step);
})();`),
  'wasm calls': pageOf('calls', '<p>wasm calls</p>', `
WebAssembly.instantiate(new Uint8Array([${wasm}])).then(({ instance }) => {
  (function step() { window.steps = instance.exports.step(window.steps); new Promise((resolve) => setTimeout(resolve, 19)).then(step); })();
});`),
};

async function measure(what, url) {
  const pulse = await lib.soundServer();
  const browser = await lib.launch({ pulse, autoplay: true });
  const page = await lib.open(browser, url);
  if (what === 'demo with sound') {
    await lib.waitFrames(page, 1);
    const point = await lib.canvasPoint(page, 128, 128);
    await page.mouse.click(point.x, point.y);
  }
  const rows = [];
  let crashed = null;
  for (let minute = 0; minute <= minutes && !crashed; minute++) {
    if (minute) await lib.sleep(60000);
    const { total, largest } = tree(rootOf(browser));
    let seen;
    try {
      seen = await page.evaluate(() => ({ frames: window.zelt?.frames ?? null, steps: window.steps ?? null,
                                          ahead: window.zelt?.soundState().ahead ?? null }));
    } catch (e) {
      crashed = { minute, error: String(e.message).split('\n')[0] };
      console.log(`${lib.engine} ${what} minute ${minute}: the page is gone (${crashed.error})`);
      break;
    }
    const { frames, steps, ahead } = seen;
    rows.push({ minute, total, largest });
    console.log(`${lib.engine} ${what} minute ${minute}: ${Math.round(total / 1024)} MB in all, ${Math.round(largest / 1024)} MB the largest process` +
                (frames === null ? '' : `, frame ${frames}, music ${ahead === null ? '-' : Math.round(ahead * 1000)} ms ahead`) +
                (steps === null ? '' : `, ${steps} steps`));
  }
  await browser.close().catch(() => {});
  await pulse.stop();
  const first = rows[1] || rows[0], last = rows.at(-1);
  return { what, crashed, first, last, growth: first && (last.largest - first.largest) / 1024 / Math.max(1, last.minute - first.minute) };
}

const server = mode === 'demo' ? await lib.serve() : null;
const results = await Promise.all(mode === 'demo'
  ? [measure('demo with sound', server.url), measure('demo without sound', server.url), measure('still', still)]
  : Object.entries(pages).map(([what, url]) => measure(what, url)));
server?.close();
fs.rmSync(folder, { recursive: true, force: true });
for (const { what, crashed, first, last, growth } of results) {
  console.log(`${lib.engine} ${what}: ` +
              (first ? `${growth.toFixed(2)} MB a minute (the largest process, minute ${first.minute} to ${last.minute}: ` +
                       `${Math.round(first.largest / 1024)} to ${Math.round(last.largest / 1024)} MB)` : 'not measured') +
              (crashed ? `; its page was gone at minute ${crashed.minute}: ${crashed.error}` : ''));
}
process.exit(0);
