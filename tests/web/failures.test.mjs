// Loading and failures: a note until the first frame, plain messages when the demo cannot be
// loaded (the wasm fetched once) or the page is opened from a file, and long messages that wrap.
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, test } from 'node:test';
import * as lib from './lib.mjs';

// While `holding`, the wasm's requests are held by the server until a test answers them; once
// `cutting`, their connections are dropped at once.
const held = [];
let holding = true, cutting = false;
const env = lib.setup({
  answer: (request, response) => {
    if (!holding || !/\/zelt4027\.wasm(\?|$)/.test(request.url)) return false;
    held.push(response);
    if (cutting) response.destroy();
    return true;
  },
});
after(() => held.forEach((r) => r.destroy()));

// The message on the page, the sound hint, the box's right edge and how far its text sticks out of it.
const shown = (page) => page.evaluate(() => {
  const text = document.getElementById('message-text');
  return {
    message: document.getElementById('message').hidden ? null : text.textContent,
    hint: !document.getElementById('hint').hidden,
    right: document.getElementById('message').getBoundingClientRect().right,
    overflow: text.scrollWidth - text.clientWidth,
  };
});

test('a loading note until the wasm arrives; a missing, damaged or unreachable wasm is said in a few words, fetched once', async () => {
  const cases = [
    ['missing', (r) => r.writeHead(404).end(), 'The demo could not be loaded (zelt4027.wasm: HTTP 404).'],
    ['damaged', (r) => r.writeHead(200, { 'Content-Type': 'application/wasm' }).end('not a wasm module'),
     'The demo could not be loaded (zelt4027.wasm is damaged).'],
    ['unreachable', (r) => { cutting = true; r.destroy(); }, 'The demo could not be loaded (the network failed).'],
  ];
  for (const [what, answer, text] of cases) {
    held.length = 0;
    const page = await lib.open(env.browser, env.server.url, 390, 844);
    for (let waited = 0; !held.length; waited += 50) {
      assert.ok(waited < 5000, `${what}: the page asked for no wasm`);
      await lib.sleep(50);
    }
    await lib.sleep(300);
    assert.equal((await shown(page)).message, 'loading …', `${what}: no loading note`);
    answer(held[0]);
    await page.waitForFunction(() => document.getElementById('message-text').textContent !== 'loading …', { timeout: 5000 });
    const now = await shown(page);
    assert.equal(now.message, text, what);
    assert.equal(now.hint, false, `${what}: the sound hint stays`);
    await lib.sleep(500);
    // A network stack tries again where a connection was dropped: only answered requests are counted.
    if (!cutting) assert.equal(held.length, 1, `${what}: the wasm was fetched ${held.length} times`);
    await page.close();
  }
});

test('opened from a file the page says to use a web server; a long fragment\'s message wraps inside the screen', async () => {
  const file = await lib.open(env.browser, pathToFileURL(path.join(lib.site, 'index.html')).href, 390, 844);
  await file.waitForFunction(() => /web server/.test(document.getElementById('message-text').textContent), { timeout: 5000 });
  const local = await shown(file);
  assert.equal(local.message, 'Open this page through a web server (for example: python3 -m http.server in its folder).');
  assert.equal(local.hint, false);
  await file.close();

  holding = false;
  const page = await lib.open(env.browser, `${env.server.url}#${'x'.repeat(300)}`, 390, 844);
  await lib.waitFrames(page, 1);
  const long = await shown(page);
  assert.match(long.message, /names no frame or part/);
  // MiniBrowser's window is not as narrow as asked: its own width counts.
  const width = await page.evaluate(() => innerWidth);
  assert.ok(long.right <= width && long.overflow === 0, `the message reaches ${long.right} px, its text ${long.overflow} px beyond`);
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width);
  await page.close();
});
