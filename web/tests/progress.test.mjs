// A phone player's progress in the browser: two tabs of one profile never erase each other's, a completion is
// kept when the browser is killed 50 ms after the finger lifts, and the browser's Back goes back one screen.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import * as web from './browser.mjs';

const shared = web.sharedBrowser();
const isOpen = (scene, name) => web.findObject(scene, name) !== undefined;

// The save as stored in IndexedDB now (the CBOR record's members), read by the page.
async function storedSave(page) {
  const bytes = await web.quietly(page, () => new Promise((done, fail) => {
    const open = indexedDB.open('/data');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/TrottawayData.data');
      get.onsuccess = () => done(get.result ? Array.from(get.result.contents) : null);
      get.onerror = () => fail(get.error);
    };
  }));
  assert.ok(bytes, 'no save stored');
  return decodeCbor(Uint8Array.from(bytes)).CorvaleData;
}

// The CBOR a save is made of: maps, arrays, text, and integers.
function decodeCbor(bytes) {
  let at = 0;
  const length = (info) => {
    if (info < 24) return info;
    const size = { 24: 1, 25: 2, 26: 4 }[info];
    if (!size) throw new Error(`unexpected CBOR length ${info}`);
    let n = 0;
    for (let i = 0; i < size; ++i) n = n * 256 + bytes[at++];
    return n;
  };
  const item = () => {
    const head = bytes[at++];
    const type = head >> 5, n = length(head & 31);
    switch (type) {
      case 0: return n;
      case 1: return -1 - n;
      case 3: return new TextDecoder().decode(bytes.slice(at, (at += n)));
      case 4: return Array.from({ length: n }, item);
      case 5: return Object.fromEntries(Array.from({ length: n }, () => [item(), item()]));
      default: throw new Error(`unexpected CBOR type ${type}`);
    }
  };
  return item();
}

// From the start screen of `page`, level 1 of pack `pack` solved by a drag; waits until it is written back.
async function completeFirstLevelOf(page, pack) {
  for (const [button, next] of [['StartButton', `PackButton${pack}`], [`PackButton${pack}`, 'Level (1)']]) {
    await web.waitForScene(page, (s) => isOpen(s, button), button);
    await web.tap(page, button);
    await web.waitForScene(page, (s) => isOpen(s, next), next);
  }
  await web.tap(page, 'Level (1)');
  const board = await web.waitForScene(page, (s) => s.objects.some((o) => o.tag === 'start'), 'the board');
  await web.dragPath(page, board, web.boardPath(board).path);
  await web.waitForScene(page, (s) => isOpen(s, 'Msg_LevelCompleted'), 'the celebration');
  await web.waitQuietly(page, 'the save in storage', 10000, () => window.Module?.twPersistIdle?.());
}

test('two tabs open at once both keep what they completed', async () => {
  const a = await web.openPage(shared.browser, web.PHONE);
  const b = await web.openPage(shared.browser, web.PHONE);
  const d = await web.openPage(shared.browser, web.PHONE);
  // A tab in the background gets no animation frames: each is brought to the front before it loads or plays.
  for (const page of [a, b, d]) {
    await page.bringToFront();
    await web.loadGame(page, shared.served.url);
  }
  await a.bringToFront();
  await completeFirstLevelOf(a, 1);
  await b.bringToFront();
  await completeFirstLevelOf(b, 2);
  const c = await web.openPage(shared.browser, web.PHONE);
  await c.bringToFront();
  await web.loadGame(c, shared.served.url);
  const save = await storedSave(c);
  assert.equal(save.LevelDataPractice[0], 1, 'tab A\'s completion was lost');
  assert.equal(save.LevelDataPractice[1], 0, 'Practice level 2 is open');
  assert.equal(save.LevelDataEntrance[0], 1, 'tab B\'s completion was lost');
  // A tab that stayed on the start screen meanwhile, brought back, takes in what both stored: its pack list
  // counts both levels.
  await d.bringToFront();
  await web.tap(d, 'StartButton');
  const packs = await web.waitForScene(d, (s) => isOpen(s, 'PackButton2'), 'the pack list of the waiting tab');
  const count = (pack) => packs.objects.find((o) => o.parent === `PackButton${pack}` && /\/300$/.test(o.text ?? ''))?.text;
  assert.deepEqual([count(1), count(2)], ['1/300', '1/300']);
  for (const page of [a, b, c, d]) {
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('Back goes back one screen at a time, and leaves the page from the start screen', async () => {
  const page = await web.openPage(shared.browser, web.PHONE);
  await web.loadGame(page, shared.served.url);
  await web.tap(page, 'StartButton');
  await web.waitForScene(page, (s) => isOpen(s, 'PackButton1'), 'the pack list');
  await web.tap(page, 'PackButton1');
  await web.waitForScene(page, (s) => isOpen(s, 'Level (1)'), 'the level grid');
  await web.tap(page, 'Level (1)');
  const board = await web.waitForScene(page, (s) => s.scene === 'Game3D' && s.objects.some((o) => o.tag === 'start'),
    'the board of level 1');
  // Half a path drawn, the finger lifted.
  const { path } = web.boardPath(board);
  await web.dragPath(page, board, path.slice(0, Math.ceil(path.length / 2)));
  const steps = [
    ['the level grid', (s) => s.scene === 'Start' && isOpen(s, 'Level (1)')],
    ['the pack list', (s) => isOpen(s, 'PackButton1') && !isOpen(s, 'Level (1)')],
    ['the start screen', (s) => isOpen(s, 'StartButton') && !isOpen(s, 'PackButton1')],
  ];
  const advert = (s) => isOpen(s, 'AdInterstitialView');
  for (const [what, shown] of steps) {
    await page.goBack();
    const scene = await web.waitForScene(page, (s) => shown(s) || advert(s), what, 5000);
    if (advert(scene)) {
      // An advert in front (leaving a level asks for one) takes Back first, as Escape on the desktop: it closes.
      await page.goBack();
      await web.waitForScene(page, (s) => shown(s) && !advert(s), `${what} with the advert closed`, 5000);
    }
    assert.equal(new URL(page.url()).origin, new URL(shared.served.url).origin, `Back from ${what} left the game`);
  }
  await page.goBack();
  await page.waitForFunction(() => location.href === 'about:blank', { timeout: 5000 });
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The browser killed 50 ms after the finger lifts on the last cell, then started again on the same profile.
const profile = mkdtempSync(join(tmpdir(), 'trottaway-killed-'));
after(() => rmSync(profile, { recursive: true, force: true }));

test('a completion is kept when the browser is killed 50 ms after the finger lifts', async () => {
  const first = await web.openBrowser(profile);
  const page = await web.openPage(first, web.PHONE);
  await web.loadGame(page, shared.served.url);
  for (const [button, next] of [['StartButton', 'PackButton1'], ['PackButton1', 'Level (1)']]) {
    await web.tap(page, button);
    await web.waitForScene(page, (s) => isOpen(s, next), next);
  }
  await web.tap(page, 'Level (1)');
  const board = await web.waitForScene(page, (s) => s.objects.some((o) => o.tag === 'start'), 'the board');
  await web.dragPath(page, board, web.boardPath(board).path, false);
  const lifted = Date.now();
  await new Promise((r) => setTimeout(r, Math.max(0, 50 - (Date.now() - lifted))));
  const killed = first.process();
  const exited = killed.exitCode !== null ? Promise.resolve() : new Promise((r) => killed.once('exit', r));
  killed.kill('SIGKILL');
  await exited;

  const again = await web.openBrowser(profile);
  try {
    const next = await web.openPage(again, web.PHONE);
    await web.loadGame(next, shared.served.url);
    const save = await storedSave(next);
    assert.equal(save.LevelDataPractice[0], 1, 'the completion was lost');
  } finally {
    await again.close();
  }
});
