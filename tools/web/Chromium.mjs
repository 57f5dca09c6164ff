// Headless Chromium driven over its DevTools pipe (file descriptors 3 and 4),
// with no package of its own: pages, their console lines, screenshots,
// touches and script evaluation, as the page tests and figures need them.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

export class Chromium {
  /// Starts the browser with a fresh profile; `width` x `height` is the page's size in CSS pixels
  /// at `scale` device pixels each, `touch` a phone's touch screen (a coarse pointer), `extra`
  /// more switches, `prefs` the profile's preferences (e.g. site data blocked).
  static async start({ width = 960, height = 540, scale = 1, touch = false, extra = [], prefs = null } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'santa-chromium-'));
    if (prefs) {
      mkdirSync(join(profile, 'Default'));
      writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify(prefs));
    }
    // No GPU (WebGL 2 on SwiftShader), and nothing of the browser's own traffic or updates.
    const args = ['--headless=new', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-quic', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--remote-debugging-pipe', '--no-first-run', '--no-default-browser-check', '--mute-audio',
      '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
      `--window-size=${width},${height}`, ...extra, 'about:blank'];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const proc = spawn(process.env.CHROMIUM || 'chromium', args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const c = new Chromium(proc, profile);
    await c.attach();
    await c.screen(width, height, scale, touch);
    return c;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.lines = [];        // the page's console lines, in order
    this.listeners = [];
    this.stderr = '';
    let buffer = Buffer.alloc(0);
    proc.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-20000); });
    proc.stdio[4].on('data', (d) => {
      buffer = Buffer.concat([buffer, d]);
      for (let end; (end = buffer.indexOf(0)) >= 0; buffer = buffer.subarray(end + 1)) {
        this.receive(JSON.parse(buffer.subarray(0, end).toString('utf8')));
      }
    });
    this.exited = new Promise((resolve) => proc.on('exit', resolve));
  }

  receive(msg) {
    if (msg.id && this.waiting.has(msg.id)) {
      const { resolve, reject, method } = this.waiting.get(msg.id);
      this.waiting.delete(msg.id);
      if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
      else resolve(msg.result);
      return;
    }
    if (msg.method === 'Runtime.consoleAPICalled') {
      const text = msg.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      this.lines.push(text);
      for (const l of this.listeners) l(text);
    } else if (msg.method === 'Runtime.exceptionThrown') {
      const text = 'page error: ' + (msg.params.exceptionDetails.exception?.description || msg.params.exceptionDetails.text);
      this.lines.push(text);
      for (const l of this.listeners) l(text);
    }
  }

  /// Sends one DevTools command (to the page once attached) and returns its result.
  send(method, params = {}, toBrowser = false) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (this.session && !toBrowser) msg.sessionId = this.session;
    this.proc.stdio[3].write(JSON.stringify(msg) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }

  async attach() {
    const { targetInfos } = await this.send('Target.getTargets', {}, true);
    const page = targetInfos.find((t) => t.type === 'page');
    this.targetId = page.targetId;
    const { sessionId } = await this.send('Target.attachToTarget', { targetId: page.targetId, flatten: true }, true);
    this.session = sessionId;
    await this.send('Page.enable');
    await this.send('Runtime.enable');
  }

  /// The screen the page is shown on: CSS pixels, device pixels per CSS pixel, and whether it
  /// is a phone's touch screen (touch events, a coarse pointer, the mobile viewport).
  async screen(width, height, scale = 1, touch = false) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: touch,
      screenOrientation: { type: width >= height ? 'landscapePrimary' : 'portraitPrimary', angle: width >= height ? 90 : 0 } });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: touch, maxTouchPoints: touch ? 5 : 1 });
    await this.send('Emulation.setEmitTouchEventsForMouse', { enabled: touch, configuration: 'mobile' });
    this.size = { width, height, scale, touch };
  }

  /// Puts the browser's window away (minimised: the page is hidden) or back.
  async putAway(away) {
    const { windowId } = await this.send('Browser.getWindowForTarget', { targetId: this.targetId }, true);
    await this.send('Browser.setWindowBounds', { windowId, bounds: { windowState: away ? 'minimized' : 'normal' } }, true);
  }

  /// Loads `url` and waits for the load event.
  async open(url) {
    this.lines = [];
    await this.send('Page.navigate', { url });
  }

  /// The first console line since open (after line index `after`) that `test` accepts; fails after `seconds`.
  waitForLine(test, seconds, what, after = -1) {
    const seen = this.lines.find((l, i) => i > after && test(l));
    if (seen !== undefined) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.listeners = this.listeners.filter((l) => l !== listen);
        reject(new Error(`no ${what} within ${seconds} s; last lines:\n  ${this.lines.slice(-8).join('\n  ')}`));
      }, seconds * 1000);
      const listen = (line) => {
        if (!test(line)) return;
        clearTimeout(timer);
        this.listeners = this.listeners.filter((l) => l !== listen);
        resolve(line);
      };
      this.listeners.push(listen);
    });
  }

  /// The value of a page expression (promises are awaited).
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  }

  /// The page as drawn: { width, height, rgba }.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return { png: Buffer.from(data, 'base64'), ...decodePng(Buffer.from(data, 'base64')) };
  }

  /// A touch of one finger at (x, y) CSS pixels: down, then up `holdMs` later.
  async tap(x, y, holdMs = 80) {
    if (!this.size?.touch) await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await new Promise((r) => setTimeout(r, holdMs));
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  /// A press of one key: down, then up `holdMs` later (`code` as "KeyR", `key` as "r", `keyCode` its number).
  async press(code, key, keyCode, holdMs = 80) {
    const k = { code, key, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await this.send('Input.dispatchKeyEvent', { type: 'keyDown', text: key, ...k });
    await new Promise((r) => setTimeout(r, holdMs));
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
  }

  async close() {
    try { await this.send('Browser.close', {}, true); } catch { this.proc.kill(); }
    await Promise.race([this.exited, new Promise((r) => setTimeout(r, 5000))]);
    if (this.proc.exitCode === null) this.proc.kill('SIGKILL');
    // The browser's last writes may still be landing as it goes.
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

/// Decodes an 8-bit, non-interlaced PNG (RGB or RGBA, as Chromium writes them) to RGBA.
export function decodePng(buf) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString('ascii', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit non-interlaced PNG');
      type = body[9];
    } else if (kind === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : type === 2 ? 3 : 0;
  if (!bpp) throw new Error(`PNG colour type ${type} not handled`);
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = line[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = row[x * bpp + k];
      out[(y * width + x) * 4 + 3] = bpp === 4 ? row[x * bpp + 3] : 255;
    }
    [prev, row] = [row, prev];
  }
  return { width, height, rgba: out };
}
