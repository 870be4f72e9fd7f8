// The canvas shows the capture tool's frames, enlarged by the largest whole factor that fits.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as lib from './lib.mjs';

const env = lib.setup();

// The screenshot of the canvas is its picture with each pixel a factor x factor square.
async function assertEnlarged(page, shown, what) {
  const { factor, box } = await page.evaluate(() => {
    const stage = document.getElementById('stage');
    const { width, height } = zelt.picture;
    const r = document.getElementById('screen').getBoundingClientRect();
    return {
      factor: Math.floor(Math.min(stage.clientWidth / width, stage.clientHeight / height)),
      box: { x: r.left, y: r.top, width: r.width, height: r.height },
    };
  });
  assert.ok(factor >= 1, `${what}: the stage is smaller than the picture`);
  assert.deepEqual([box.width, box.height], [shown.width * factor, shown.height * factor],
                   `${what}: the canvas is not shown at the largest whole factor (${factor})`);
  const shot = await lib.screenshot(page, box);
  assert.deepEqual([shot.width, shot.height], [box.width, box.height], `${what}: screenshot size`);
  const at = lib.firstBlockDifference(shot, 0, 0, factor, shown);
  assert.equal(at, null, `${what}: screen pixel ${JSON.stringify(at)} is not its canvas pixel`);
  return factor;
}

test('title, sizes screen and a paused frame of the first part, pointer included, as the capture tool renders them; P resumes', async () => {
  const page = await lib.open(env.browser, env.server.url, 1100, 900);
  await lib.waitFrames(page, 1);
  const title = await lib.canvasFrame(page);
  assert.equal(title.frames, 1, 'the title stays for a second');
  const point = await lib.canvasPoint(page, 60, 70);
  await page.mouse.move(point.x, point.y);
  await lib.waitFrames(page, 98);
  const sizes = await lib.canvasFrame(page);
  assert.equal(sizes.frames, 98, 'the sizes screen stays for three seconds');

  await lib.waitFrames(page, 200);
  await page.keyboard.press('KeyP');
  await lib.waitKeysTaken(page, 1);
  const paused = await lib.waitStill(page, 500);
  const frame = await lib.canvasFrame(page);
  assert.equal(frame.frames, paused);
  assert.ok(paused > 131 && paused < 881, `paused at frame ${paused}, not inside the first part`);

  const dir = lib.capture(['--frames', String(paused), '--save-frames', '--mouse', '60,70']);
  lib.assertFrame(title, dir, 1, 'title');
  lib.assertFrame(sizes, dir, 98, 'sizes screen');
  lib.assertFrame(frame, dir, paused, 'paused frame');

  assert.equal(await assertEnlarged(page, frame, 'at 1100 x 900'), 3);
  await page.setViewport({ width: 700, height: 600, deviceScaleFactor: 1 });
  await page.waitForFunction(() => zelt.factor === 2, { timeout: 5000 });
  assert.equal(await assertEnlarged(page, frame, 'at 700 x 600'), 2);

  await lib.sleep(1000);
  assert.equal(await page.evaluate(() => zelt.frames), paused, 'frames were shown while paused');
  await page.keyboard.press('KeyP');
  await lib.waitFrames(page, paused + 25, 5000);
  assert.deepEqual(page.errors, []);
  assert.deepEqual(page.foreign, [], 'requests beyond the page\'s own files');
});
