// The page's service worker: the page's own files are fetched from the
// network as usual and kept, and served from what was kept when there is
// no network, so that the page opens and converts offline.
'use strict';

const kCache = 'vortan-page';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// The page hands over the files it loaded before this worker controlled
// it; they come from the browser's cache, not again from the network.
self.addEventListener('message', (event) => {
  if (Array.isArray(event.data?.keep)) event.waitUntil(keep(event.data.keep, event.source));
});

async function keep(urls, client) {
  const cache = await caches.open(kCache);
  await Promise.all(urls.map(async (url) => {
    if (await cache.match(url)) return;
    const response = await fetch(url, {cache: 'force-cache'});
    if (response.ok) await cache.put(url, response);
  }));
  client?.postMessage({kept: urls.length});
}

self.addEventListener('fetch', (event) => {
  const {request} = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(kCache).then((cache) => cache.put(request, copy)));
    }
    return response;
  }, async () => (await caches.match(request, {ignoreSearch: true})) ?? Response.error()));
});
