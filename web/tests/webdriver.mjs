// WebKit for the browser tests: WebKitGTK's MiniBrowser driven by WebKitWebDriver over plain W3C WebDriver
// (HTTP and JSON, no client library), wrapped in the few calls of puppeteer's Page that the tests use.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { writeFileSync } from 'node:fs';

const MINIBROWSER = process.env.TW_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function freePort() {
  return new Promise((ok, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => ok(port));
    });
  });
}

// The driver process, started on a free port with `env` (HOME with a null sound device, GDK_SCALE, DISPLAY).
export async function launchWebKit(env) {
  const port = await freePort();
  const driver = spawn(process.env.TW_WEBKIT_DRIVER || 'WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
    { env, stdio: ['ignore', 'ignore', 'inherit'] });
  const exited = new Promise((ok) => driver.once('exit', ok));
  const call = async (method, path, body) => {
    const response = await fetch(`http://127.0.0.1:${port}${path}`, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await response.json();
    if (json.value && json.value.error) throw new Error(`WebDriver ${path}: ${json.value.error}: ${json.value.message}`);
    return json.value;
  };
  // The server listens a moment after it starts.
  for (let tries = 0; ; ++tries) {
    try {
      await call('GET', '/status');
      break;
    } catch (e) {
      if (tries > 100 || driver.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${e.message}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  const pages = [];
  return {
    engine: 'webkit',
    async newPage() {
      const session = await call('POST', '/session', { capabilities: { alwaysMatch: {
        'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
      } } });
      const page = new WebDriverPage(call, session.sessionId);
      pages.push(page);
      return page;
    },
    async close() {
      for (const page of pages) await page.close().catch(() => {});
      driver.kill();
      await exited;
    },
  };
}

// One window of MiniBrowser as a page: scripts, navigation, pointer actions (touch) and screenshots.
class WebDriverPage {
  constructor(call, session) {
    this.call = call;
    this.base = `/session/${session}`;
    this.closed = false;
    this.errors = [];
    this.size = null;
    // WebDriver keeps no finger down between two action calls, so a stroke is sent whole when it ends.
    this.stroke = null;
    this.touchscreen = {
      tap: (x, y) => this.pointer('touch', [move(x, y), down(), up()]),
      touchStart: async (x, y) => { this.stroke = [[x, y]]; },
      touchMove: async (x, y) => { this.stroke.push([x, y]); },
      touchEnd: () => {
        const points = this.stroke;
        this.stroke = null;
        const pause = { type: 'pause', duration: 17 };
        const moves = [];
        for (let i = 1; i < points.length; ++i)
          for (let step = 1; step <= 4; ++step) {
            const [x0, y0] = points[i - 1], [x1, y1] = points[i];
            moves.push(move(x0 + ((x1 - x0) * step) / 4, y0 + ((y1 - y0) * step) / 4), pause);
          }
        return this.pointer('touch', [move(...points[0]), down(), pause, pause, ...moves, pause, up()]);
      },
    };
    this.mouse = { click: (x, y) => this.pointer('mouse', [move(x, y), down(), up()]) };
  }

  async pointer(type, actions) {
    await this.call('POST', `${this.base}/actions`, {
      actions: [{ type: 'pointer', id: `finger-${type}`, parameters: { pointerType: type }, actions }],
    });
    await this.call('DELETE', `${this.base}/actions`);
  }

  // The window sized so its page is `width` x `height` CSS pixels, as near as the window allows.
  async setViewport({ width, height }) {
    this.size = { width, height };
    await this.call('POST', `${this.base}/window/rect`, { width, height });
    const [w, h] = await this.evaluate(() => [innerWidth, innerHeight]);
    await this.call('POST', `${this.base}/window/rect`, { width: 2 * width - w, height: 2 * height - h });
  }

  viewport() {
    return this.size;
  }

  // `fn(...args)` in the page; a promise it returns is awaited.
  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve((${fn})(...${JSON.stringify(args)})).then((v) => done({ v }), (e) => done({ e: String(e && e.stack || e) }));`;
    const r = await this.call('POST', `${this.base}/execute/async`, { script, args: [] });
    if (r && r.e) throw new Error(r.e);
    return r ? r.v : undefined;
  }

  // Console errors and uncaught exceptions from the moment the page has loaded: WebDriver reports neither, so
  // the page collects them itself.
  async watchErrors() {
    await this.evaluate(() => {
      window.twErrors = [];
      const error = console.error.bind(console);
      console.error = (...a) => { window.twErrors.push(a.join(' ')); error(...a); };
      window.addEventListener('error', (e) => window.twErrors.push(e.message));
      window.addEventListener('unhandledrejection', (e) => window.twErrors.push(String(e.reason)));
    });
  }

  async collectErrors() {
    const found = await this.evaluate(() => window.twErrors ?? []).catch(() => []);
    this.errors.push(...found);
    return this.errors;
  }

  async goto(url) {
    await this.collectErrors();
    await this.call('POST', `${this.base}/url`, { url });
    await this.watchErrors();
  }

  async goBack() {
    await this.call('POST', `${this.base}/back`, {});
  }

  async url() {
    return this.call('GET', `${this.base}/url`);
  }

  async screenshot({ path }) {
    writeFileSync(path, Buffer.from(await this.call('GET', `${this.base}/screenshot`), 'base64'));
  }

  async close() {
    if (this.closed) return;
    this.closed = true;
    await this.call('DELETE', this.base);
  }
}

const move = (x, y) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 });
const down = () => ({ type: 'pointerDown', button: 0 });
const up = () => ({ type: 'pointerUp', button: 0 });
