// The offline copy of the site. The cache is named by the build (the page
// files, the module and its data): a new build installs a cache of its own
// and removes the caches of the builds before it. Requests go to the
// network first, so a server's files always win; the cache answers only
// when the network cannot.
'use strict';
const kCache = 'vantorel-@VANTOREL_BUILD@';
const kFiles = ['./', 'index.html', 'page.js', 'page.css', 'manifest.webmanifest', 'icon.svg',
                'README.md', 'vantorel.js', 'vantorel.wasm', 'vantorel.data'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(kCache).then(cache => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith('vantorel-') && name !== kCache)
                                    .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(() => caches.open(kCache)
    .then(cache => cache.match(request, { ignoreSearch: true }))
    .then(response => response || Response.error())));
});
