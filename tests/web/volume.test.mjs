// Volume and mute: named controls that keyboard and pointer reach, acting at once on what the
// sound server plays and on nothing else, remembered by the browser.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { test } from 'node:test';
import * as lib from './lib.mjs';

const env = lib.setup();

// The loudest of the samples the sound server's null sink plays over `ms` milliseconds (by
// default a little more than the one-second loop, so the same loop gives the same answer).
function loudest(ms = 1100) {
  return new Promise((resolve, reject) => {
    const rec = spawn('parec', ['--device=zelt.monitor', '--raw', '--format=s16le', '--channels=1', '--rate=44100', '--latency-msec=20'],
                      { env: env.pulse.client(process.env), stdio: ['ignore', 'pipe', 'ignore'] });
    const chunks = [];
    rec.stdout.on('data', (c) => chunks.push(c));
    rec.on('error', reject);
    setTimeout(() => rec.kill(), ms);
    rec.on('exit', () => {
      const bytes = Buffer.concat(chunks);
      let most = 0;
      for (let i = 0; i + 1 < bytes.length; i += 2) most = Math.max(most, Math.abs(bytes.readInt16LE(i)));
      resolve(most);
    });
  });
}

const controls = (page) => page.evaluate(() => ({
  volume: Number(document.querySelector('input[aria-label="volume"]').value),
  mute: [...document.querySelectorAll('button')].find((b) => b.textContent === 'mute' && !b.hasAttribute('aria-label'))
    ?.getAttribute('aria-pressed'),
  gain: zelt.soundState().gain,
}));

test('volume and mute act at once on the output only, by keyboard and pointer, and are remembered', async () => {
  const page = await lib.open(env.browser, env.server.url);
  await lib.waitFrames(page, 120);
  const point = await lib.canvasPoint(page, 128, 128);
  await page.mouse.click(point.x, point.y);
  await page.waitForFunction(() => zelt.soundState().heard !== null, { timeout: 10000 });
  assert.deepEqual(await controls(page), { volume: 100, mute: 'false', gain: 1 });
  await lib.sleep(500);
  // The loudest of two whole loops: a loop started again in step may skip a moment of one.
  const full = Math.max(await loudest(), await loudest());
  assert.ok(full > 1000, `the sound server plays ${full} at most at full volume`);

  // Down by keyboard: the slider has the focus, the arrow keys are its own.
  await page.focus('#volume');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  let now = await controls(page);
  assert.ok(now.volume < 100 && Math.abs(now.gain - now.volume / 100) < 1e-6, `volume ${now.volume}, gain ${now.gain}`);

  // A quarter by pointer, on the slider.
  const slider = await page.$eval('#volume', (v) => { const r = v.getBoundingClientRect(); return { x: r.left + r.width / 4, y: r.top + r.height / 2 }; });
  await page.mouse.click(slider.x, slider.y);
  now = await controls(page);
  assert.ok(now.volume > 10 && now.volume < 40 && Math.abs(now.gain - now.volume / 100) < 1e-6, `volume ${now.volume}, gain ${now.gain}`);
  // What the server plays now was handed to it a little earlier.
  await lib.sleep(500);
  const quarter = await loudest();
  assert.ok(Math.abs(quarter / full - now.volume / 100) < 0.1, `${quarter} at volume ${now.volume}, ${full} at 100`);

  // Mute by pointer: silence at once, the demo's sound and switches untouched.
  await page.click('#mute');
  now = await controls(page);
  assert.deepEqual([now.mute, now.gain], ['true', 0]);
  await lib.sleep(500);
  assert.equal(await loudest(), 0, 'sound while muted');
  const state = await page.evaluate(() => ({ keys: zelt.keyLog.length, muted: document.querySelector('[aria-label="keep music O"]').getAttribute('aria-pressed'),
                                             playing: zelt.soundState().playing }));
  assert.deepEqual(state, { keys: 0, muted: 'false', playing: true });

  // Remembered: the page loaded again begins as it left off.
  const volume = now.volume;
  await page.reload();
  await lib.waitFrames(page, 10);
  const kept = await controls(page);
  assert.deepEqual([kept.volume, kept.mute], [volume, 'true']);
  assert.deepEqual(page.errors, []);
  await page.close();
});
