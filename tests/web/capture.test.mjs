// The WebAssembly build computes what the native one does: the capture tool built for Node
// writes the same frames, sounds and soundtrack, keys included.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import * as lib from './lib.mjs';

const digests = (dir) => Object.fromEntries(fs.readdirSync(dir).sort().map((name) =>
  [name, crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, name))).digest('hex')]));

// No browser: run once, with Chromium's run.
test('the capture tool for Node writes what the native one writes', { skip: lib.engine !== 'chromium' && 'runs with the Chromium run' }, () => {
  const args = (dir) => ['--frames', '1000', '--save-frames', '--save-sounds', '--wav', path.join(dir, 'track.wav'),
                         '--mouse', '40,200', '--key', '150:G', '--key', '300:SPACE', '--key', '500:B', '--key', '700:P',
                         '--key', '700:W', '--key', '700:P'];
  const native = digests(lib.capture(args));
  const wasm = digests(lib.capture(args, lib.wasmCaptureTool));
  assert.equal(Object.keys(native).length, 1000 + 1 + Object.keys(native).filter((n) => n.startsWith('sound-')).length);
  const differ = Object.keys(native).filter((name) => native[name] !== wasm[name]);
  assert.deepEqual(differ, [], 'files that differ');
  assert.deepEqual(Object.keys(wasm), Object.keys(native));
});
