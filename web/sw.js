// Keeps the page's files, so that the page opens again without a network once it has been
// visited. The cache is named after the build: a new build fills a cache of its own the first
// time it is visited, and the old one goes. A player's table never passes through here: the
// page reads it from the chosen file, in the tab.
'use strict';

const build = 'BUILD_ID_AT_PACKING';
const cacheName = `combat-sheet-${build}`;
// The files the browser itself asks for; page.js keeps the rest (the program, a face, the
// example table) as it fetches them, so that nothing is downloaded twice.
const shell = ['./', 'index.html', 'page.js', 'page.css', 'qtloader.js', 'PROGRAM_AT_PACKING.js',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(shell))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('combat-sheet-') &&
      name !== cacheName).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept ?? fetch(event.request)));
});
