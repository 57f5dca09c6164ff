// The page's side of the browser build, run before the game starts: the
// command line from the address's query, the persistent data folder and the
// page's own hooks. (SDL starts the sound at the first touch or key, as
// browsers ask.)
(function () {
  var DATA = '/persist';
  var query = new URLSearchParams(window.location.search);
  // ?script=NAME runs a driver script packed with the page (tests/web/NAME); other
  // options pass through as --NAME VALUE (a flag when the value is empty).
  var args = [];
  query.forEach(function (value, name) {
    if (name === 'framelog') {
      return;  // the frame log for the figures (below)
    } else if (name === 'script') {
      args.push('--script', value.indexOf('/') === 0 ? value : '/game/tests/web/' + value);
    } else if (/^[a-z-]+$/.test(name)) {
      args.push('--' + name);
      if (value !== '') args.push(value);
    }
  });
  // No phone's bridge in a browser: the game knows it is on another platform.
  if (!query.has('platform')) args.push('--platform', 'other');
  Module.arguments = args;

  var persisting = false, again = false, idle = [];
  function persistDone() {
    persisting = false;
    if (again) { again = false; Module.santaPersist(); return; }
    var waiting = idle; idle = [];
    waiting.forEach(function (f) { f(); });
  }
  // Writes the data folder back to IndexedDB; a request during a write makes one more after it.
  Module.santaPersist = function () {
    if (persisting) { again = true; return; }
    persisting = true;
    FS.syncfs(false, function (err) {
      if (err) console.error('santa-cart: the data folder was not saved in the browser: ' + err);
      persistDone();
    });
  };
  // Calls `done` once every write asked for so far is in IndexedDB.
  Module.santaWhenSaved = function (done) {
    if (!persisting) done(); else idle.push(done);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    ENV.SANTA_FONT_DIR = '/game/fonts';
    if (query.has('framelog')) ENV.SANTA_FRAME_LOG = '/tmp/frames.log';
    addRunDependency('santa-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('santa-cart: the saved data could not be read from the browser: ' + err);
      removeRunDependency('santa-data');
    });
  });

  // A tab put away or closed writes what is not written yet.
  window.addEventListener('pagehide', function () { if (Module.santaPersist && typeof FS !== 'undefined') Module.santaPersist(); });
})();
