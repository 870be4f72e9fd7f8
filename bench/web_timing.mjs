// The page on the capture tool's timeline, in one engine: part A timed when the canvas is
// drawn, against the capture tool's log, ROUNDS times (default 3). Targets: every frame within
// 20 ms of its logged time counted from the part's first frame, and 95 % of the frame periods
// within 1 ms of the logged ones.
//   cd tests/web && npm ci && cd ../.. && cmake --build --preset linux && cmake --build --preset web
//   ZELT_BROWSER=firefox node bench/web_timing.mjs [ROUNDS]
import * as lib from '../tests/web/lib.mjs';

const rounds = Number(process.argv[2] || 3);
const server = await lib.serve();
const pulse = await lib.soundServer();
const browser = await lib.launch({ pulse });
for (let round = 1; round <= rounds; round++) {
  const run = await lib.timePartA(browser, server.url);
  const met = run.off.length === 0 && run.drawn === run.frames && run.close >= 0.95 * run.periods;
  console.log(`${lib.engine} round ${round}: ${run.summary}; targets ${met ? 'met' : 'missed'}` +
              (run.off.length ? ` (more than 20 ms off: ${run.off.slice(0, 5).join(', ')}${run.off.length > 5 ? ', ...' : ''})` : ''));
}
await browser.close();
server.close();
await pulse.stop();
process.exit(0);
