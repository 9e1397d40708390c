// What the browser tests share: a browser engine on a fresh profile (Debian's chromium through puppeteer-core,
// headless; firefox-esr through puppeteer-core's Firefox support; WebKitGTK's MiniBrowser through
// WebKitWebDriver; the last two on an Xvfb display of their own), the built site served on 127.0.0.1, and the
// game's own scene dump to find widgets and board cells on the canvas.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';
import { addressOf, startServer } from '../serve.mjs';
import { launchWebKit } from './webdriver.mjs';

export const PHONE = { width: 360, height: 720, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const DESKTOP = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36';

export const site = process.argv[2];
// chromium (the default), firefox or webkit, given after the site (the benches pass other things there).
const ENGINES = ['chromium', 'firefox', 'webkit'];
export const engine = ENGINES.includes(process.argv[3]) ? process.argv[3] : 'chromium';
if (!site) {
  console.error('usage: node TEST.mjs SITE_FOLDER [chromium|firefox|webkit]');
  process.exit(2);
}

// An X display for the engines that run headful: headless Gecko draws WebGL at scale 1 into a quarter of a
// HiDPI canvas, and MiniBrowser has no headless mode. Started once, stopped when the tests end.
let display = null;
function xDisplay() {
  display ??= new Promise((ok, fail) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    xvfb.once('error', fail);
    xvfb.stdio[3].once('data', (d) => ok({ name: `:${String(d).trim()}`, stop: () => xvfb.kill() }));
  });
  return display;
}
after(async () => { if (display) (await display).stop(); });

// A browser of the engine on a profile of its own, removed at close (or on `kept`, a folder the caller keeps).
export async function openBrowser(kept) {
  const profile = kept ?? mkdtempSync(join(tmpdir(), `trottaway-${engine}-`));
  let browser;
  if (engine === 'chromium') {
    // The sandbox needs an unprivileged user, so it is off only when the tests run as root.
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    // Exactly these flags: puppeteer's own defaults would add more (and mute the sound the tests check).
    browser = await puppeteer.launch({
      executablePath: process.env.TW_CHROMIUM || '/usr/bin/chromium', args, ignoreDefaultArgs: true, pipe: true,
    });
  } else {
    const { name } = await xDisplay();
    // A null sound device: on a machine with no sound card WebKit's web process can crash when sound starts.
    if (engine === 'webkit') writeFileSync(join(profile, '.asoundrc'), 'pcm.!default { type null }\nctl.!default { type null }\n');
    const env = { ...process.env, DISPLAY: name, HOME: profile, GDK_SCALE: '2', NO_AT_BRIDGE: '1' };
    if (engine === 'firefox') {
      browser = await puppeteer.launch({
        browser: 'firefox', executablePath: process.env.TW_FIREFOX || '/usr/bin/firefox-esr', headless: false,
        userDataDir: join(profile, 'firefox'), env,
        // No sound card on a test machine: a stand-in output lets the page's sound run as on a phone.
        extraPrefsFirefox: { 'layout.css.devPixelsPerPx': '2', 'media.cubeb.force_mock_context': true },
      });
    } else {
      browser = await launchWebKit(env);
    }
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    if (!kept) rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

export async function serveSite() {
  const server = await startServer(site);
  return { server, url: addressOf(server), close: () => new Promise((ok) => server.close(ok)) };
}

// What a test file's tests share: one browser and the served site, opened before the first test (then
// `setUp(shared)`, when given) and closed after the last.
export function sharedBrowser(setUp) {
  const shared = {};
  before(async () => {
    shared.browser = await openBrowser();
    shared.served = await serveSite();
    if (setUp) await setUp(shared);
  });
  after(async () => {
    await shared.browser?.close();
    await shared.served?.close();
  });
  return shared;
}

// A page on `device`, collecting console errors and uncaught exceptions into `errors`. Only chromium emulates a
// device whole (its pixel ratio, touch and agent); the headful engines draw at scale 2 and take touches as they
// are, at the device's size in CSS pixels.
export async function openPage(browser, device) {
  const page = await browser.newPage();
  page.touch = device.hasTouch;
  if (engine === 'webkit') {
    await page.setViewport(device);
    return page;
  }
  if (engine === 'chromium') {
    if (device.isMobile) await page.setUserAgent(PHONE_AGENT);
    await page.setViewport(device);
  } else {
    await page.setViewport({ width: device.width, height: device.height });
  }
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

// Console errors and uncaught exceptions the page has seen so far.
export async function errorsOf(page) {
  return page.collectErrors ? page.collectErrors() : page.errors;
}

// `fn(...args)` run in the page without counting as a user gesture (puppeteer's evaluate counts as one, and a
// page that has seen a gesture may start sound at once): only the test's own taps and drags are gestures.
export async function quietly(page, fn, ...args) {
  // The other engines' drivers have no such session: there a script is what it is.
  if (engine !== 'chromium') return page.evaluate(fn, ...args);
  page.quietSession ??= await page.createCDPSession();
  const r = await page.quietSession.send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`, awaitPromise: true, returnByValue: true, userGesture: false,
  });
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
  return r.result.value;
}

// Waits until `fn(...args)` holds in the page, asked quietly every 50 ms.
export async function waitQuietly(page, what, timeoutMs, fn, ...args) {
  const end = Date.now() + timeoutMs;
  while (!(await quietly(page, fn, ...args))) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Goes to the game and waits until its first frame is on the canvas.
export async function loadGame(page, url) {
  await page.goto(url);
  await waitQuietly(page, 'the first frame', 60000, () => window.twFirstFrame !== undefined);
}

// Two animation frames: whatever was sent before has been through one whole game frame.
export function nextFrames(page, n = 2) {
  return quietly(page, (count) => new Promise((done) => {
    const step = (left) => (left ? requestAnimationFrame(() => step(left - 1)) : done());
    step(count);
  }), n);
}

export async function dump(page) {
  return JSON.parse(await quietly(page, () => Module.ccall('tw_web_dump', 'string', [], [])));
}

// Canvas pixels per CSS pixel.
async function scaleOf(page, scene) {
  const cssWidth = await quietly(page, () => document.getElementById('canvas').clientWidth);
  return scene.screen[0] / cssWidth;
}

export function findObject(scene, name) {
  return scene.objects.find((o) => o.name === name && o.activeInHierarchy !== false);
}

// The CSS point at the centre of a live widget, found by name.
export async function widgetCentre(page, name) {
  const scene = await dump(page);
  const o = findObject(scene, name);
  if (!o || !o.screenRect) throw new Error(`no live widget ${name} in scene ${scene.scene}`);
  const s = await scaleOf(page, scene);
  const [x, y, w, h] = o.screenRect;
  return { x: (x + w / 2) / s, y: (y + h / 2) / s };
}

// Waits until `test(scene)` holds for the live scene.
export async function waitForScene(page, test, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const scene = await dump(page);
    if (test(scene)) return scene;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (scene ${scene.scene})`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A tap on a touch screen, a click elsewhere.
export async function tap(page, name) {
  const p = await widgetCentre(page, name);
  // A finger rests a few frames, as a person's does: a touch that begins and ends within one frame of a page
  // that sleeps while still would be gone before the game's next frame.
  if (page.touch) {
    await page.touchscreen.touchStart(p.x, p.y);
    await nextFrames(page, 2);
    await page.touchscreen.touchEnd();
  }
  else await page.mouse.click(p.x, p.y);
  await nextFrames(page, 3);
}

// World point to CSS pixels through the main camera (orthographic, looking along z at its position).
export async function worldToCss(page, scene, [wx, wy]) {
  const cam = findObject(scene, 'Main Camera');
  const [W, H] = scene.screen;
  const perUnit = H / (2 * cam.camera.orthographicSize);
  const s = await scaleOf(page, scene);
  return { x: (W / 2 + (wx - cam.position[0]) * perUnit) / s, y: (H / 2 - (wy - cam.position[1]) * perUnit) / s };
}

// The board's cells ("Dot" objects) and a path from the bus's cell (tag "start") through every cell, one
// neighbour at a time, found by search over the cells the scene shows.
export function boardPath(scene) {
  const cells = scene.objects.filter((o) => /^Dot\d+$/.test(o.name) && o.activeInHierarchy !== false);
  const start = cells.find((c) => c.tag === 'start');
  if (!start) throw new Error('no start cell on the board');
  const key = (c) => `${Math.round(c.position[0])},${Math.round(c.position[1])}`;
  const byPlace = new Map(cells.map((c) => [key(c), c]));
  const path = [start];
  const used = new Set([key(start)]);
  const extend = () => {
    if (path.length === cells.length) return true;
    const [x, y] = path[path.length - 1].position.map(Math.round);
    for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
      const next = byPlace.get(`${x + dx},${y + dy}`);
      if (!next || used.has(key(next))) continue;
      path.push(next);
      used.add(key(next));
      if (extend()) return true;
      path.pop();
      used.delete(key(next));
    }
    return false;
  };
  if (!extend()) throw new Error('no path through every cell');
  return { cells, path };
}

// One finger down on the first cell, through every cell of the path (a point halfway between each two, so no
// frame jumps a cell), and up; then two frames unless `settle` is false.
export async function dragPath(page, scene, path, settle = true) {
  const points = [];
  for (let i = 0; i < path.length; ++i) {
    const p = await worldToCss(page, scene, path[i].position);
    if (i > 0) {
      const q = points[points.length - 1];
      points.push({ x: (p.x + q.x) / 2, y: (p.y + q.y) / 2 });
    }
    points.push(p);
  }
  await page.touchscreen.touchStart(points[0].x, points[0].y);
  await nextFrames(page);
  for (const p of points.slice(1)) {
    await page.touchscreen.touchMove(p.x, p.y);
    await nextFrames(page);
  }
  await page.touchscreen.touchEnd();
  if (settle) await nextFrames(page);
}

// Level 1 from the start screen by taps, solved by a drag: the game saves the completed level.
export async function completeLevel1(page) {
  const isOpen = (scene, name) => findObject(scene, name) !== undefined;
  for (const [button, next] of [['StartButton', 'PackButton1'], ['PackButton1', 'Level (1)']]) {
    await waitForScene(page, (s) => isOpen(s, button), button);
    await tap(page, button);
    await waitForScene(page, (s) => isOpen(s, next), next);
  }
  await tap(page, 'Level (1)');
  const board = await waitForScene(page, (s) => s.objects.some((o) => o.tag === 'start'), 'the board');
  await dragPath(page, board, boardPath(board).path);
  return waitForScene(page, (s) => isOpen(s, 'Msg_LevelCompleted'), 'the celebration');
}

// A picture of the page for the README, at most `maxWidth` pixels wide, into $TW_DOCS when it is set.
export async function screenshot(page, name, maxWidth = 540) {
  if (!process.env.TW_DOCS) return;
  if (engine !== 'chromium') {
    await page.screenshot({ path: join(process.env.TW_DOCS, `${engine}-${name}`) });
    return;
  }
  const { width, height, deviceScaleFactor = 1 } = page.viewport();
  const scale = Math.min(1, maxWidth / (width * deviceScaleFactor));
  await page.screenshot({ path: join(process.env.TW_DOCS, name), clip: { x: 0, y: 0, width, height, scale } });
}
