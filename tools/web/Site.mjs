// A served folder for the page tests and figures: python3's http.server on
// 127.0.0.1 (a secure origin, as the offline worker needs), which can be
// stopped and started again on the same port (an offline reload), and copies
// of the folder to change (a file missing or damaged, a new build).
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

let nextPort = Number(process.env.WEB_TEST_PORT || 8000 + Math.floor(Math.random() * 800));

// Whether something answers on `port` of 127.0.0.1.
function answers(port) {
  return new Promise((resolve) => {
    const s = connect(port, '127.0.0.1', () => { s.end(); resolve(true); });
    s.on('error', () => resolve(false));
  });
}

export class Site {
  /// Serves `dir` on a port of its own (started at once).
  static async serve(dir) {
    // A port another server already answers on would serve its files, not these.
    let port = nextPort++;
    while (await answers(port)) port = nextPort++;
    const site = new Site(dir, port);
    await site.start();
    return site;
  }

  /// A copy of folder `dir` in a temporary folder, served; removed by stop(true).
  static async copyOf(dir) {
    const copy = mkdtempSync(join(tmpdir(), 'santa-site-'));
    cpSync(dir, copy, { recursive: true });
    const site = await Site.serve(copy);
    site.temporary = true;
    return site;
  }

  constructor(dir, port) {
    this.dir = dir;
    this.port = port;
    this.url = `http://127.0.0.1:${port}/`;
  }

  async start() {
    this.server = spawn('python3', ['-m', 'http.server', String(this.port), '--bind', '127.0.0.1', '--directory', this.dir],
      { stdio: 'ignore' });
    let exited = false;
    this.server.on('exit', () => { exited = true; });
    // Ready once the port answers; a server that ended first could not take the port.
    for (let i = 0; i < 100; ++i) {
      const up = await answers(this.port);
      if (exited) throw new Error(`the server of ${this.dir} could not take port ${this.port}`);
      if (up) return;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error(`the server of ${this.dir} did not start on port ${this.port}`);
  }

  /// Stops serving (the network is gone); `remove` also deletes a temporary copy.
  async stop(remove = false) {
    if (this.server) {
      const gone = new Promise((r) => this.server.on('exit', r));
      this.server.kill();
      await gone;
      this.server = null;
    }
    if (remove && this.temporary) rmSync(this.dir, { recursive: true, force: true });
  }
}
