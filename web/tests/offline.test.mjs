// The offline copy: after one visit the service worker serves a reload with the server gone, and a new build
// on the server replaces the cached one at the next visit. Runs on a copy of the site, so the test can put a
// "new build" in place.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { addressOf, startServer } from '../serve.mjs';
import * as web from './browser.mjs';

const copy = mkdtempSync(join(tmpdir(), 'trottaway-site-'));
let browser, page, server, url;

before(async () => {
  cpSync(web.site, copy, { recursive: true });
  server = await startServer(copy);
  url = addressOf(server);
  browser = await web.openBrowser();
  page = await web.openPage(browser, web.PHONE);
});

after(async () => {
  await browser?.close();
  if (server?.listening) await new Promise((ok) => server.close(ok));
  rmSync(copy, { recursive: true, force: true });
});

// Waits until the page's files are stored and a worker controls the page.
async function offlineReady() {
  await page.evaluate(() => window.twOffline);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
}

const cacheNames = () => page.evaluate(() => caches.keys());

// The build id the copy's worker carries, and a new one written in its place, with a page that says so (the
// game itself sets the page's title).
function buildIdOf(folder) {
  return /const BUILD = '([0-9a-f]+)'/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1];
}
function putNewBuild(folder, id) {
  const sw = join(folder, 'sw.js');
  writeFileSync(sw, readFileSync(sw, 'utf8').replace(/const BUILD = '[0-9a-f]+'/, `const BUILD = '${id}'`));
  const index = join(folder, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<title>', `<meta name="build" content="${id}"><title>`));
}

test('after the first visit the whole build is cached under its id', async () => {
  await web.loadGame(page, url);
  await offlineReady();
  assert.deepEqual(await cacheNames(), [`trottaway-${buildIdOf(copy)}`]);
  const kept = await page.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys())
    .map((r) => new URL(r.url).pathname.slice(1)));
  for (const file of ['', 'index.html', 'loader.js', 'trottaway.js', 'trottaway.wasm', 'trottaway.data',
    'manifest.webmanifest', 'icons/256x256.png'])
    assert.ok(kept.includes(file), `${file || './'} is not kept offline (kept: ${kept.join(', ')})`);
});

test('a new build on the server replaces the cached one at the next visit', async () => {
  const oldId = buildIdOf(copy);
  putNewBuild(copy, 'feedc0de00000001');
  await web.loadGame(page, url);
  await page.waitForFunction(async (id) => (await caches.keys()).join() === `trottaway-${id}`,
    { timeout: 20000, polling: 200 }, 'feedc0de00000001');
  assert.ok(!(await cacheNames()).includes(`trottaway-${oldId}`));
  await web.loadGame(page, url);
  assert.equal(await page.evaluate(() => document.querySelector('meta[name=build]')?.content), 'feedc0de00000001');
  await page.evaluate(() => window.twOffline);
  assert.deepEqual(await cacheNames(), ['trottaway-feedc0de00000001']);
});

test('with the server gone a reload still plays', async () => {
  await new Promise((ok) => server.close(ok));
  server.closeAllConnections?.();
  await web.loadGame(page, url);
  const scene = await web.waitForScene(page, (s) => web.findObject(s, 'StartButton') !== undefined, 'the Start button');
  assert.equal(scene.scene, 'Start');
  await web.tap(page, 'StartButton');
  await web.waitForScene(page, (s) => web.findObject(s, 'PackButton1') !== undefined, 'the pack list');
});

test('no console error on the way', () => {
  assert.deepEqual(page.errors, []);
});
