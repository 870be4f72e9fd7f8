// Holds: a hidden tab stops picture and sound together and both go on in phase; where motion
// is to be reduced the page waits for its play button.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as lib from './lib.mjs';

const env = lib.setup();

// The distance between two points of a one-second loop, in seconds.
const apart = (a, b) => Math.min(Math.abs(a - b), 1 - Math.abs(a - b));
const now = (page) => page.evaluate(() => ({ frames: zelt.frames, ...zelt.soundState(), samples: null }));

test('a hidden tab stops the frames and suspends the sound; back in view both go on in phase', { skip: lib.unable('hide') }, async () => {
  // The other tab hides this one only in the same window.
  const page = await lib.open(env.browser, env.server.url, 1100, 900, { context: env.browser.defaultBrowserContext() });
  await lib.waitFrames(page, 140);
  const point = await lib.canvasPoint(page, 128, 128);
  await page.mouse.click(point.x, point.y);
  await page.waitForFunction(() => zelt.soundState().heard !== null, { timeout: 5000 });
  await lib.waitFrames(page, 200);

  // Where picture and sound are at the moment the tab is hidden.
  await page.evaluate(() => document.addEventListener('visibilitychange', () => {
    window.hiddenAt = { frames: zelt.frames, ...zelt.soundState(), samples: null };
  }, { once: true }));
  const other = await env.browser.newPage();
  await other.bringToFront();
  await lib.sleep(500);
  const hidden = await now(page);
  const before = await page.evaluate(() => window.hiddenAt);
  assert.ok(hidden.frames - before.frames <= 1, `${hidden.frames - before.frames} frames shown in a hidden tab`);
  assert.equal(hidden.context, 'suspended');
  await lib.sleep(2000);
  assert.equal((await now(page)).frames, hidden.frames, 'frames shown in a hidden tab');

  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => zelt.soundState().heard !== null, { timeout: 5000 });
  await lib.sleep(400);
  const after = await lib.soundHeard(page);
  assert.equal(after.context, 'running');
  // The loop has moved on by the frames shown in view, timed as the capture tool's log has them,
  // not by the time hidden.
  const logged = lib.loggedTimes(after.frames);
  const moved = (logged[after.frames] - logged[before.frames]) / 1000;
  assert.ok(apart((after.heard - before.heard + 1) % 1, moved % 1) < 0.06,
            `the loop moved ${after.heard - before.heard} s while ${after.frames - before.frames} frames (${moved} s) were shown`);
  assert.ok(Math.abs(after.ahead) < 0.02, `the loop is at ${after.heard} s, the picture at ${after.due} s`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('with reduced motion the page waits on the title with a note and a play button', async () => {
  const { page, close } = await lib.openReducedMotion(env);
  await lib.waitFrames(page, 1);
  await lib.sleep(2000);
  assert.equal(await page.evaluate(() => zelt.frames), 1, 'the demo went on before play');
  const note = await page.$eval('#message', (m) => ({ hidden: m.hidden, text: m.innerText }));
  assert.ok(!note.hidden && /flashes/.test(note.text), `no note: ${note.text}`);
  await page.click('#play');
  await lib.waitFrames(page, 98, 15000);  // the start-up takes about four seconds of the timeline
  await page.waitForFunction(() => zelt.soundState().context === 'running', { timeout: 5000 });
  assert.equal(await page.$eval('#message', (m) => m.hidden), true);
  assert.deepEqual(page.errors, []);
  await close();
});
