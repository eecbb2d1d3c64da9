// Keeps the game for playing offline. Each build has its own cache, named by a hash of its files
// (written in below when the site is put together): a new build changes this file, so the browser
// installs the new worker on the next visit, which keeps the new files and drops the old ones.
'use strict';
var BUILD = '@NUMBERPATH_BUILD@';
var FILES = @NUMBERPATH_FILES@;
var CACHE = 'numberpath-' + BUILD;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Fetched past the browser's HTTP cache, so the cache never mixes two builds.
    return cache.addAll(FILES.map(function (name) { return new Request(name, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('numberpath-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The game's files come from the cache, whatever the address's parameters; anything else from the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    var key = request.mode === 'navigate' ? new URL('./', self.location.href).href : request;
    return cache.match(key, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
