// The offline copy: after one visit the service worker serves a reload with the server gone (the title pictures
// of the language the player chose included), a new build on the server replaces the cached one at the next visit, and two copies of
// the site in two folders of one origin each keep their own. Runs on copies of the site in a folder of its own,
// so the test can put a "new build" in place.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { addressOf, startServer } from '../serve.mjs';
import * as web from './browser.mjs';

const root = mkdtempSync(join(tmpdir(), 'trottaway-sites-'));
const folders = ['game', 'game-beta'];
let browser, page, server, base, url;

before(async () => {
  for (const f of folders) cpSync(web.site, join(root, f), { recursive: true });
  server = await startServer(root);
  base = addressOf(server);
  url = base + 'game/';
  browser = await web.openBrowser();
  page = await web.openPage(browser, web.PHONE);
  page.failed = [];
  page.on('requestfailed', (r) => page.failed.push(r.url()));
  page.on('response', (r) => { if (r.status() >= 400) page.failed.push(`${r.url()} ${r.status()}`); });
});

after(async () => {
  await browser?.close();
  if (server?.listening) await new Promise((ok) => server.close(ok));
  rmSync(root, { recursive: true, force: true });
});

// Waits until the page's files are stored and a worker controls the page.
async function offlineReady() {
  await page.evaluate(() => window.twOffline);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
}

const cacheNames = () => page.evaluate(() => caches.keys());
const cacheOf = (address, id) => `trottaway ${address} ${id}`;

// The build id a copy's worker carries, and a new one written in its place, with a page that says so (the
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

const keptFiles = (name) => page.evaluate(async (n) => (await (await caches.open(n)).keys())
  .map((r) => new URL(r.url).pathname), name);

test('after the first visit the whole build and the title pictures are cached under the folder and id', async () => {
  await web.loadGame(page, url);
  await offlineReady();
  const name = cacheOf(url, buildIdOf(join(root, 'game')));
  assert.deepEqual(await cacheNames(), [name]);
  // The title pictures arrive after the first frame; the page adds them as they come.
  await page.waitForFunction(async (n) => (await (await caches.open(n)).keys())
    .some((r) => r.url.endsWith('/titles/LevelComplete.png')), { timeout: 10000, polling: 100 }, name);
  const kept = await keptFiles(name);
  for (const file of ['', 'index.html', 'loader.js', 'trottaway.js', 'trottaway.wasm', 'trottaway.data',
    'manifest.webmanifest', 'icons/256x256.png', 'icons/maskable-512x512.png', 'titles/LevelComplete.png'])
    assert.ok(kept.includes(`/game/${file}`), `${file || './'} is not kept offline (kept: ${kept.join(', ')})`);
  assert.ok(!kept.some((f) => f.includes('_German')), 'another language\'s titles were kept');
});

test('a new build on the server replaces the cached one at the next visit', async () => {
  const folder = join(root, 'game');
  const oldId = buildIdOf(folder);
  putNewBuild(folder, 'feedc0de00000001');
  await web.loadGame(page, url);
  await page.waitForFunction(async (n) => (await caches.keys()).join() === n,
    { timeout: 20000, polling: 200 }, cacheOf(url, 'feedc0de00000001'));
  assert.ok(!(await cacheNames()).includes(cacheOf(url, oldId)));
  await web.loadGame(page, url);
  assert.equal(await page.evaluate(() => document.querySelector('meta[name=build]')?.content), 'feedc0de00000001');
  await page.evaluate(() => window.twOffline);
  assert.deepEqual(await cacheNames(), [cacheOf(url, 'feedc0de00000001')]);
});

test('a second copy in another folder keeps its own cache beside the first', async () => {
  const beta = base + 'game-beta/';
  await web.loadGame(page, beta);
  await offlineReady();
  await page.waitForFunction(async (n) => (await caches.keys()).includes(n), { timeout: 20000, polling: 200 },
    cacheOf(beta, buildIdOf(join(root, 'game-beta'))));
  assert.deepEqual((await cacheNames()).sort(),
    [cacheOf(url, 'feedc0de00000001'), cacheOf(beta, buildIdOf(join(root, 'game-beta')))].sort());
});

// The two copies share one origin's save, so the choice is both copies' language.
const german = ['German-Auto-Solving.png', 'LevelComplete_German.png'];
const keepsTitles = (address, id, files) => page.waitForFunction(async (n, fs) => {
  const kept = (await (await caches.open(n)).keys()).map((r) => r.url);
  return fs.every((f) => kept.some((u) => u.endsWith('/titles/' + f)));
}, { timeout: 10000, polling: 100 }, cacheOf(address, id), files);

test('a language chosen on the start screen has its title pictures kept, and a reload fetches them', async () => {
  await web.loadGame(page, url);
  await web.waitForScene(page, (s) => web.findObject(s, 'LanguageButton') !== undefined, 'the language button');
  await web.tap(page, 'LanguageButton');
  await web.waitForScene(page, (s) => web.findObject(s, 'LanguageOption5') !== undefined, 'the language choice');
  await web.tap(page, 'LanguageOption5');
  await web.waitForScene(page, (s) => web.findObject(s, 'Language')?.text === 'Deutsche', 'the start screen in German');
  await keepsTitles(url, 'feedc0de00000001', german);
  // The other copy shows the saved choice from its first frame on.
  const beta = base + 'game-beta/';
  await web.loadGame(page, beta);
  await keepsTitles(beta, buildIdOf(join(root, 'game-beta')), german);
});

test('with the server gone both copies play, and a completed level fetches nothing that fails', async () => {
  await new Promise((ok) => server.close(ok));
  server.closeAllConnections?.();
  page.failed.length = 0;
  // The title pictures the page takes (from the offline copy) for the saved language.
  const titles = [];
  const seeTitle = (r) => { if (r.url().includes('/titles/') && r.ok()) titles.push(r.url().split('/titles/')[1]); };
  page.on('response', seeTitle);
  const beta = base + 'game-beta/';
  await web.loadGame(page, beta);
  await web.waitForScene(page, (s) => web.findObject(s, 'StartButton') !== undefined, 'the Start button');
  await web.loadGame(page, url);
  const scene = await web.completeLevel1(page);
  assert.equal(web.findObject(scene, 'LevelCompleteTitle').image, 'LevelComplete_German');
  page.off('response', seeTitle);
  assert.deepEqual(titles.sort(), [...german, ...german].sort());
  assert.deepEqual(page.failed, []);
});

test('no console error on the way', () => {
  assert.deepEqual(page.errors, []);
});
