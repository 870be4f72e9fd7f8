// The music as heard against the picture, over several loads (the fault showed on some only):
// from the first tap, after two minutes, after P, SPACE and a jump (the sound stays on); no
// key reaches the demo while a jump runs, and nothing moves under the pointer then.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as lib from './lib.mjs';

const env = lib.setup();

// The loop at the speaker stays within 20 ms of the picture at 20 looks 50 ms apart, from half
// a second after a sample of it is out (the page has had its first looks at the engine's early
// clock). A look hears nothing while a loop started again has its first sample still to come,
// or while the output clock stands still (WebKitGTK's, for about a second soon after it
// starts): the watch goes on past those, for at most 5 s.
async function inStep(page, what) {
  await page.waitForFunction(() => zelt.soundState().heard !== null, { timeout: 10000, polling: 5 });
  await lib.sleep(500);
  let heard = 0, looks = 0;
  for (const until = Date.now() + 5000; heard < 20 && Date.now() < until; await lib.sleep(50)) {
    const { ahead, context } = await page.evaluate(() => ({ ...zelt.soundState(), samples: null }));
    assert.equal(context, 'running', `${what}: the sound`);
    looks++;
    if (ahead === null) continue;
    assert.ok(Math.abs(ahead) < 0.02, `${what}: the music is ${Math.round(ahead * 1000)} ms ahead of the picture`);
    heard++;
  }
  assert.equal(heard, 20, `${what}: the music was heard at ${heard} of ${looks} looks in 5 s`);
}

const framesNow = (page) => page.evaluate(() => zelt.frames);

test('in step from the first tap, after P, after SPACE and after a jump, on four loads', async () => {
  for (let load = 1; load <= 4; load++) {
    const page = await lib.open(env.browser, env.server.url);
    await lib.waitFrames(page, 110);
    const point = await lib.canvasPoint(page, 128, 128);
    await page.mouse.click(point.x, point.y);
    await inStep(page, `load ${load}, the first tap`);
    await lib.sleep(2000);
    await inStep(page, `load ${load}, 2 s on`);

    await page.keyboard.press('KeyP');
    await lib.waitKeysTaken(page, 1);
    await lib.sleep(600);
    await inStep(page, `load ${load}, paused`);
    await page.keyboard.press('KeyP');
    await lib.waitKeysTaken(page, 2);
    await lib.waitFrames(page, (await framesNow(page)) + 30);
    await inStep(page, `load ${load}, after P again`);

    await page.keyboard.press(' ');
    await lib.waitKeysTaken(page, 3);
    await lib.waitFrames(page, (await framesNow(page)) + 40);
    await inStep(page, `load ${load}, after SPACE`);

    await page.evaluate(() => { location.hash = 'C'; });
    await page.waitForFunction(() => zelt.run === 2 && zelt.jump?.ms != null, { timeout: 30000, polling: 5 });
    await inStep(page, `load ${load}, after a jump to C`);
    assert.equal(await page.$eval('#hint', (h) => h.hidden), true, `load ${load}: the page asks for a tap after the jump`);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// The output clock and the picture's part ways by a few milliseconds a second in some engines:
// the page keeps the music where the picture is however long it plays.
test('in step for two minutes', async () => {
  const page = await lib.open(env.browser, env.server.url);
  await lib.waitFrames(page, 110);
  const point = await lib.canvasPoint(page, 128, 128);
  await page.mouse.click(point.x, point.y);
  for (const start = Date.now(); Date.now() - start < 120000; await lib.sleep(8000))
    await inStep(page, `${Math.round((Date.now() - start) / 1000)} s after the first tap`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('while a jump runs the layout stays and no click, tap or key reaches the demo; a click on the timeline jumps again', async () => {
  const page = await lib.open(env.browser, `${env.server.url}#frame=100000000`);
  await page.waitForFunction(() => document.getElementById('progress').value > 0, { timeout: 10000 });
  const boxes = () => page.$$eval('#bar .part, #controls button', (all) => all.map((e) => JSON.stringify(e.getBoundingClientRect())));
  const before = await boxes();
  assert.ok(before.length > 10, 'no timeline or buttons while jumping');
  // Two clicks 20 ms apart on the scroller's button, a key, then a click on part B's stretch.
  const scroller = await page.$eval('[aria-label="scroller 1"]', (b) => { const r = b.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; });
  await page.mouse.click(scroller.x, scroller.y);
  await lib.sleep(20);
  await page.mouse.click(scroller.x, scroller.y);
  await page.keyboard.press('KeyG');
  assert.deepEqual(await boxes(), before, 'the layout moved while jumping');
  const b = await page.$eval('#bar .part:nth-child(3)', (p) => { const r = p.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; });
  await page.mouse.click(b.x, b.y);
  await page.waitForFunction(() => zelt.run === 2 && zelt.jump?.ms != null, { timeout: 30000, polling: 5 });
  await lib.waitFrames(page, (await framesNow(page)) + 10);
  const state = await page.evaluate(() => ({ keys: zelt.keyLog, frame: zelt.jump.frame,
                                             scroller: document.querySelector('[aria-label="scroller 1"]').getAttribute('aria-pressed') }));
  assert.deepEqual(state.keys, [], 'keys the demo took during the jumps');
  assert.equal(state.scroller, 'true', 'the scroller went off');
  assert.ok(state.frame > 881 && state.frame < 1663, `the timeline's click jumped to frame ${state.frame}`);
  assert.deepEqual(page.errors, []);
  await page.close();
});
