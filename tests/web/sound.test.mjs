// Sound: nothing before a gesture; after one, the looping second the demo asked for last,
// sample for sample as the capture tool has it, in phase with the picture.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import * as lib from './lib.mjs';

// Even where the browser would let it sound at once, the page waits for a gesture.
const env = lib.setup({ autoplay: true });

test('silent with a hint until a click, then the current loop from where it would be by now', async () => {
  const page = await lib.open(env.browser, env.server.url);
  await lib.waitFrames(page, 140);
  const before = await page.evaluate(() => ({ ...zelt.soundState(), samples: null }));
  assert.notEqual(before.context, 'running', 'sound before any gesture');
  assert.equal(before.playing, false, 'sound before any gesture');
  assert.ok(before.play >= 1, 'the demo asked for no sound');
  assert.equal(await page.$eval('#hint', (h) => !h.hidden && h.innerText), 'click or press a key for sound');

  // Click when the loop is well inside its second: a start from its first sample is then far off.
  await page.waitForFunction(() => Math.abs(zelt.soundState().due - 0.5) < 0.15, { timeout: 5000, polling: 5 });
  const point = await lib.canvasPoint(page, 128, 128);
  await page.mouse.click(point.x, point.y);
  const now = await lib.soundHeard(page);
  // The samples of the sound playing then (the same one, unless a new one began in between).
  const playing = await page.evaluate(() => { const s = zelt.soundState(); return { play: s.play, samples: s.samples }; });
  assert.equal(now.context, 'running');
  assert.equal(now.loop, true);
  assert.equal(await page.$eval('#hint', (h) => h.hidden), true, 'the hint stays after the sound started');
  assert.ok(Math.abs(now.ahead) < 0.02, `the loop is at ${now.heard} s at the speaker, the picture at ${now.due} s`);

  const frames = await page.evaluate(() => zelt.frames);
  const dir = lib.capture(['--frames', String(frames), '--save-sounds']);
  const want = lib.readWavSamples(path.join(dir, `sound-${String(playing.play).padStart(3, '0')}.wav`));
  assert.equal(playing.samples.length, want.length);
  const at = playing.samples.findIndex((v, i) => v !== want[i] / 32768);
  assert.equal(at, -1, `sample ${at} of sound ${playing.play}: ${playing.samples[at]} in the page, ${want[at] / 32768} captured`);
  assert.deepEqual(page.errors, []);
});
