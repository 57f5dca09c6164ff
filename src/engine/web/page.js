// The page's side of the browser build, run before the game starts: the
// command line from the address's query, the persistent data folder, and
// what the page tells the game between frames (Module.santaPage, which
// engine/web/BrowserPage.cpp reads at the start of every frame): texts for
// the player, and the tab put away, which pauses a level. Sound stops while the tab is away. (SDL starts the sound at the
// first touch or key, as browsers ask.)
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

  var page = Module.santaPage = {
    notices: [],     // texts for the player: the game shows each in its notice band
    putAway: false,  // a level pauses at the next frame
    lines: [],       // driver lines from the page's tests, run one a frame once the script is done
    failed: function (status) { if (window.santaShell) window.santaShell.startFailed(status); },
    ended: function (status) { if (window.santaShell) window.santaShell.ended(status); }
  };
  // A page started with a driver script (?script=) runs more lines given here; they print as
  // the script's do. Without a script there is no driver and they are dropped.
  Module.santaDrive = function (line) { page.lines.push(String(line)); };
  function reason(err) {
    return String((err && (err.message || err.name)) || err || 'no reason given');
  }

  // The browser's storage: refused at start (private browsing, site data blocked) it is not
  // tried again; a write that fails is said once, and once more when writing works again.
  var refused = false, failing = false;
  var persisting = false, again = false, idle = [];
  function persistDone() {
    persisting = false;
    if (again) { again = false; Module.santaPersist(); return; }
    var waiting = idle; idle = [];
    waiting.forEach(function (f) { f(); });
  }
  // Writes the data folder back to IndexedDB; a request during a write makes one more after it.
  Module.santaPersist = function () {
    if (refused) return;
    if (persisting) { again = true; return; }
    persisting = true;
    FS.syncfs(false, function (err) {
      if (err && !failing) {
        failing = true;
        console.error('santa-cart: the data folder was not saved in the browser: ' + reason(err));
        page.notices.push('Your progress could not be saved in this browser (' + reason(err) + '). ' +
          'It stays while this page is open; allow this site to keep data, or free some space, to keep it.');
      } else if (!err && failing) {
        failing = false;
        page.notices.push('Your progress is saved in this browser again.');
      }
      persistDone();
    });
  };
  // Calls `done` once every write asked for so far is in IndexedDB (or has failed).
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
      if (err) {
        refused = true;
        console.error('santa-cart: the browser refused its storage: ' + reason(err));
        page.notices.push('This browser does not let Santa Cart keep anything (private browsing, or site data ' +
          'blocked): you can play, but coins and levels are lost when this page closes.');
      } else if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch(function () {});  // kept even when the device runs short of space
      }
      removeRunDependency('santa-data');
    });
  });

  // The tab put away: the level pauses, what is not written yet is written, the sound stops.
  var quieted = false;
  function audio() { return Module.SDL2 && Module.SDL2.audioContext; }
  function putAway() {
    page.putAway = true;
    if (typeof FS !== 'undefined') Module.santaPersist();
    var ctx = audio();
    if (ctx && ctx.state === 'running') { ctx.suspend(); quieted = true; }
  }
  function comeBack() {
    var ctx = audio();
    if (quieted && ctx) ctx.resume();
    quieted = false;
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) putAway(); else comeBack(); });
  window.addEventListener('pagehide', putAway);
  window.addEventListener('pageshow', function (e) { if (e.persisted) comeBack(); });

  // Full screen on a phone is played sideways, where the browser allows holding it so.
  document.addEventListener('fullscreenchange', function () {
    if (document.fullscreenElement && screen.orientation && screen.orientation.lock)
      screen.orientation.lock('landscape').catch(function () {});
  });
})();
