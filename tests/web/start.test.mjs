// Starting anywhere: a fragment of the page's address or a click on the timeline starts the
// demo at that moment, with the capture tool's frames from there on and the music at the sample
// it has reached by then.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import * as lib from './lib.mjs';

const env = lib.setup();
const rate = 44100;

// The frames and sounds of a capture from shown frame `frame`, 100 frames of them.
const from = (frame) => lib.capture(['--from', String(frame), '--frames', String(frame + 100), '--save-frames', '--save-sounds']);

// The log of shown frames and sounds played of a full run, for the time of each frame.
let log = null;
function logged() {
  log ??= path.join(lib.capture((dir) => ['--frames', '4500', '--log', path.join(dir, 'log')]), 'log');
  return log;
}

// From the capture's log: the sound current when frame `frame` is shown (its number from 1) and
// the sample frame it has reached then.
function soundAt(frame) {
  let play = 0, playedAt = 0;
  for (const line of fs.readFileSync(logged(), 'utf8').split('\n')) {
    const [ms, what, n] = line.split(' ');
    if (what === 'play') [play, playedAt] = [Number(n), Number(ms)];
    if (what === 'show' && Number(n) === frame) {
      return { play, reached: Math.floor(Number(ms) * rate / 1000) - Math.floor(playedAt * rate / 1000) };
    }
  }
  throw new Error(`frame ${frame} is not in the capture`);
}

// Opens the page at `fragment` and waits until the jump has shown its frame.
async function openAt(fragment) {
  const page = await lib.open(env.browser, env.server.url + fragment);
  await page.waitForFunction(() => zelt.jump?.ms != null, { timeout: 30000, polling: 5 });
  return page;
}

const apart = (a, b) => Math.min(Math.abs(a - b), 1 - Math.abs(a - b));

// Waits until run `run` of the demo in the page (a jump begins one) shows the frame it jumped to.
const jumped = (page, run) => page.waitForFunction((n) => zelt.run === n && zelt.jump?.ms != null,
                                                   { timeout: 30000, polling: 5 }, run);

test('#D, #frame=2700 and #c start at that frame of a run from the start, with its music; a fragment that names no moment starts at the beginning', async () => {
  for (const [fragment, frame] of [['#D', 2595], ['#frame=2700', 2700], ['#c', 1663], ['#frame=0', 0], ['#D0', 0]]) {
    const dir = from(Math.max(frame, 1));
    if (!frame) {
      const page = await lib.open(env.browser, env.server.url + fragment);
      await lib.waitFrames(page, 1);
      const first = await lib.canvasFrame(page);
      assert.equal(first.frames, 1, `${fragment}: not from the start`);
      lib.assertFrame(first, dir, 1, fragment);
      assert.match(await page.$eval('#message-text', (m) => m.textContent), /names no frame or part/);
      assert.equal(await page.evaluate(() => zelt.jump === undefined), true, `${fragment}: a jump`);
      await page.close();
      continue;
    }
    const page = await openAt(fragment);
    const shown = await lib.canvasFrame(page);
    const state = await page.evaluate(() => ({ jump: zelt.jump, message: document.getElementById('message').hidden,
                                               sound: zelt.soundState(), where: document.getElementById('where').textContent }));
    assert.equal(state.jump.frame, frame, `${fragment}: the frame jumped to`);
    assert.ok(shown.frames >= frame && shown.frames < frame + 100, `${fragment}: frame ${shown.frames} on the canvas`);
    lib.assertFrame(shown, dir, shown.frames, fragment);
    assert.equal(state.message, true, `${fragment}: the note stays after the jump`);
    assert.match(state.where, new RegExp(`^${fragment.length === 2 ? fragment[1].toUpperCase() : 'D'} · frame \\d+$`));

    // The sound current at the frame, taken over at the sample it has reached.
    const want = soundAt(frame);
    const samples = lib.readWavSamples(path.join(dir, `sound-${String(want.play).padStart(3, '0')}.wav`));
    assert.equal(state.sound.play, 1, `${fragment}: sounds played by the page`);
    assert.equal(state.sound.start, want.reached % samples.length, `${fragment}: the sample the sound begins with`);
    assert.equal(state.sound.samples.findIndex((v, i) => v !== samples[i] / 32768), -1, `${fragment}: the sound's samples`);

    // After a gesture the loop sounds where it has got to since that sample.
    const point = await lib.canvasPoint(page, 128, 128);
    await page.mouse.click(point.x, point.y);
    const now = await lib.soundHeard(page);
    const expected = (state.sound.start / rate + (now.at - state.jump.loaded) / 1000) % 1;
    assert.ok(apart(now.heard, expected) < 0.05, `${fragment}: the loop is at ${now.heard} s, due at ${expected} s`);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('the timeline marks the start-up and the parts; a click jumps to the frame under it, a part\'s letter to the part, and the sound stays on', async () => {
  const page = await lib.open(env.browser, env.server.url);
  await lib.waitFrames(page, 120);
  const parts = await page.$$eval('#bar .part', (all) => all.map((p) => {
    const r = p.getBoundingClientRect();
    return { name: p.textContent, title: p.title, x: r.left, y: r.top + r.height / 2, width: r.width };
  }));
  assert.deepEqual(parts.map((p) => p.title), ['start-up: frames 1–98', 'A: frames 99–880', 'B: frames 881–1662',
                                               'C: frames 1663–2594', 'D: frames 2595–3376', 'E: frames 3377–4408']);
  // The marker is inside part A's stretch at the frame on the canvas.
  const { frames, left } = await page.evaluate(() => ({
    frames: zelt.frames, left: document.getElementById('marker').getBoundingClientRect().left + 1 }));
  const a = parts[1];
  assert.ok(Math.abs(left - (a.x + (frames - 99 + 0.5) / 782 * a.width)) < 2, `marker at ${left} for frame ${frames}`);

  // Sound on, then four tenths into D's stretch, away from its letter: the sound stays on.
  const point = await lib.canvasPoint(page, 128, 128);
  await page.mouse.click(point.x, point.y);
  await page.waitForFunction(() => zelt.soundState().playing, { timeout: 5000 });
  const d = parts[4];
  const x = Math.round(d.x + 0.4 * d.width);
  await page.mouse.click(x, d.y);
  await jumped(page, 2);
  const shown = await lib.canvasFrame(page);
  const jump = await page.evaluate(() => ({ ...zelt.jump, hash: location.hash }));
  assert.equal(jump.hash, `#frame=${jump.frame}`);
  assert.equal(jump.frame, 2595 + Math.floor((x - d.x) / d.width * 782), 'the frame under the pointer');
  lib.assertFrame(shown, from(jump.frame), shown.frames, `after the click at frame ${jump.frame}`);
  assert.ok(shown.frames >= jump.frame && shown.frames < jump.frame + 100);
  await page.waitForFunction(() => zelt.soundState().heard !== null, { timeout: 5000 });

  const c = await page.$eval('#bar .part:nth-child(4) a', (l) => { const r = l.getBoundingClientRect(); return { x: r.left + 3, y: r.top + 3 }; });
  await page.mouse.click(c.x, c.y);
  await jumped(page, 3);
  assert.deepEqual(await page.evaluate(() => [location.hash, zelt.jump.frame]), ['#C', 1663]);
  const atC = await lib.canvasFrame(page);
  lib.assertFrame(atC, from(1663), atC.frames, 'after a click on C');
  assert.deepEqual(page.errors, []);
});

test('#A2: the second cycle\'s part A, and how long the jump takes', async (t) => {
  const page = await openAt('#A2');
  const shown = await lib.canvasFrame(page);
  const jump = await page.evaluate(() => zelt.jump);
  assert.equal(jump.frame, 4409);
  lib.assertFrame(shown, from(4409), shown.frames, '#A2');
  assert.equal(await page.$eval('#where', (w) => w.textContent.split(' ')[0]), 'A2');
  t.diagnostic(`#A2: fast-forward of 4408 frames ${Math.round(jump.ms)} ms, frame 4409 shown ${Math.round(jump.loaded)} ms after the page began`);
  assert.deepEqual(page.errors, []);
});

test('#frame=100000000 keeps the page answering with its progress moving; Cancel plays on from the frame reached, and so does ESC', async () => {
  const page = await lib.open(env.browser, `${env.server.url}#frame=100000000`, 390, 844);
  await page.waitForFunction(() => zelt.jump, { timeout: 10000 });
  let last = -1;
  for (let i = 0; i < 6; i++) {
    const asked = Date.now();
    const now = await page.evaluate(() => {
      const bar = document.getElementById('progress');
      return { value: bar.value, max: bar.max, shown: !bar.hidden, left: document.getElementById('left').textContent };
    });
    const answered = Date.now() - asked;
    assert.ok(answered < 500, `the page answered after ${answered} ms`);
    assert.deepEqual([now.shown, now.max], [true, 99999999]);
    assert.ok(now.value > last, `the progress stands at ${now.value}`);
    if (i) assert.match(now.left, /^about \d+ (s|min|h|days) left$/);
    last = now.value;
    await lib.sleep(400);
  }
  assert.equal(await page.$eval('#cancel', (b) => b.textContent), 'Cancel');
  await page.click('#cancel');
  await page.waitForFunction(() => zelt.jump.ms != null, { timeout: 10000 });
  const shown = await lib.canvasFrame(page);
  assert.ok(shown.frames > last && shown.frames < 100000000, `frame ${shown.frames} after the cancel`);
  lib.assertFrame(shown, from(shown.frames), shown.frames, 'after Cancel');
  assert.match(await page.$eval('#where', (w) => w.textContent), /^[A-E]\d* · frame \d+$/);
  assert.equal(await page.$eval('#course', (c) => c.hidden), true, 'a cancelled jump stays on the timeline\'s course');
  assert.deepEqual(page.errors, []);
  await page.close();

  const escaped = await lib.open(env.browser, `${env.server.url}#E99999`);
  await escaped.waitForFunction(() => document.getElementById('progress').value > 0, { timeout: 10000 });
  await escaped.keyboard.press('Escape');
  await escaped.waitForFunction(() => zelt.jump.ms != null, { timeout: 10000 });
  const frames = await escaped.evaluate(() => zelt.frames);
  assert.ok(frames < 100000, `frame ${frames} after ESC`);
  await lib.waitFrames(escaped, frames + 50);
  assert.equal(await escaped.evaluate(() => zelt.finished), false, 'ESC reached the demo');
  await escaped.close();
});
