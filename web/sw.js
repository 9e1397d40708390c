// The offline copy: every file of this build is cached when the worker installs, and served from the cache
// from then on. A new build has a new id, so the browser installs the new worker, which caches the new files
// and drops the old cache. Files fetched later (the player's title pictures) are cached as they arrive.
// Caches belong to the origin, not the folder: the names carry the worker's scope, so a copy of the site in
// another folder of the same origin keeps its own and neither drops the other's.
'use strict';

const BUILD = '@TW_BUILD_ID@';
const PREFIX = 'trottaway ' + self.registration.scope + ' ';
const CACHE = PREFIX + BUILD;
// Earlier builds named their caches by the id alone; those are dropped too.
const LEGACY = /^trottaway-[0-9a-f]{16}$/;
const FILES = [@TW_FILES@];

// Files the page already stored under this build's cache (the loader keeps the wasm and data it fetched) are
// not fetched again. 'reload' bypasses the HTTP cache, so an old file never lands in the new build's cache.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(FILES.map((f) => cache.match(f).then((hit) => hit ||
      fetch(new Request(f, { cache: 'reload' })).then((response) => {
        if (!response.ok) throw new Error(f + ': ' + response.status);
        return cache.put(f, response);
      })))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => (k.startsWith(PREFIX) && k !== CACHE) || LEGACY.test(k))
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(request, { ignoreSearch: true });
    if (cached) return cached;
    const response = await fetch(request);
    if (response.ok && response.type === 'basic') cache.put(request, response.clone());
    return response;
  }));
});
