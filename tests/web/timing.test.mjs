// Timing: the page shows each frame at the time the capture tool's log gives it, counted from
// the first frame of part A, without drift over the part.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as lib from './lib.mjs';

const env = lib.setup();

// Part A: its first shown frame (the fade-out that opens it) and its last.
const first = 99, last = 880;

// Firefox's and WebKitGTK's timers fire late often enough that the page meets these bounds
// only narrowly there (95.5 to 97 % of periods within 1 ms, a frame once 22 ms off on a loaded
// machine): the test runs and reports in every engine, and holds only in Chromium.
const narrow = lib.engine === 'chromium' ? false : `${lib.engine}'s timers: the bounds are met only narrowly`;

test('part A is shown on the capture tool\'s timeline', { todo: narrow }, async (t) => {
  const page = await lib.open(env.browser, env.server.url);
  await lib.waitFrames(page, 1);
  // Part A begins some four seconds after the first frame: time each frame drawn from then on.
  await page.evaluate(() => {
    window.drawnAt = [];
    const present = zelt.present;
    zelt.present = (rgba, width, height) => {
      present(rgba, width, height);
      if (rgba) drawnAt[zelt.frames] = performance.now();
    };
  });
  await lib.waitFrames(page, last, 60000);
  const drawn = await page.evaluate(() => drawnAt);
  assert.deepEqual(page.errors, []);
  await page.close();

  const logged = lib.loggedTimes(last);
  const off = [];
  let periods = 0, close = 0, most = 0;
  for (let n = first; n <= last; n++) {
    assert.ok(drawn[n] !== undefined, `frame ${n} was not drawn`);
    const late = drawn[n] - drawn[first] - (logged[n] - logged[first]);
    most = Math.max(most, Math.abs(late));
    if (Math.abs(late) > 20) off.push(`${n}: ${late.toFixed(1)} ms`);
    if (n > first) {
      periods++;
      if (Math.abs(drawn[n] - drawn[n - 1] - (logged[n] - logged[n - 1])) <= 1) close++;
    }
  }
  t.diagnostic(`part A in ${(drawn[last] - drawn[first]).toFixed(1)} ms (logged ${logged[last] - logged[first]}); ` +
               `frames off their logged time by at most ${most.toFixed(2)} ms; ${close} of ${periods} periods within 1 ms`);
  assert.deepEqual(off, [], 'frames more than 20 ms off their logged time');
  assert.ok(close >= 0.95 * periods, `${close} of ${periods} frame periods within 1 ms of the logged ones`);
});
