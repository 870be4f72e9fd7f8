// The page's clock and keys: the frame rate of the first part, SPACE as the capture tool
// takes it at the same frame (and the readout then in part B), and ESC's end.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as lib from './lib.mjs';

const env = lib.setup();

test('a frame every 19 ms in the first part, SPACE skips to the second as in the capture, ESC ends the demo', async () => {
  const page = await lib.open(env.browser, env.server.url);
  await lib.waitFrames(page, 140);
  const from = await page.evaluate(() => ({ frames: zelt.frames, ms: performance.now() }));
  await lib.sleep(5000);
  const to = await page.evaluate(() => ({ frames: zelt.frames, ms: performance.now() }));
  const rate = (to.frames - from.frames) * 1000 / (to.ms - from.ms);
  assert.ok(to.frames < 881, 'the first part ended during the measurement');
  // The capture tool's rate: the demo sleeps 19 ms after each frame, which its clock says took no time.
  assert.ok(Math.abs(rate - 1000 / 19) < 0.5, `${rate.toFixed(2)} frames per second`);

  await page.keyboard.press(' ');
  await lib.waitKeysTaken(page, 1);
  const skip = await page.evaluate(() => zelt.keyLog[0]);
  assert.equal(skip.code, 32);
  await lib.waitFrames(page, skip.frame + 120);
  await page.keyboard.press('KeyP');
  await lib.waitKeysTaken(page, 2);
  const paused = await lib.waitStill(page);
  // The readout and the marker follow the part on screen, 32 + 120 frames or so into B.
  const readout = await page.evaluate(() => {
    const b = document.querySelector('#bar .part:nth-child(3)').getBoundingClientRect();
    const m = document.getElementById('marker').getBoundingClientRect();
    return { where: document.getElementById('where').textContent, course: !document.getElementById('course').hidden,
             into: (m.left + m.width / 2 - b.left) / b.width, announced: document.getElementById('announce').textContent };
  });
  assert.equal(readout.where, `B · frame ${paused}`);
  assert.equal(readout.announced, 'part B');
  assert.ok(readout.course, 'the page does not say that the frames left the timeline\'s course');
  const into = (paused - skip.frame - 0.5) / 782;
  assert.ok(Math.abs(readout.into - into) < 0.01, `the marker is ${readout.into} into B, not ${into}`);
  const shown = await lib.canvasFrame(page);
  const dir = lib.capture(['--frames', String(paused), '--save-frames', '--key', `${skip.frame}:SPACE`]);
  lib.assertFrame(shown, dir, paused, `after SPACE at frame ${skip.frame}`);

  await page.keyboard.press('Escape');
  await page.waitForFunction(() => zelt.finished, { timeout: 5000 });
  assert.equal(await page.evaluate(() => zelt.frames), paused + 32, 'ESC fades out in 32 frames');
  const message = await page.$eval('#message', (m) => ({ hidden: m.hidden, text: m.innerText }));
  assert.ok(!message.hidden && /ended/.test(message.text), `the page does not say the demo ended: ${message.text}`);
  // The demo begins again in the same page.
  await page.click('#again');
  await page.waitForFunction(() => zelt.run === 2 && zelt.frames >= 1 && !zelt.finished, { timeout: 10000, polling: 5 });
  assert.deepEqual(page.errors, []);
});
