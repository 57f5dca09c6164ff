// One browser round of bench/web.sh: loads the page in headless Chromium at
// 1280x720 with its frame log on, drives level 1 (tests/web/drive.txt) and
// prints the page's launch to its first drawn frame and the level's median
// and mean frame, in milliseconds.
//   node tools/web/page-figures.mjs BUILD_DIR FRAMELOG_COPY
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { Chromium } from './Chromium.mjs';

const [dir = 'build/web', copy = '/tmp/web-frames.log'] = process.argv.slice(2);
const port = 8000 + Math.floor(Math.random() * 900);
const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
  { stdio: 'ignore' });
let c;
try {
  await new Promise((r) => setTimeout(r, 800));
  c = await Chromium.start({ width: 1280, height: 720, extra: ['--disable-frame-rate-limit', '--disable-gpu-vsync'] });
  await c.open(`http://127.0.0.1:${port}/index.html?script=drive.txt&framelog=`);
  await c.waitForLine((l) => l.startsWith('santa-cart: ended'), 600, 'the end of the drive');
  const log = await c.evaluate("FS.readFile('/tmp/frames.log', { encoding: 'utf8' })");
  const origin = await c.evaluate('performance.timeOrigin');
  writeFileSync(copy, log);
  const lines = log.split('\n').map((l) => l.split(' '));
  const first = lines.find((f) => f[0] === 'drawn');
  let n = 0;
  const level = lines.filter((f) => f[0] === 'frame' && f[2] === 'Scene_1' && ++n > 10).map((f) => Number(f[1]));
  level.sort((a, b) => a - b);
  console.log(`web-first ${Math.round(Number(first[1]) * 1000 - origin)}`);
  console.log(`web-level ${level.length ? level[Math.floor((level.length - 1) / 2)] : '-'}`);
  console.log(`web-mean ${(level.reduce((a, b) => a + b, 0) / Math.max(1, level.length)).toFixed(1)}`);
} finally {
  if (c) await c.close();
  server.kill();
}
