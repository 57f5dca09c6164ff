// The offline worker of one build: it keeps that build's files (the page,
// index.js, index.wasm, index.data, the manifest and icons) in a cache named
// by its version and serves them from there, so the game starts and plays
// with no network. It serves only those files of its own origin and folder;
// every other request goes to the network untouched. A file is cached only
// when its size and SHA-256 are the ones this build lists, so a new build's
// worker installs whole or not at all, and it removes the old version's cache
// only when it takes over: old and new files are never mixed.
'use strict';
const BUILD = /*BUILD*/null;
const CACHE = 'santa-cart-' + BUILD.version;
const SCOPE = new URL('./', self.location.href);

// The build's file that `url` names ('' is the page), or null.
function fileOf(url) {
  const u = new URL(url);
  if (u.origin !== SCOPE.origin || !u.pathname.startsWith(SCOPE.pathname)) return null;
  const name = u.pathname.slice(SCOPE.pathname.length) || 'index.html';
  return Object.prototype.hasOwnProperty.call(BUILD.files, name) ? name : null;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Whether `response` holds the file `name` of this build.
async function holds(name, response) {
  if (!response || !response.ok) return false;
  const bytes = await response.clone().arrayBuffer();
  const want = BUILD.files[name];
  return bytes.byteLength === want.size && hex(await crypto.subtle.digest('SHA-256', bytes)) === want.sha256;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const name of Object.keys(BUILD.files)) {
      if (await holds(name, await cache.match(name))) continue;  // put there by the page that ran it
      const response = await fetch(name, { cache: 'no-cache' });
      if (!(await holds(name, response)))
        throw new Error(`${name} is not the file of version ${BUILD.version} (a server between two builds?)`);
      await cache.put(name, response);
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('santa-cart-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

// The page starts a version waiting since an earlier visit before it fetches anything.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') event.waitUntil(self.skipWaiting());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = fileOf(event.request.url);
  if (!name) return;
  event.respondWith((async () => {
    const cached = await (await caches.open(CACHE)).match(name);
    // A download asked again (the page's "Try again") goes to the network first.
    if (cached && event.request.cache !== 'reload') return cached;
    try {
      return await fetch(event.request);
    } catch (e) {
      if (cached) return cached;
      throw e;
    }
  })());
});
