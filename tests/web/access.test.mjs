// Every state of the page is free of axe-core's findings, and a change of the device-pixel
// ratio alone refits the picture on whole device pixels.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import * as lib from './lib.mjs';

const env = lib.setup();
const axe = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe-core's findings on the page, the experimental check of names against visible text included.
async function findings(page, state) {
  const found = await page.evaluate(async (source) => {
    if (!window.axe) (0, eval)(source);
    const { violations } = await axe.run(document, { rules: { 'label-content-name-mismatch': { enabled: true } } });
    return violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, axe);
  assert.deepEqual(found, [], `${state}: axe-core finds`);
}

test('axe-core finds nothing while playing, paused, asking to quit, ended, jumping, on a phone and with reduced motion', async (t) => {
  const page = await lib.open(env.browser, env.server.url);
  await lib.waitFrames(page, 150);
  await findings(page, 'playing');
  await page.keyboard.press('KeyP');
  await lib.waitKeysTaken(page, 1);
  await findings(page, 'paused');
  await page.click('#quit');
  await findings(page, 'the quit question');
  await page.click('#quit-dialog button[value="quit"]');
  await page.waitForFunction(() => zelt.finished, { timeout: 5000 });
  await findings(page, 'ended');
  await page.evaluate(() => { location.hash = 'frame=100000000'; });
  await page.waitForFunction(() => document.getElementById('progress').value > 0, { timeout: 10000 });
  await findings(page, 'jumping');
  await page.close();
  // A phone: every button's word shows, a lit one too.
  if (lib.unable('touch')) t.diagnostic(`no phone: ${lib.unable('touch')}`);
  else {
    const phone = await lib.open(env.browser, env.server.url, 390, 844, { ratio: 3, touch: true });
    await lib.waitFrames(phone, 150);
    await phone.tap('[aria-label="glare G"]');
    await phone.waitForFunction(() => document.querySelector('[aria-label="glare G"]').getAttribute('aria-pressed') === 'true', { timeout: 5000 });
    await findings(phone, 'a phone with glare on');
    await phone.close();
  }
  const { page: still, close } = await lib.openReducedMotion(env);
  await lib.waitFrames(still, 1);
  await findings(still, 'reduced motion');
  await close();
});

test('a change of the device-pixel ratio alone refits the picture on whole device pixels', { skip: lib.unable('ratio') }, async () => {
  const page = await lib.open(env.browser, env.server.url, 1100, 900);
  await lib.waitFrames(page, 150);
  await page.keyboard.press('KeyP');
  await lib.waitKeysTaken(page, 1);
  await lib.waitStill(page);
  const shown = await lib.canvasFrame(page);
  await page.setViewport({ width: 1100, height: 900, deviceScaleFactor: 1.5 });
  const stage = await page.$eval('#stage', (s) => s.getBoundingClientRect().toJSON());
  const factor = Math.floor(Math.min(stage.width, stage.height) * 1.5 / 256);
  await page.waitForFunction((f) => zelt.factor === f, { timeout: 5000 }, factor);
  const box = await page.$eval('#screen', (c) => c.getBoundingClientRect().toJSON());
  const shot = await lib.screenshot(page);
  const at = lib.firstBlockDifference(shot, Math.round(box.left * 1.5), Math.round(box.top * 1.5), factor, shown);
  assert.equal(at, null, `device pixel ${JSON.stringify(at)} is not its picture pixel at ratio 1.5`);
  assert.deepEqual(page.errors, []);
  await page.close();
});
