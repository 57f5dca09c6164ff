// The browser build played in headless Chromium, served from 127.0.0.1, as a
// player on a computer or a phone would meet it: the menu on screen, a
// Delivery level won, progress kept across loads, touches, a stuck cart
// brought back by touch and by key; the page
// installable and playing offline, a new build replacing the old whole; a
// clear card for no WebGL 2, a missing or damaged file and a failed start,
// and a notice for storage refused; a level paused when the tab is put away;
// a phone turned upright playing on in the tall layout; no exit button in a
// tab; and the size of every touch target at phone and tablet sizes. The driver scripts are
// tests/web/*.txt, packed with the page and named by its ?script= parameter;
// their lines, and the lines a check gives the page after them
// (Module.santaDrive), answer as the page's console lines.
//   node tools/web/page-test.mjs [SITE_DIR]      (make web-test; WEB_TEST_ONLY=WORD runs the checks
//                                                 whose name holds WORD)
import { execFileSync } from 'node:child_process';
import { appendFileSync, mkdirSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Chromium, decodePng } from './Chromium.mjs';
import { Site } from './Site.mjs';

const dir = resolve(process.argv[2] || 'build/web/site');
const shots = join(dirname(dir), 'shots');  // screenshots beside the served folder, not in it
mkdirSync(shots, { recursive: true });
const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'src', 'engine', 'web');

function json(line) {
  try { return JSON.parse(line); } catch { return null; }
}
const isGet = (path, value) => (l) => { const j = json(l); return j && j.get === path && j.value === value; };
const isStore = (key) => (l) => { const j = json(l); return j && j.store === key; };
const isWhere = (l) => { const j = json(l); return j && j.where !== undefined && Array.isArray(j.rect); };
const isScene = (name) => (l) => { const j = json(l); return j && j.scene === name; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function expect(cond, text) {
  if (!cond) throw new Error(text);
}
// Waits until `test` (async) holds, for up to `seconds`; false if it never does.
async function until(test, seconds = 10) {
  for (let t = 0; t < seconds * 10; ++t) {
    if (await test()) return true;
    await sleep(100);
  }
  return false;
}

// Gives the page one more driver line and, for a command that answers, waits for its answer.
async function drive(c, line, seconds = 30) {
  const after = c.lines.length - 1;
  await c.evaluate(`Module.santaDrive(${JSON.stringify(line)})`);
  const word = line.split(' ')[0];
  const answers = { get: 'get', buttons: 'buttons', texts: 'texts', where: 'where', scene: 'scene', press: 'press', store: 'store' };
  const key = answers[word];
  if (!key || (word === 'store' && line.split(' ').length > 2)) return null;
  const got = json(await c.waitForLine((l) => { const j = json(l); return j && (j[key] !== undefined || j.error); },
    seconds, `the answer to '${line}'`, after));
  if (got.error) throw new Error(`'${line}': ${got.error}`);
  return got;
}
const value = async (c, path) => (await drive(c, `get ${path}`)).value;

// What the page shows in its cards: the visible one's title and text, or null.
const shownCard = (c) => c.evaluate(`(() => {
  for (const id of ['card', 'loading']) {
    const e = document.getElementById(id);
    if (e && !e.hidden) return { id, text: e.innerText, px: parseFloat(getComputedStyle(e.querySelector('p')).fontSize) };
  }
  return null;
})()`);
async function waitForCard(c, id, seconds) {
  for (let t = 0; t < seconds * 10; ++t) {
    const card = await shownCard(c);
    if (card && card.id === id) return card;
    await sleep(100);
  }
  throw new Error(`no '${id}' card within ${seconds} s; shown: ${JSON.stringify(await shownCard(c))}`);
}
async function tapCardButton(c) {
  const r = await c.evaluate(`(() => { const b = document.getElementById('card-button').getBoundingClientRect();
    return [b.x, b.y, b.width, b.height]; })()`);
  await c.tap(r[0] + r[2] / 2, r[1] + r[3] / 2);
}
async function save(c, name) {
  writeFileSync(join(shots, `${name}.png`), (await c.screenshot()).png);
}
// The offline worker is in charge of the page and its cache holds every file of this build.
async function offlineReady(c, seconds = 60) {
  for (let t = 0; t < seconds * 4; ++t) {
    const state = await c.evaluate(`(async () => {
      if (!navigator.serviceWorker.controller) return null;
      const keys = await caches.keys();
      const names = keys.length === 1 ? (await (await caches.open(keys[0])).keys()).length : 0;
      return { keys, names };
    })()`);
    if (state && state.names === 8) return state.keys[0];
    await sleep(250);
  }
  throw new Error('the offline worker did not take over with the whole build cached');
}

// Mean colour of a rectangle [x, y, w, h] of the picture.
function mean(img, [x0, y0, w, h]) {
  const s = [0, 0, 0];
  let n = 0;
  for (let y = Math.max(0, Math.floor(y0)); y < Math.min(img.height, y0 + h); ++y)
    for (let x = Math.max(0, Math.floor(x0)); x < Math.min(img.width, x0 + w); ++x, ++n)
      for (let k = 0; k < 3; ++k) s[k] += img.rgba[(y * img.width + x) * 4 + k];
  return s.map((v) => v / Math.max(1, n));
}

// A level of Delivery mode running, its call answered.
async function runningLevel(c, url) {
  // Ten frames a second of game time while the driver runs ahead: the call comes in 60 frames.
  await c.open(`${url}index.html?script=menu.txt&fps=10`);
  await c.waitForLine(isScene('MainMenu'), 120, 'menu scene');
  for (const line of ['store Mode 1', 'store LevelIndex 1', 'store CartNo 0', 'load Scene_1', 'run 7',
    'call LevelManager.RecieveCall', 'run 1']) await drive(c, line);
  expect(await value(c, 'LevelManager.OnlyOnce') === true, 'the level does not run after the call was answered');
}

// Every screen a finger works on, reached by the game's own buttons and operations.
const screens = [
  ['main menu', ['load MainMenu', 'run 1']],
  ['settings', ['press /Canvas/MenuPanel/SettingsButton', 'run 0.5']],
  ['garage', ['load MainMenu', 'run 1', 'press /Canvas/MenuPanel/PlayButton', 'run 0.5']],
  ['mode selection', ['press /Canvas/CartSelectionPanel/Select', 'run 0.5']],
  ['level selection', ['press /Canvas/ModeSelection/Delivery', 'run 0.5']],
  ['rating', ['load MainMenu', 'run 1', 'press /Canvas/MenuPanel/RateButton', 'run 0.5']],
  ['call', ['store Mode 1', 'store LevelIndex 1', 'store CartNo 0', 'load Scene_1', 'run 7']],
  ['driving', ['call LevelManager.RecieveCall', 'run 1']],
  ['pause', ['call LevelManager.Pause', 'run 0.3']],
  ['failed', ['call LevelManager.Resume', 'run 0.3', 'call LevelManager.ShowLevelFailed', 'run 0.5']],
];

const checks = [
  ['the menu is reached and drawn, its play button apart from the background, after a loading line in percent', async ({ shared }) => {
    const c = await shared();
    // Every text the loading line shows, as the page changes it.
    await c.send('Page.addScriptToEvaluateOnNewDocument', { source: `document.addEventListener('DOMContentLoaded', () => {
      const s = document.getElementById('status');
      new MutationObserver(() => console.log('loading line: ' + s.textContent)).observe(s, { childList: true, characterData: true, subtree: true });
    });` });
    await c.open(`${c.site.url}index.html?script=menu.txt`);
    await c.waitForLine(isScene('MainMenu'), 120, 'menu scene');
    const loading = c.lines.filter((l) => l.startsWith('loading line: ')).map((l) => l.slice(14));
    expect(loading.some((l) => /^Loading… \d{1,2} %$/.test(l)) && loading.includes('Loading… 100 %'),
      `the loading line did not count up in percent: ${loading.join(' | ')}`);
    expect(!loading.some((l) => /\d+\/\d+/.test(l)), `the loading line shows byte counts: ${loading.join(' | ')}`);
    const rect = json(await c.waitForLine(isWhere, 30, 'play button place')).rect;
    expect(rect[2] > 0 && rect[3] > 0, `the play button has no size: ${rect}`);
    await sleep(1500);
    const shot = await c.screenshot();
    writeFileSync(join(shots, 'menu-shot.png'), shot.png);
    const colours = new Set();
    for (let i = 0; i < shot.rgba.length; i += 4 * 97) colours.add(shot.rgba.readUInt32BE(i));
    expect(colours.size > 50, `the screenshot is nearly uniform (${colours.size} colours)`);
    const button = mean(shot, rect);
    const around = mean(shot, [0, 0, shot.width, Math.max(1, rect[1] - 4)]);
    const apart = Math.max(...button.map((v, k) => Math.abs(v - around[k])));
    expect(apart > 12, `the play button's pixels (${button.map(Math.round)}) look like the background (${around.map(Math.round)})`);
  }],
  ['the page is installable: manifest, icons drawn by the build, favicon and offline worker', async ({ shared }) => {
    const c = await shared();
    await offlineReady(c);
    const { installabilityErrors } = await c.send('Page.getInstallabilityErrors');
    expect(installabilityErrors.length === 0, `Chromium would not install it: ${JSON.stringify(installabilityErrors)}`);
    const manifest = JSON.parse(readFileSync(join(dir, 'manifest.webmanifest'), 'utf8'));
    expect(manifest.orientation === 'landscape' && ['fullscreen', 'standalone'].includes(manifest.display),
      `the manifest asks for ${manifest.display}, ${manifest.orientation}`);
    for (const icon of manifest.icons) {
      const png = decodePng(readFileSync(join(dir, icon.src)));
      expect(`${png.width}x${png.height}` === icon.sizes, `${icon.src} is ${png.width}x${png.height}, not ${icon.sizes}`);
      expect(mean(png, [png.width * 0.3, png.height * 0.3, png.width * 0.4, png.height * 0.4]).some((v) => v > 40),
        `${icon.src} is blank in its middle`);
    }
    const ico = readFileSync(join(dir, 'favicon.ico'));
    expect(ico.readUInt16LE(2) === 1 && ico.readUInt16LE(4) === 3, 'favicon.ico is not an icon of three pictures');
  }],
  ['the autopilot wins Delivery level 1 and is paid', async ({ shared }) => {
    const c = await shared();
    await c.open(`${c.site.url}index.html?script=deliver.txt&fps=30`);
    await c.waitForLine(isScene('Scene_1'), 180, 'level scene');
    const done = await c.waitForLine(isGet('LevelManager.Complete_Panel.shown', true), 900, 'completion panel');
    const at = c.lines.indexOf(done);
    const coins = json(await c.waitForLine(isStore('TotalSP'), 60, 'coins', at)).value;
    const levels = json(await c.waitForLine(isStore('Levels'), 60, 'progress', at)).value;
    expect(coins > 0, `no coins paid: ${coins}`);
    expect(levels === 1, `progress is ${levels}, not 1`);
    c.won = { coins, levels };
    // Everything written is in the browser's storage before the page goes.
    await c.evaluate('new Promise((done) => Module.santaWhenSaved(done))');
  }],
  ['coins and progress survive a new load of the page', async ({ shared }) => {
    const c = await shared();
    expect(c.won, 'the level was not won before');
    await c.open(`${c.site.url}index.html?script=progress.txt`);
    const coins = json(await c.waitForLine(isStore('TotalSP'), 120, 'coins')).value;
    const levels = json(await c.waitForLine(isStore('Levels'), 30, 'progress')).value;
    expect(coins === c.won.coins && levels === c.won.levels,
      `after the load: ${coins} coins and level ${levels}, before: ${c.won.coins} and ${c.won.levels}`);
  }],
  ['a touch on the play button opens the garage', async ({ shared }) => {
    const c = await shared();
    await c.open(`${c.site.url}index.html?script=touch.txt`);
    const rect = json(await c.waitForLine(isWhere, 120, 'play button place')).rect;
    await c.tap(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
    await c.waitForLine(isGet('/Canvas/CartSelectionPanel.shown', true), 120, 'the garage shown');
  }],
  ['offline: with the server stopped, a reload starts the game from the worker\'s cache and plays a level', async ({ own }) => {
    const { c, site } = await own();
    await c.open(`${site.url}index.html?script=menu.txt`);
    await c.waitForLine(isScene('MainMenu'), 120, 'menu scene');
    await offlineReady(c);
    await site.stop();
    await c.send('Network.enable');
    await c.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await runningLevel(c, site.url);
    expect(await c.evaluate('navigator.onLine') === false, 'the browser did not go offline');
    await save(c, 'offline-level');
  }],
  ['a new build replaces the old one whole: the old runs until the new is ready, then only the new', async ({ own }) => {
    const { c, site } = await own(true);
    await c.open(`${site.url}index.html?script=menu.txt`);
    await c.waitForLine(isScene('MainMenu'), 120, 'menu scene');
    const first = await offlineReady(c);
    // The next build: a changed game script, its page, list and worker made as the build makes them.
    appendFileSync(join(site.dir, 'index.js'), "\n;window.santaMark = 'second build';\n");
    execFileSync(process.execPath, [join(dirname(fileURLToPath(import.meta.url)), 'make-page.mjs'), site.dir, source]);
    const second = 'santa-cart-' + JSON.parse(readFileSync(join(site.dir, 'sw.js'), 'utf8').match(/const BUILD = (\{.*\});/)[1]).version;
    expect(second !== first, 'the new build has the old version');
    await c.open(`${site.url}index.html?script=menu.txt`);
    await c.waitForLine(isScene('MainMenu'), 120, 'menu scene of the old build');
    const old = await c.evaluate('({ version: santaBuild.version, mark: window.santaMark || null })');
    expect('santa-cart-' + old.version === first && old.mark === null, `the old page ran with new files: ${JSON.stringify(old)}`);
    // Run with --disable-background-networking, Chromium fetches the new worker about a minute
    // late (without it, at once): the wait allows two.
    await c.evaluate(`(async () => { const r = await navigator.serviceWorker.getRegistration();
      for (let t = 0; t < 1200 && !r.waiting; ++t) await new Promise((w) => setTimeout(w, 100));
      if (!r.waiting) throw new Error('the new worker is not waiting'); })()`);
    await c.open(`${site.url}index.html?script=menu.txt`);
    await c.waitForLine(isScene('MainMenu'), 120, 'menu scene of the new build');
    const now = await c.evaluate(`(async () => ({ version: santaBuild.version, mark: window.santaMark || null,
      caches: await caches.keys() }))()`);
    expect('santa-cart-' + now.version === second && now.mark === 'second build',
      `the new build's page did not run its own files: ${JSON.stringify(now)}\n${c.lines.filter((l) => !l.startsWith('{')).join('\n')}`);
    expect(now.caches.length === 1 && now.caches[0] === second, `old files are kept beside the new: ${now.caches}`);
  }],
  ['without WebGL 2 the page says what is needed, and downloads nothing', async ({ own }) => {
    const { c, site } = await own(false, { extra: ['--disable-webgl2'] });
    await c.open(`${site.url}index.html`);
    const card = await waitForCard(c, 'card', 30);
    expect(/WebGL 2/.test(card.text) && /another phone or computer/.test(card.text), `the card says: ${card.text}`);
    expect(card.px >= 12, `its text is ${card.px} px`);
    const fetched = await c.evaluate("performance.getEntriesByType('resource').map((e) => e.name).filter((n) => /index\\.(wasm|data)/.test(n))");
    expect(fetched.length === 0, `it downloaded ${fetched}`);
    await save(c, 'no-webgl2');
  }],
  ['a missing or damaged file is named in the player\'s words, and a retry starts the game once it is back', async ({ own }) => {
    const cases = [
      ['index.data', (f) => rmSync(f), /town, sounds and fonts \(index\.data\)/, /404/],
      ['index.wasm', (f) => truncateSync(f, 100000), /the game itself \(index\.wasm\).*damaged/s, /100,000 bytes/],
      ['index.js', (f) => { const b = readFileSync(f); b[1000] ^= 1; writeFileSync(f, b); }, /start-up script \(index\.js\).*damaged/s, /checksum/],
    ];
    const { c } = await own();
    for (const [name, spoil, says, detail] of cases) {
      const site = await Site.copyOf(dir);
      try {
        const good = readFileSync(join(site.dir, name));
        spoil(join(site.dir, name));
        await c.open(`${site.url}index.html?script=menu.txt`);
        const card = await waitForCard(c, 'card', 60);
        expect(says.test(card.text) && detail.test(card.text), `${name}: the card says: ${card.text}`);
        await save(c, `file-${name.replace('.', '-')}`);
        writeFileSync(join(site.dir, name), good);
        await tapCardButton(c);
        await c.waitForLine(isScene('MainMenu'), 120, `the menu after ${name} was back`);
      } finally {
        await site.stop(true);
      }
    }
  }],
  ['storage refused: the player is told once on screen, and the game plays on', async ({ own }) => {
    const { c, site } = await own(false, { prefs: { profile: { default_content_setting_values: { cookies: 2 } } } });
    await c.open(`${site.url}index.html?script=menu.txt`);
    await c.waitForLine(isScene('MainMenu'), 120, 'menu scene');
    for (let i = 1; i <= 5; ++i) { await drive(c, `store TotalSP ${i * 10}`); await drive(c, 'run 0.3'); }
    expect((await drive(c, 'store TotalSP')).value === 50, 'the game did not keep its coins while the page is open');
    await drive(c, 'press /Canvas/MenuPanel/PlayButton');
    await c.waitForLine((l) => { const j = json(l); return j && j.notice; }, 30, 'the notice');
    await drive(c, 'run 0.5');
    await save(c, 'storage-refused');
    const notices = c.lines.filter((l) => { const j = json(l); return j && j.notice; });
    expect(notices.length === 1 && /coins and levels are lost when this page closes/.test(notices[0]),
      `the notices: ${notices.join(' | ') || 'none'}`);
    const errors = c.lines.filter((l) => /not saved in the browser|refused its storage/.test(l));
    expect(errors.length === 1, `${errors.length} console lines about the storage`);
  }],
  ['a start that fails says so on the page with the game\'s reason', async ({ own }) => {
    const { c, site } = await own();
    await c.open(`${site.url}index.html?scene=NoSuchScene`);
    const card = await waitForCard(c, 'card', 60);
    expect(/could not start/.test(card.text) && /NoSuchScene/.test(card.text), `the card says: ${card.text}`);
    await save(c, 'start-failed');
  }],
  ['a level pauses when the tab is put away, with its sound stopped, and the player comes back to the pause panel', async ({ own }) => {
    const { c, site } = await own(false, { width: 844, height: 390, scale: 3, touch: true });
    await runningLevel(c, site.url);
    const sound = () => c.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
    expect(await sound() === 'running', `the sound is ${await sound()} before`);
    await c.putAway(true);
    expect(await until(async () => await c.evaluate('document.visibilityState') === 'hidden'), 'the page was not hidden');
    expect(await until(async () => await sound() === 'suspended'), `the sound is ${await sound()} while the tab is away`);
    await sleep(1000);
    await c.putAway(false);
    expect(await value(c, 'LevelManager.PausePannel.shown') === true, 'no pause panel after coming back');
    expect(await value(c, 'LevelManager.OnlyOnce') === false, 'the level runs on behind the pause panel');
    expect(await until(async () => await sound() === 'running'), `the sound is ${await sound()} after coming back`);
    await save(c, 'back-to-pause');
  }],
  ['a phone turned upright mid-level lays the level out tall and drives on under a finger', async ({ own }) => {
    const { c, site } = await own(false, { width: 844, height: 390, scale: 3, touch: true });
    await runningLevel(c, site.url);
    const at = async (name) => (await drive(c, 'buttons')).buttons.find((b) => b.path.endsWith(`/${name}`) && b.reachable);
    const wide = await at('Race');
    await c.screen(390, 844, 3, true);
    await drive(c, 'run 0.3');
    expect(await shownCard(c) === null, `a card covers the game upright: ${JSON.stringify(await shownCard(c))}`);
    expect(await value(c, 'LevelManager.OnlyOnce') === true, 'turning the phone stopped the level');
    const race = await at('Race');
    expect(race && race.rect[1] + race.rect[3] <= 844 * 3 && race.rect[0] + race.rect[2] <= 390 * 3 &&
      race.rect[2] / 3 >= 44 && JSON.stringify(race.rect) !== JSON.stringify(wide.rect),
      `the pedal is not laid out for the tall screen: ${JSON.stringify(race)} (sideways ${JSON.stringify(wide)})`);
    // The pedal held by a finger at its centre, as a player drives: once a frame has taken the
    // touch, two seconds of game time run with it held (wall-clock time would depend on the load).
    const before = await value(c, '(/Carts/Cart0).position');
    const x = (race.rect[0] + race.rect[2] / 2) / 3, y = (race.rect[1] + race.rect[3] / 2) / 3;
    await c.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await sleep(1000);
    await drive(c, 'run 2');
    const held = await value(c, '(/Carts/Cart0).position');
    await c.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const moved = Math.hypot(held[0] - before[0], held[2] - before[2]);
    expect(moved > 1, `the cart moved ${moved.toFixed(2)} with its pedal held upright`);
    await save(c, 'portrait-level');
    const pause = await at('Pause');
    await c.tap((pause.rect[0] + pause.rect[2] / 2) / 3, (pause.rect[1] + pause.rect[3] / 2) / 3);
    await drive(c, 'run 0.2');
    expect(await value(c, 'LevelManager.PausePannel.shown') === true, 'the pause button upright did not pause');
    await save(c, 'portrait-pause');
    await c.screen(844, 390, 3, true);
    await drive(c, 'run 0.2');
    const resume = (await drive(c, 'where /Canvas/PausePanel/Resume')).rect;
    await c.tap((resume[0] + resume[2] / 2) / 3, (resume[1] + resume[3] / 2) / 3);
    await drive(c, 'run 0.2');
    expect(await value(c, 'LevelManager.OnlyOnce') === true, 'resume, sideways again, did not start the level again');
  }],
  ['a tab has no exit button, and a game that ends leaves a card to play again', async ({ own }) => {
    const { c, site } = await own();
    await c.open(`${site.url}index.html?script=menu.txt`);
    await c.waitForLine(isScene('MainMenu'), 120, 'menu scene');
    expect(await value(c, '/Canvas/MenuPanel/ExitButton.shown') === false, 'the exit button is shown in a tab');
    await drive(c, 'key Escape');
    await drive(c, 'run 0.3');
    expect(await value(c, '/Canvas/ExitPanel.shown') === false, 'Esc opened the exit question');
    await drive(c, 'quit');
    const card = await waitForCard(c, 'card', 20);
    expect(/Thanks for playing/.test(card.text), `the card says: ${card.text}`);
    await save(c, 'ended');
  }],
  ['touch targets and texts measured from the layout at 844x390, 390x844 and 1024x768', async ({ own }) => {
    const sizes = [[844, 390, 3], [390, 844, 3], [1024, 768, 2]];
    const { c, site } = await own(false, { width: 844, height: 390, scale: 3, touch: true });
    const measured = [];  // every control and text on every screen, in CSS px
    for (const [w, h, k] of sizes) {
      await c.screen(w, h, k, true);
      await c.open(`${site.url}index.html?script=menu.txt&fps=10`);
      await c.waitForLine(isScene('MainMenu'), 120, 'menu scene');
      for (const [screen, lines] of screens) {
        for (const line of lines) await drive(c, line);
        for (const b of (await drive(c, 'buttons')).buttons)
          if (b.rect && b.reachable) measured.push({ size: `${w}x${h}`, screen, name: b.path.split('/').pop(), w: b.rect[2] / k, h: b.rect[3] / k });
        for (const t of (await drive(c, 'texts')).texts)
          measured.push({ size: `${w}x${h}`, screen, text: t.text, px: t.px / k });
      }
    }
    writeFileSync(join(shots, 'touch-targets.json'), JSON.stringify(measured, null, 1));
    // Per size the smallest of each, then what falls short, once per screen and name.
    const short = new Map();
    for (const [w, h] of sizes) {
      const here = measured.filter((m) => m.size === `${w}x${h}`);
      const side = Math.min(...here.filter((m) => m.name).map((m) => Math.min(m.w, m.h)));
      const text = Math.min(...here.filter((m) => m.text).map((m) => m.px));
      console.log(`     ${w}x${h}: smallest control side ${side.toFixed(1)} CSS px, smallest text ${text.toFixed(1)} CSS px`);
    }
    for (const m of measured) {
      const small = m.name ? Math.min(m.w, m.h) < 44 : m.px < 12;
      if (!small) continue;
      const key = `${m.size} ${m.screen}`;
      const item = m.name ? `${m.name} ${m.w.toFixed(0)}x${m.h.toFixed(0)}` : `"${m.text.slice(0, 20)}" ${m.px.toFixed(1)}px`;
      if (!short.has(key)) short.set(key, new Set());
      short.get(key).add(item);
    }
    for (const [key, items] of short) console.log(`       ${key}: ${[...items].join(', ')}`);
    expect(short.size === 0, 'controls under 44 CSS px or texts under 12 CSS px (above)');
  }],
  ['a cart held by a snowbank is brought back to its start by a touch on RECOVER, then by the R key', async ({ shared }) => {
    const c = await shared();
    await c.open(`${c.site.url}index.html?script=recover.txt`);
    // Delivery 4 starts at (15.54, -28.64); the bank holds the cart near (19, -10).
    const atStart = (l) => { const j = json(l); return j && j.get === '(/Carts/Cart0).position' &&
      Array.isArray(j.value) && Math.abs(j.value[0] - 15.54) < 0.05 && Math.abs(j.value[2] + 28.64) < 0.05; };
    let rect = json(await c.waitForLine(isWhere, 180, 'the RECOVER button')).rect;
    expect(rect[2] > 0 && rect[3] > 0, `no RECOVER button on the screen: ${rect}`);
    let seen = c.lines.length - 1;
    await c.tap(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
    seen = c.lines.indexOf(await c.waitForLine(atStart, 60, 'the cart at its start after the touch', seen));
    rect = json(await c.waitForLine(isWhere, 60, 'the RECOVER button again', seen)).rect;
    expect(rect[2] > 0 && rect[3] > 0, `no RECOVER button for the cart held again: ${rect}`);
    seen = c.lines.length - 1;
    await c.press('KeyR', 'r', 82);
    await c.waitForLine(atStart, 60, 'the cart at its start after R', seen);
  }],
];

let passed = 0, failed = 0;
const site = await Site.serve(dir);
let sharedBrowser = null;
try {
  const only = process.env.WEB_TEST_ONLY;
  for (const [name, run] of checks) {
    if (only && !name.includes(only)) continue;
    const start = Date.now();
    const mine = [];
    const context = {
      // The browser and server the first checks share: what one check stores, the next finds.
      shared: async () => {
        if (!sharedBrowser) { sharedBrowser = await Chromium.start(); sharedBrowser.site = site; }
        return sharedBrowser;
      },
      // A fresh browser with `options` and a server of its own (a copy of the folder when `copy`).
      own: async (copy = false, options = {}) => {
        const s = copy ? await Site.copyOf(dir) : await Site.serve(dir);
        const c = await Chromium.start(options);
        mine.push({ c, s });
        return { c, site: s };
      },
    };
    try {
      await run(context);
      ++passed;
      console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${name}: ${e.message}`);
    } finally {
      for (const { c, s } of mine) {
        await c.close();
        await s.stop(true);
      }
    }
  }
} finally {
  if (sharedBrowser) await sharedBrowser.close();
  await site.stop();
}
console.log(`web: ${passed} passed, ${failed} failed (screenshots in ${shots})`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
