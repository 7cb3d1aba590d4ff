// Keeps the game playable offline: every file of the bundle is cached at install, and pages
// and files are answered from the cache first. The version changes with each bundle, so a new
// one replaces the old cache.
const VERSION = 'brickvolley-@BUNDLE_VERSION@';
const FILES = ['./', 'index.html', 'manifest.webmanifest', 'icon-256.png', 'icon-512.png', 'brickvolley.js',
               'brickvolley.wasm', 'brickvolley.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(VERSION).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((k) => k !== VERSION).map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  // A page with options (?args=...) is the same page.
  const key = event.request.mode === 'navigate' ? 'index.html' : event.request;
  event.respondWith(caches.open(VERSION).then((c) => c.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
