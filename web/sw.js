// The service worker of kemi's site: keeps every file of the site, so that
// the page opens and runs with no network once it has been opened. The build
// (web/pack.mjs) writes in the list of the files and a version that changes
// with any of them; a new version replaces the old copy.
'use strict';

const Version = '@VERSION@';
const Files = ['@FILES@'];
const Keep = 'kemi-' + Version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Keep).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('kemi-') && name !== Keep)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The kept copy first (the page's options in its address do not make
// another page); the network only for what is not kept. The cache is
// opened once for all the page's requests.
let opened = null;
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  opened = opened || caches.open(Keep);
  event.respondWith(opened
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
