// The page's loader, run before the game: it checks that the browser can draw
// the game (WebGL 2), downloads index.js, index.wasm and index.data with a
// loading line in percent, checks each against this build's list (size and
// SHA-256: a file cut short, damaged, or of another version is never run),
// then starts the game from those very bytes. Whatever stops it is said on
// the page in a card, with what to do. Once the game runs, its files go into
// this version's cache and the offline worker (sw.js) is registered.
(function () {
  'use strict';
  var build = window.santaBuild || { version: '', files: {} };
  var GAME = ['index.js', 'index.wasm', 'index.data'];
  // Each file in the player's words.
  var WHAT = {
    'index.js': 'the game\'s start-up script',
    'index.wasm': 'the game itself',
    'index.data': 'the game\'s town, sounds and fonts'
  };
  var TYPES = { 'index.js': 'text/javascript', 'index.wasm': 'application/wasm', 'index.data': 'application/octet-stream' };
  var CACHE = 'santa-cart-' + build.version;
  var $ = function (id) { return document.getElementById(id); };
  var errorLines = [];

  // A card over the page: a title, a sentence, a detail in small print and one button.
  function card(title, text, detail, label, action) {
    $('loading').hidden = true;
    $('card-title').textContent = title;
    $('card-text').textContent = text;
    $('card-detail').textContent = detail || '';
    var button = $('card-button');
    button.textContent = label;
    button.onclick = function () { $('card').hidden = true; action(); };
    $('card').hidden = false;
    console.log('santa-cart page: ' + title + ' ' + text + (detail ? ' (' + detail + ')' : ''));
  }
  function reload() { window.location.reload(); }
  // What the game last wrote on its error stream, without its name in front.
  function lastErrors() {
    return errorLines.filter(function (l) { return /^santa-cart: /.test(l); })
      .map(function (l) { return l.replace(/^santa-cart: /, ''); }).slice(-3).join(' ');
  }
  var stopped = false;
  function stoppedByError(what) {
    if (stopped) return;
    stopped = true;
    card('Santa Cart stopped', 'Something went wrong inside the game. Your coins and levels are kept as they were last saved.',
      String(what || lastErrors() || ''), 'Start again', reload);
  }
  window.santaShell = {
    card: card,
    startFailed: function (status) {
      stopped = true;
      card('Santa Cart could not start', 'The game stopped while starting in this browser. Trying again may help; if it does not, another browser or device may.',
        (lastErrors() || 'It ended with status ' + status + '.'), 'Try again', reload);
    },
    ended: function () {
      stopped = true;
      card('Thanks for playing Santa Cart', 'The game has ended. Close this page, or play again.', '', 'Play again', reload);
    }
  };

  window.Module = window.Module || {};
  Module.canvas = $('canvas');
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    errorLines.push(String(text));
    if (errorLines.length > 40) errorLines.shift();
    console.warn(text);
  };
  Module.setStatus = function () {};  // the loading line below is the page's own
  Module.onRuntimeInitialized = function () { $('loading').hidden = true; Module.canvas.focus(); };
  Module.onAbort = function (what) { stoppedByError(what); };
  window.addEventListener('error', function (e) { if (Module.calledRun) stoppedByError(e.message); });

  function status(text, share) {
    $('status').textContent = text;
    if (share !== undefined) $('bar-fill').style.width = Math.round(share * 100) + '%';
  }

  // WebGL 2 is what the game draws with; without it nothing else is worth downloading.
  function hasWebGl2() {
    try {
      var gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return false;
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  function hex(buffer) {
    var bytes = new Uint8Array(buffer), out = '';
    for (var i = 0; i < bytes.length; ++i) out += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
    return out;
  }
  // Whether `bytes` are the file this build names; crypto.subtle exists only on https and
  // localhost, where the size alone is checked.
  function matches(name, bytes) {
    var want = build.files[name];
    if (!want || bytes.byteLength !== want.size) return Promise.resolve(false);
    if (!window.crypto || !crypto.subtle) return Promise.resolve(true);
    return crypto.subtle.digest('SHA-256', bytes).then(function (d) { return hex(d) === want.sha256; });
  }

  // A download that failed, in the player's words.
  function Fault(name, kind, detail) { this.name = name; this.kind = kind; this.detail = detail; }
  function download(name, again, progress) {
    return fetch(name, { cache: again ? 'reload' : 'default' }).then(function (r) {
      if (!r.ok) throw new Fault(name, 'refused', 'The server answered ' + r.status + (r.statusText ? ' ' + r.statusText : '') + '.');
      if (!r.body || !r.body.getReader) return r.arrayBuffer();
      var reader = r.body.getReader(), chunks = [], got = 0;
      function pump() {
        return reader.read().then(function (part) {
          if (part.done) {
            var all = new Uint8Array(got), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(part.value);
          got += part.value.length;
          progress(got);
          return pump();
        });
      }
      return pump();
    }, function (e) {
      throw new Fault(name, 'offline', String(e && e.message || e));
    }).then(function (bytes) {
      return matches(name, bytes).then(function (ok) {
        // A copy the browser kept from an earlier build is fetched once more past its cache.
        if (!ok && !again) return download(name, true, progress);
        if (!ok) throw new Fault(name, 'damaged', 'It has ' + bytes.byteLength.toLocaleString('en') + ' bytes; this version of the game needs ' +
          (build.files[name] ? build.files[name].size.toLocaleString('en') : '?') + ' bytes with its own checksum.');
        return bytes;
      });
    }, function (e) {
      if (e instanceof Fault) throw e;
      throw new Fault(name, 'offline', String(e && e.message || e));
    });
  }
  function tell(fault, retry) {
    var what = WHAT[fault.name] + ' (' + fault.name + ')';
    if (fault.kind === 'damaged')
      card('A file arrived damaged', 'The download of ' + what + ' arrived damaged or cut short, or it belongs to another version of the game.',
        fault.detail, 'Try again', retry);
    else if (fault.kind === 'offline')
      card('A file could not be downloaded', 'The download of ' + what + ' did not get through. Check that you are online, then try again.',
        fault.detail, 'Try again', retry);
    else
      card('A file could not be downloaded', 'The server did not give ' + what + '.', fault.detail, 'Try again', retry);
  }

  var have = {};
  function fetchAll(again) {
    $('loading').hidden = false;
    var total = 0, got = {};
    GAME.forEach(function (n) { total += build.files[n] ? build.files[n].size : 0; got[n] = have[n] ? have[n].byteLength : 0; });
    function shown() {
      var sum = 0;
      GAME.forEach(function (n) { sum += got[n]; });
      var share = total ? Math.min(1, sum / total) : 0;
      status('Loading… ' + Math.floor(share * 100) + ' %', share);
    }
    shown();
    var failed = null;
    return Promise.all(GAME.map(function (name) {
      if (have[name]) return null;
      return download(name, again, function (n) { got[name] = n; shown(); }).then(function (bytes) {
        have[name] = bytes;
      }, function (fault) {
        failed = failed || fault;
      });
    })).then(function () {
      if (failed) {
        tell(failed, function () { fetchAll(true); });
        return;
      }
      status('Starting…', 1);
      start();
    });
  }

  function start() {
    Module.wasmBinary = new Uint8Array(have['index.wasm']);
    var data = have['index.data'];
    Module.getPreloadedPackage = function () { return data; };
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([have['index.js']], { type: 'text/javascript' }));
    document.body.appendChild(script);
    keepOffline();
  }

  // The files just checked go into this version's cache, so the worker need not download them
  // again; a page the worker served already came from there.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.caches || !build.version) return;
    var put = navigator.serviceWorker.controller ? Promise.resolve() : caches.open(CACHE).then(function (cache) {
      return Promise.all(GAME.map(function (name) {
        return cache.put(name, new Response(have[name], { headers: { 'Content-Type': TYPES[name] } }));
      }));
    });
    var running = navigator.serviceWorker.controller;
    put.catch(function () {}).then(function () {
      have = {};
      return navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' });
    }).then(function (reg) {
      // A page the worker served looks for a new build now, not only when the browser next does.
      if (running) return reg.update();
    }).catch(function (e) { console.warn('santa-cart page: no offline copy: ' + e); });
  }

  function begin() {
    if (!hasWebGl2()) {
      card('This browser cannot show Santa Cart', 'The game draws its town in 3D with WebGL 2, which this browser does not offer or has switched off. ' +
        'A recent Chrome, Firefox, Safari or Edge, or another phone or computer, will most likely have it.',
        'If hardware acceleration is switched off in this browser\'s settings, switching it on may help.', 'Try again', reload);
      return;
    }
    fetchAll(false);
  }

  // A new version the worker downloaded on an earlier visit takes over before anything is
  // fetched, so the page and its files always come from one version.
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) {
    var started = false;
    var go = function () { if (!started) { started = true; begin(); } };
    navigator.serviceWorker.getRegistration().then(function (reg) {
      if (!reg || !reg.waiting) return go();
      navigator.serviceWorker.addEventListener('controllerchange', function () { if (!started) { started = true; reload(); } });
      console.log('santa-cart page: a new version is ready; it takes over before the game starts');
      // Asked once the page has loaded, and again while it has not taken over: a worker that still
      // serves this page's own requests does not hand over, and Chromium may not look again.
      var ask = function () {
        if (started || !reg.waiting) return;
        reg.waiting.postMessage('take-over');
        setTimeout(ask, 2000);
      };
      if (document.readyState === 'complete') setTimeout(ask, 300);
      else window.addEventListener('load', function () { setTimeout(ask, 300); });
      setTimeout(go, 10000);  // a worker that does not take over leaves this version running
    }, go);
  } else {
    begin();
  }
})();
