// Keeps one version of the site for use without a network. Every file but the page itself
// is named with the site's version, so a page only ever asks for the files of its own
// version (which any cache may keep as they are): a new version is taken whole at the next
// load, never mixed with the old. The page comes from the network when there is one, from
// this version's copy when there is none.
'use strict';

const version = '@ZELT_SITE_VERSION@';
const store = `zelt4027-${version}`;
const files = ['./', 'page.js', 'zelt4027.js', 'zelt4027.wasm', 'manifest.webmanifest', 'icon-128.png', 'icon-256.png']
  .map((file, i) => (i ? `${file}?v=${version}` : file));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(store)
    .then((cache) => cache.addAll(files.map((file, i) => (i ? file : new Request(file, { cache: 'reload' })))))
    .then(() => self.skipWaiting()));
});

// Older versions' copies go: their pages already hold every file they use.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('zelt4027-') && name !== store)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() => caches.open(store).then((cache) => cache.match('./'))
      .then((page) => page || Response.error())));
    return;
  }
  event.respondWith(caches.open(store).then((cache) => cache.match(request)).then((copy) => copy || fetch(request)));
});
