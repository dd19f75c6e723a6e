// The service worker: keeps every file of this build in Cache Storage under the build's version,
// and answers the page from there, so that the game starts without the network. A new build has
// a new version (scripts/web-pack.py writes it below): this worker's successor caches it whole,
// takes over, and drops the old copy; the page already running plays on with the files it has,
// and the next start is the new build's. Files the game asks for later (late/: the fallback
// font) are kept when they first come.
const BUILD = {version: 'unpacked', files: []};
const CACHE = `sliderun-${BUILD.version}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache's own rules: the server's answer for this version's files.
    await cache.addAll(BUILD.files.map((file) => new Request(file, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('sliderun-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's address options (?seed=...) do not change its files.
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok && new URL(request.url).pathname.includes('/late/')) {
      cache.put(request, response.clone());
    }
    return response;
  })());
});
