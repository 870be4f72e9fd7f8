// After one visit the page loads and plays with no network; a new version of the site is
// taken whole at the next load, never mixed with the old one.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import * as lib from './lib.mjs';

const env = lib.setup();
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelt-site-'));
after(() => fs.rmSync(folder, { recursive: true, force: true }));

// A copy of the site, as another version when `version` is given: its name in every file that
// carries one, and page.js changed.
function site(name, version) {
  const dir = path.join(folder, name);
  fs.cpSync(lib.site, dir, { recursive: true });
  if (version) {
    const old = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/const version = '(\w+)'/)[1];
    for (const file of ['index.html', 'sw.js', 'manifest.webmanifest']) {
      const at = path.join(dir, file);
      fs.writeFileSync(at, fs.readFileSync(at, 'utf8').replaceAll(old, version));
    }
    fs.appendFileSync(path.join(dir, 'page.js'), '// another version\n');
  }
  return dir;
}

// The versions the page's own files were asked for with.
const versions = (page) => page.evaluate(() => [...new Set(performance.getEntriesByType('resource').map((e) => new URL(e.name))
  .filter((u) => u.origin === location.origin && /\.(js|wasm|webmanifest|png)$/.test(u.pathname) && !u.pathname.endsWith('sw.js'))
  .map((u) => u.searchParams.get('v')))]);

// Until this version's copy is kept and no other.
const kept = (page, version) => page.waitForFunction(async (v) => {
  const names = await caches.keys();
  return navigator.serviceWorker.controller && names.length === 1 && names[0] === `zelt4027-${v}`;
}, { timeout: 20000, polling: 100 }, version);

// Loads the page again and waits for its frames.
async function reload(page) {
  await page.reload();
  await lib.waitFrames(page, 100);
}

test('offline after one visit, and a new version taken whole at the next load', async () => {
  const first = await lib.serve({ root: site('one') });
  const { url } = first;
  const port = Number(new URL(url).port);
  const page = await lib.open(env.browser, url);
  await lib.waitFrames(page, 1);
  const one = (await versions(page))[0];
  assert.deepEqual(await versions(page), [one]);
  await kept(page, one);
  const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel="manifest"]').href)).json());
  assert.deepEqual([manifest.name, manifest.display, manifest.icons.map((i) => i.sizes)], ['ZELT4027', 'standalone', ['128x128', '256x256']]);

  // No network: the page comes from its copy and plays.
  first.cut();
  await reload(page);
  assert.deepEqual(await versions(page), [one], 'offline: the files of the version kept');
  assert.equal(await page.evaluate(() => zelt.failure), false);

  // A new version on the server: taken whole at the next load, and kept for the next time offline.
  const second = await lib.serve({ root: site('two', 'f'.repeat(16)), port });
  await reload(page);
  assert.deepEqual(await versions(page), ['f'.repeat(16)], 'the files the new page asked for');
  await kept(page, 'f'.repeat(16));
  second.cut();
  await reload(page);
  assert.deepEqual(await versions(page), ['f'.repeat(16)], 'offline after the update');
  assert.deepEqual(page.errors, []);
  await page.close();
});
