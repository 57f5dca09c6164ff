// One browser round of bench/web.sh: at each screen (1280x720 at one device
// pixel per CSS pixel, and a phone's 844x390 at three), a fresh headless
// Chromium loads the page with its frame log on and drives level 1
// (tests/web/drive.txt), at the display's pace as a player has it; loads and
// drives it again (the browser has then compiled the shaders once); then, with
// the server stopped and the network off, loads it from the offline worker's
// cache and drives it once more. For each run it prints the launch to the
// first drawn frame, the mean and 95th-percentile time of the driven frames
// (the script's one-frame lines), in milliseconds, and the share of the window
// the 3D view was drawn at over the last 60 of them.
//   node tools/web/page-figures.mjs SITE_DIR FRAMELOG_PREFIX [WxHxK...]
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Chromium } from './Chromium.mjs';
import { Site } from './Site.mjs';

const [dir = 'build/web/site', copy = '/tmp/web-frames', ...asked] = process.argv.slice(2);
const screens = asked.length ? asked.map((s) => s.split('x').map(Number)) : [[1280, 720, 1], [844, 390, 3]];
// The driven frames are the last ones of the level scene, one per "frames 1" line of the script
// (a "run" line before them plays its seconds within one animation frame).
const script = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'tests', 'web', 'drive.txt'), 'utf8');
const driven = script.split('\n').filter((l) => l.trim() === 'frames 1').length;

// Drives the level once on the page at `url`; prints its figures under `name`.
async function drive(c, url, name) {
  await c.open(`${url}index.html?script=drive.txt&framelog=`);
  await c.waitForLine((l) => l.startsWith('santa-cart: ended'), 900, 'the end of the drive');
  const log = await c.evaluate("FS.readFile('/tmp/frames.log', { encoding: 'utf8' })");
  const origin = await c.evaluate('performance.timeOrigin');
  writeFileSync(`${copy}-${name}.log`, log);
  const lines = log.split('\n').map((l) => l.split(' '));
  const first = lines.find((f) => f[0] === 'drawn');
  const level = lines.filter((f) => f[0] === 'frame' && f[2] === 'Scene_1').slice(-driven);
  const ms = level.map((f) => Number(f[1])).sort((a, b) => a - b);
  const last = level.slice(-60).map((f) => Number(f[6])).sort((a, b) => a - b);
  console.log(`${name}-first ${Math.round(Number(first[1]) * 1000 - origin)}`);
  console.log(`${name}-mean ${(ms.reduce((a, b) => a + b, 0) / Math.max(1, ms.length)).toFixed(1)}`);
  console.log(`${name}-p95 ${ms.length ? ms[Math.floor(0.95 * (ms.length - 1))].toFixed(1) : '-'}`);
  console.log(`${name}-share ${last.length ? last[last.length >> 1].toFixed(2) : '-'}`);
}

for (const [w, h, k] of screens) {
  const site = await Site.serve(dir);
  const c = await Chromium.start({ width: w, height: h, scale: k, touch: k > 1 });
  try {
    const name = `web-${w}x${h}x${k}`;
    await drive(c, site.url, name);
    await drive(c, site.url, `${name}-again`);
    // The worker has the whole build once it is in charge of the page.
    await c.evaluate(`(async () => {
      for (let t = 0; t < 240 && !(navigator.serviceWorker.controller && (await caches.keys()).length === 1); ++t)
        await new Promise((r) => setTimeout(r, 250));
    })()`);
    await site.stop();
    await c.send('Network.enable');
    await c.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await drive(c, site.url, `${name}-offline`);
  } finally {
    await c.close();
    await site.stop();
  }
}
