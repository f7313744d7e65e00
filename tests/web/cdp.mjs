// A small driver for headless Chromium over the DevTools protocol: it serves the page folder on
// 127.0.0.1, starts the browser with a fresh profile, and drives one page (console lines,
// touches, screenshots, reloads). Needs node's WebSocket (node --experimental-websocket).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

export class Browser {
  // Starts Chromium headless on SwiftShader's WebGL with a window of width x height.
  static async start({ width = 1280, height = 720, binary = process.env.CHROMIUM || 'chromium' } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'citystrike-chromium-'));
    const args = [
      '--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--no-default-browser-check', '--disable-extensions', '--mute-audio', '--autoplay-policy=user-gesture-required',
      `--user-data-dir=${profile}`, '--remote-debugging-port=0', `--window-size=${width},${height}`, 'about:blank',
    ];
    // The browser's sandbox refuses to run as root; any other user keeps it.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    const endpoint = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error('chromium gave no DevTools address:\n' + text)), 30000);
      child.stderr.on('data', (chunk) => {
        text += chunk;
        const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
        if (m) { clearTimeout(timer); resolve(m[1]); }
      });
      child.on('exit', (code) => reject(new Error(`chromium exited (${code}):\n${text}`)));
    });
    const browser = new Browser(child, profile);
    await browser.connect(endpoint);
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    this.lines = [];  // every console line of the page, in order
  }

  connect(endpoint) {
    this.socket = new WebSocket(endpoint);
    this.socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method) {
        for (const listen of this.listeners) listen(message);
      }
    };
    return new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = () => reject(new Error('cannot reach chromium at ' + endpoint));
    });
  }

  send(method, params = {}, sessionId = this.session) {
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.socket.send(JSON.stringify(message));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  // Opens a tab of width x height and attaches to it; its console lines collect in `lines`.
  async open(url, { width = 1280, height = 720, network = false } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' }, null);
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true }, null);
    this.session = sessionId;
    this.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
        for (const line of text.split('\n')) this.lines.push(line);
      } else if (m.method === 'Runtime.exceptionThrown') {
        this.lines.push('exception: ' + (m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text));
      }
    });
    await this.send('Runtime.enable');
    await this.send('Page.enable');
    if (network) await this.send('Network.enable');
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await this.send('Page.navigate', { url });
  }

  // Waits for a console line matching `pattern` among those from index `from` on; returns it.
  async waitFor(pattern, { from = 0, seconds = 60 } = {}) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      for (let i = from; i < this.lines.length; i++) {
        const m = this.lines[i].match(pattern);
        if (m) return { line: this.lines[i], match: m, index: i };
      }
      if (Date.now() > until) {
        throw new Error(`no console line like ${pattern} within ${seconds} s; the last lines:\n` +
          this.lines.slice(-25).join('\n'));
      }
      await sleep(100);
    }
  }

  // A finger down and up at (x, y) in CSS pixels, held for `hold` milliseconds.
  async tap(x, y, hold = 120) {
    const point = [{ x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await sleep(hold);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A key pressed and let go (`key` as the page sees it, with its Windows key code).
  async key(key, code) {
    for (const type of ['keyDown', 'keyUp'])
      await this.send('Input.dispatchKeyEvent', { type, key, code: key, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code });
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error('in the page: ' + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  // A reload past the browser's cache, or (`ignoreCache` false) as the player's own, which the
  // service worker answers.
  async reload(ignoreCache = true) { await this.send('Page.reload', { ignoreCache }); }

  async close() {
    try { await this.send('Browser.close', {}, null); } catch { /* already gone */ }
    await new Promise((resolve) => {
      if (this.child.exitCode !== null) resolve();
      else { this.child.on('exit', resolve); setTimeout(() => { this.child.kill('SIGKILL'); resolve(); }, 5000); }
    });
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Serves the page folder with the game's own server (scripts/web/serve.py, on a free port of
// 127.0.0.1) and starts the browser: the page's address, the browser, and `stop`.
export async function startPage(pageDir) {
  const script = fileURLToPath(new URL('../../scripts/web/serve.py', import.meta.url));
  const server = spawn('python3', [script, '--port', '0', pageDir], {
    stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, CITYSTRIKE_WEB_QUIET: '1' },
  });
  const origin = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('the page server printed no address:\n' + text)), 20000);
    const read = (chunk) => {
      text += chunk;
      const m = text.match(/(http:\/\/127\.0\.0\.1:\d+)\//);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('exit', (code) => reject(new Error(`the page server exited (${code}):\n${text}`)));
  });
  const browser = await Browser.start();
  const url = `${origin}/citystrike.html`;
  const stop = async () => {
    await browser.close();
    server.kill();
  };
  return { url, origin, browser, stop };
}

// Decodes an 8-bit RGB or RGBA PNG (what the browser's screenshots are) into RGBA pixels.
export function decodePng(png) {
  if (png.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], color = body[9], interlace = body[12];
      if (depth !== 8 || (color !== 2 && color !== 6) || interlace !== 0) throw new Error('unsupported PNG kind');
      channels = color === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(body);
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    raw.copy(line, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 0xff;
    }
    line.copy(prev);
    for (let x = 0; x < width; x++) {
      out[(y * width + x) * 4] = line[x * channels];
      out[(y * width + x) * 4 + 1] = line[x * channels + 1];
      out[(y * width + x) * 4 + 2] = line[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
  }
  return { width, height, pixels: out };
}

// How varied a picture is: the number of distinct colours (to 4 bits a channel) and the share
// of the commonest one. A blank or one-colour frame has one colour covering everything.
export function variety({ width, height, pixels }) {
  const counts = new Map();
  for (let i = 0; i < width * height; i++) {
    const key = ((pixels[i * 4] >> 4) << 8) | ((pixels[i * 4 + 1] >> 4) << 4) | (pixels[i * 4 + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let top = 0;
  for (const n of counts.values()) top = Math.max(top, n);
  return { colours: counts.size, commonest: top / (width * height) };
}
