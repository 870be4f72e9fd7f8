// The page's memory over a long run, in one engine: the browser's processes' resident memory
// (all of them, summed, and the largest alone: the page's content process), once a minute,
// for the demo's page with its sound on, the same without sound, and a page that only draws
// a 256 x 256 picture 50 times a second with no demo. Growth with all is the browser's own;
// growth with the demo alone is the page's, and where the sound is on alone, the sound's.
// Each minute also says how far the music heard is from the picture.
//   cd tests/web && npm ci && cd ../.. && cmake --build --preset web
//   ZELT_BROWSER=firefox node bench/web_memory.mjs [MINUTES]   (default 20)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as lib from '../tests/web/lib.mjs';

const minutes = Number(process.argv[2] || 20);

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

const still = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zelt-still-')), 'index.html');
fs.writeFileSync(still, `<!doctype html><canvas id="c" width="256" height="256"></canvas><script>
const c = document.getElementById('c').getContext('2d'), image = c.createImageData(256, 256);
let n = 0;
setInterval(() => { image.data.fill(n++ & 255); c.putImageData(image, 0, 0); }, 20);
</script>`);

async function measure(what, url) {
  const pulse = await lib.soundServer();
  const browser = await lib.launch({ pulse: pulse.address, autoplay: true });
  const page = await lib.open(browser, url);
  if (what === 'demo with sound') {
    await lib.waitFrames(page, 1);
    const point = await lib.canvasPoint(page, 128, 128);
    await page.mouse.click(point.x, point.y);
  }
  const rows = [];
  for (let minute = 0; minute <= minutes; minute++) {
    if (minute) await lib.sleep(60000);
    const { total, largest } = tree(rootOf(browser));
    const { frames, ahead } = await page.evaluate(() => ({ frames: window.zelt?.frames ?? null, ahead: window.zelt?.soundState().ahead ?? null }));
    rows.push({ minute, total, largest, frames });
    console.log(`${lib.engine} ${what} minute ${minute}: ${Math.round(total / 1024)} MB in all, ${Math.round(largest / 1024)} MB the largest process` +
                (frames === null ? '' : `, frame ${frames}, music ${ahead === null ? '-' : Math.round(ahead * 1000)} ms ahead`));
  }
  await browser.close();
  await pulse.stop();
  const first = rows[1] || rows[0], last = rows.at(-1);
  return { what, growth: (last.largest - first.largest) / 1024 / Math.max(1, last.minute - first.minute) };
}

const server = await lib.serve();
const results = await Promise.all([measure('demo with sound', server.url), measure('demo without sound', server.url),
                                   measure('still', `file://${still}`)]);
server.close();
for (const { what, growth } of results) console.log(`${lib.engine} ${what}: ${growth.toFixed(2)} MB a minute (the largest process, from minute 1)`);
process.exit(0);
