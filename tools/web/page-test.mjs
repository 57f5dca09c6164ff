// The browser build played in headless Chromium, served from 127.0.0.1: the
// menu on screen, a Delivery level won by the autopilot, the coins and
// progress kept across a new load of the page, a touch on the play button
// opening the garage, and a stuck cart brought back by touch and by key. The driver scripts are tests/web/*.txt, packed
// with the page and named by its ?script= parameter; their output lines come
// back as the page's console lines.
//   node tools/web/page-test.mjs [BUILD_DIR]      (make web-test)
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Chromium } from './Chromium.mjs';

const dir = process.argv[2] || 'build/web';
const port = Number(process.env.WEB_TEST_PORT || 8000 + Math.floor(Math.random() * 900));
const base = `http://127.0.0.1:${port}/index.html`;

function json(line) {
  try { return JSON.parse(line); } catch { return null; }
}
const isGet = (path, value) => (l) => { const j = json(l); return j && j.get === path && j.value === value; };
const isStore = (key) => (l) => { const j = json(l); return j && j.store === key; };
const isWhere = (l) => { const j = json(l); return j && j.where !== undefined && Array.isArray(j.rect); };

function expect(cond, text) {
  if (!cond) throw new Error(text);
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

const checks = [
  ['the menu is reached and drawn, its play button apart from the background', async (c) => {
    await c.open(`${base}?script=menu.txt`);
    await c.waitForLine((l) => { const j = json(l); return j && j.scene === 'MainMenu'; }, 120, 'menu scene');
    const rect = json(await c.waitForLine(isWhere, 30, 'play button place')).rect;
    expect(rect[2] > 0 && rect[3] > 0, `the play button has no size: ${rect}`);
    await new Promise((r) => setTimeout(r, 1500));
    const shot = await c.screenshot();
    writeFileSync(join(dir, 'menu-shot.png'), shot.png);
    const colours = new Set();
    for (let i = 0; i < shot.rgba.length; i += 4 * 97) colours.add(shot.rgba.readUInt32BE(i));
    expect(colours.size > 50, `the screenshot is nearly uniform (${colours.size} colours)`);
    const button = mean(shot, rect);
    const around = mean(shot, [0, 0, shot.width, Math.max(1, rect[1] - 4)]);
    const apart = Math.max(...button.map((v, k) => Math.abs(v - around[k])));
    expect(apart > 12, `the play button's pixels (${button.map(Math.round)}) look like the background (${around.map(Math.round)})`);
  }],
  ['the autopilot wins Delivery level 1 and is paid', async (c) => {
    await c.open(`${base}?script=deliver.txt&fps=30`);
    await c.waitForLine((l) => { const j = json(l); return j && j.scene === 'Scene_1'; }, 180, 'level scene');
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
  ['coins and progress survive a new load of the page', async (c) => {
    expect(c.won, 'the level was not won before');
    await c.open(`${base}?script=progress.txt`);
    const coins = json(await c.waitForLine(isStore('TotalSP'), 120, 'coins')).value;
    const levels = json(await c.waitForLine(isStore('Levels'), 30, 'progress')).value;
    expect(coins === c.won.coins && levels === c.won.levels,
      `after the load: ${coins} coins and level ${levels}, before: ${c.won.coins} and ${c.won.levels}`);
  }],
  ['a touch on the play button opens the garage', async (c) => {
    await c.open(`${base}?script=touch.txt`);
    const rect = json(await c.waitForLine(isWhere, 120, 'play button place')).rect;
    await c.tap(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
    await c.waitForLine(isGet('/Canvas/CartSelectionPanel.shown', true), 120, 'the garage shown');
  }],
  ['a cart held by a snowbank is brought back to its start by a touch on RECOVER, then by the R key', async (c) => {
    await c.open(`${base}?script=recover.txt`);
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

const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
  { stdio: 'ignore' });
let passed = 0, failed = 0;
let chromium;
try {
  await new Promise((r) => setTimeout(r, 800));
  chromium = await Chromium.start();
  const only = process.env.WEB_TEST_ONLY;
  for (const [name, run] of checks) {
    if (only && !name.includes(only)) continue;
    const start = Date.now();
    try {
      await run(chromium);
      ++passed;
      console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${name}: ${e.message}`);
    }
  }
} finally {
  if (chromium) await chromium.close();
  server.kill();
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
