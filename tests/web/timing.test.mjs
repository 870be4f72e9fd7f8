// Timing: the page shows part A on the capture tool's timeline, without drift over the part.
// How close each frame comes is a figure of the machine and the engine's timers, measured by
// bench/web_timing.mjs; this holds what no load excuses: the part takes as long as the log
// says, and no frame is shown far from its time.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as lib from './lib.mjs';

const env = lib.setup();

test('part A is shown on the capture tool\'s timeline', async (t) => {
  const run = await lib.timePartA(env.browser, env.server.url);
  t.diagnostic(run.summary);
  assert.deepEqual(run.errors, []);
  // A clock that adds the drawing time to each frame's sleep ends the part 0.4 s late or more.
  assert.ok(Math.abs(run.took - run.logged) < 100, `part A took ${run.took.toFixed(1)} ms, logged ${run.logged}`);
  assert.ok(run.drawn >= 0.9 * run.frames, `${run.drawn} of ${run.frames} frames drawn`);
  assert.ok(run.most < 100, `a frame was shown ${run.most.toFixed(1)} ms off its logged time`);
});
