// Every screen and every hand: whole device pixels at any ratio, the buttons by touch on a
// phone, and a focused control that keeps SPACE and Enter for itself.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as lib from './lib.mjs';

const env = lib.setup();

// Pauses the demo with P (its key log then holds `keys` keys) and returns the frame on the canvas.
async function pause(page, keys = 1) {
  await page.keyboard.press('KeyP');
  await lib.waitKeysTaken(page, keys);
  await lib.waitStill(page);
  return lib.canvasFrame(page);
}

// Phones and a laptop's 125 %; where ratios are whole and windows wide (WebKitGTK), 2 and 3.
const screens = lib.unable('fraction') ? [[1100, 900, 2], [600, 800, 3]] : [[390, 844, 3], [1536, 864, 1.25], [412, 915, 2.625]];
test(`every picture pixel is a whole block of device pixels at device-pixel ratios ${screens.map((s) => s[2]).join(', ')}`, async () => {
  for (const [width, height, ratio] of screens) {
    const what = `${width} x ${height} at ${ratio}`;
    const page = await lib.open(env.browser, env.server.url, width, height, { ratio });
    await lib.waitFrames(page, 200);
    const shown = await pause(page);
    const { box, factor } = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { box: { left: r.left, top: r.top, width: r.width, height: r.height }, factor: zelt.factor };
    });
    // The largest whole factor that fits the stage's device pixels.
    const stage = await page.$eval('#stage', (s) => s.getBoundingClientRect().toJSON());
    assert.equal(factor, Math.floor(Math.min(stage.width * ratio, stage.height * ratio) / 256), `${what}: factor`);
    const shot = await lib.screenshot(page);
    const left = Math.round(box.left * ratio), top = Math.round(box.top * ratio);
    for (const [value, name] of [[box.left * ratio, 'left'], [box.top * ratio, 'top'],
                                 [box.width * ratio - 256 * factor, 'width'], [box.height * ratio - 256 * factor, 'height']]) {
      // Firefox keeps lengths in sixtieths of a CSS pixel; its paint snaps them (the screenshot below tells).
      assert.ok(Math.abs(value - Math.round(value)) < (lib.engine === 'firefox' ? 0.03 : 0.001), `${what}: the canvas's ${name} is ${value} device pixels`);
    }
    const at = lib.firstBlockDifference(shot, left, top, factor, shown);
    assert.equal(at, null, `${what}: device pixel ${JSON.stringify(at)} of the canvas is not its picture pixel`);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('on a 390 px touch screen the buttons and the timeline\'s parts are 44 px and work by tap: a toggle and next part give the capture\'s frames, the readout says B, pause stops the frames', { skip: lib.unable('touch') }, async () => {
  const page = await lib.open(env.browser, env.server.url, 390, 844, { ratio: 3, touch: true });
  await lib.waitFrames(page, 150);
  assert.equal(await page.$eval('#hint', (h) => h.textContent), 'tap for sound');

  // Nothing is wider than the screen, the key panel included, and every target is 44 px.
  await page.tap('#keys summary');
  const layout = await page.evaluate(() => {
    const size = (e) => {
      const r = e.getBoundingClientRect();
      return { name: e.getAttribute('aria-label') || e.textContent, part: e.matches('.part'), left: r.left, right: r.right,
               width: r.width, height: r.height };
    };
    return {
      open: document.getElementById('keys').open,
      scroll: document.documentElement.scrollWidth,
      panel: size(document.querySelector('#keys .panel')),
      keyColumn: size(document.querySelector('#keys td')),
      targets: [...document.querySelectorAll('button:not([hidden]), #keys summary, #bar .part')].filter((e) => e.offsetParent).map(size),
    };
  });
  assert.ok(layout.open, 'the key panel did not open');
  assert.ok(layout.scroll <= 390, `the page is ${layout.scroll} px wide`);
  for (const box of [layout.panel, layout.keyColumn]) assert.ok(box.left >= 0 && box.right <= 390, `${JSON.stringify(box)} is off the screen`);
  const small = layout.targets.filter((t) => t.height < 44 || t.width < 44);
  assert.deepEqual(small, [], 'targets smaller than 44 x 44 px');
  for (const name of ['pause (P)', 'next part (SPACE)']) assert.ok(layout.targets.some((t) => t.name === name), `no button named ${name}`);
  await page.tap('#keys summary');

  await page.tap('[aria-label="glare G"]');
  await lib.waitKeysTaken(page, 1);
  await lib.waitFrames(page, (await page.evaluate(() => zelt.frames)) + 2);
  assert.equal(await page.$eval('[aria-label="glare G"]', (b) => b.getAttribute('aria-pressed')), 'true');
  await page.tap('[aria-label="next part (SPACE)"]');
  await lib.waitKeysTaken(page, 2);
  const [glare, skip] = await page.evaluate(() => zelt.keyLog);
  assert.deepEqual([glare.code, skip.code], [71, 32]);
  assert.ok(skip.frame < 880, `SPACE taken at frame ${skip.frame}, after part A`);
  await lib.waitFrames(page, skip.frame + 40);

  await page.tap('[aria-label="pause (P)"]');
  await lib.waitKeysTaken(page, 3);
  const paused = await lib.waitStill(page);
  const shown = await lib.canvasFrame(page);
  await lib.sleep(1000);
  assert.equal(await page.evaluate(() => zelt.frames), paused, 'frames were shown while paused');
  assert.equal(await page.$eval('[aria-label="pause (P)"]', (b) => b.getAttribute('aria-pressed')), 'true');
  const state = await page.evaluate(() => ({ where: document.getElementById('where').textContent,
                                             course: !document.getElementById('course').hidden }));
  assert.equal(state.where, `B · frame ${paused}`);
  assert.ok(state.course, 'the page does not say that the frames left the timeline\'s course');
  const dir = lib.capture(['--frames', String(paused), '--save-frames', '--key', `${glare.frame}:G`, '--key', `${skip.frame}:SPACE`]);
  lib.assertFrame(shown, dir, paused, `after G at ${glare.frame} and SPACE at ${skip.frame}`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a focused control takes SPACE and Enter, other keys still reach the demo; quit asks first', async () => {
  const page = await lib.open(env.browser, env.server.url);
  await lib.waitFrames(page, 140);
  await page.focus('#keys summary');
  await page.keyboard.press(' ');
  assert.equal(await page.$eval('#keys', (d) => d.open), true, 'SPACE did not open the focused key panel');
  await page.focus('[aria-label="pause (P)"]');
  await page.keyboard.press('Enter');
  await lib.waitKeysTaken(page, 1);
  await page.keyboard.press('KeyP');
  await lib.waitKeysTaken(page, 2);
  assert.deepEqual(await page.evaluate(() => zelt.keyLog.map((k) => k.code)), [80, 80], 'the keys the demo took');

  // ESC in the question answers it, not the demo; its quit button sends ESC.
  await page.click('#quit');
  await page.keyboard.press('Escape');
  await lib.sleep(300);
  assert.equal(await page.$eval('#quit-dialog', (d) => d.open), false);
  assert.equal(await page.evaluate(() => zelt.keyLog.length), 2, 'a key reached the demo');
  await page.click('#quit');
  await page.click('#quit-dialog button[value="quit"]');
  await page.waitForFunction(() => zelt.finished, { timeout: 5000 });
  assert.equal(await page.evaluate(() => zelt.keyLog.at(-1).code), 27);
  assert.deepEqual(page.errors, []);
  await page.close();
});
