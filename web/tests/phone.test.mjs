// The game on a phone (360x720 CSS pixels, touch; device scale 3 in chromium, 2 in the headful engines): the
// start screen, the way to level 1 by taps, level 1 solved by a drag through its cells, the celebration, level 2,
// and the progress after a reload. In the engine given after the site (chromium, firefox or webkit).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './browser.mjs';

let page;
const shared = web.sharedBrowser(async ({ browser, served }) => {
  page = await web.openPage(browser, web.PHONE);
  await web.loadGame(page, served.url);
});

const isOpen = (scene, name) => web.findObject(scene, name) !== undefined;

test('the start screen draws at the device pixel ratio, filling the viewport', async () => {
  const scene = await web.waitForScene(page, (s) => isOpen(s, 'StartButton'), 'the Start button');
  assert.equal(scene.scene, 'Start');
  const [view, box, ratio] = await web.quietly(page, () => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [[innerWidth, innerHeight], [r.width, r.height], devicePixelRatio];
  });
  if (web.engine === 'chromium') assert.deepEqual([...view, ratio], [360, 720, 3]);
  assert.deepEqual(box.map(Math.round), view, 'the canvas fills the window');
  assert.ok(ratio >= 2, `drawn at scale ${ratio}`);
  // SDL sizes the canvas from whole CSS pixels: a window of fractional width (WebKitGTK's) loses under one.
  scene.screen.forEach((n, i) => assert.ok(Math.abs(n - box[i] * ratio) < 2 * ratio, `${scene.screen} for ${box}`));
  assert.equal(await web.quietly(page, () => document.getElementById('loading').style.display), 'none');
  assert.equal(await web.quietly(page, () => document.title), 'Trottaway');
  await web.screenshot(page, 'web-start.png');
});

test('the page never scrolls, zooms or opens a menu under a finger', async () => {
  const style = await web.quietly(page, () => {
    const c = getComputedStyle(document.getElementById('canvas'));
    return { touch: c.touchAction, callout: c.webkitTouchCallout, select: c.userSelect || c.webkitUserSelect };
  });
  // WebKitGTK has no touch-action (iOS's WebKit has); there the page's own touchmove handler keeps the page still.
  if (style.touch !== undefined && style.touch !== null) assert.equal(style.touch, 'none');
  assert.equal(style.select, 'none');
  const menuKept = await web.quietly(page, () => {
    const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    return document.getElementById('canvas').dispatchEvent(e);
  });
  assert.equal(menuKept, false, 'a long press must not open the context menu');
  const scroll = await web.quietly(page, () => [window.scrollX, window.scrollY, document.documentElement.scrollHeight]);
  assert.deepEqual(scroll.slice(0, 2), [0, 0]);
  const height = await web.quietly(page, () => innerHeight);
  assert.ok(scroll[2] <= height, `the page is ${scroll[2]} px tall in a ${height} px window`);
});

const audioState = () => web.quietly(page, () => window.Module?.SDL2?.audioContext?.state ?? 'none');

test('Start, Practice and level 1 open by taps, and the first touch starts the sound', async () => {
  // A phone's browser holds the sound back until a touch, as firefox and WebKit do here; headless chromium lets
  // it start, so there it is held by the test.
  await web.waitQuietly(page, 'sound opened', 5000, () => window.Module?.SDL2?.audioContext !== undefined);
  await web.quietly(page, () => Module.SDL2.audioContext.state === 'running' && Module.SDL2.audioContext.suspend());
  assert.equal(await audioState(), 'suspended');
  await web.tap(page, 'StartButton');
  await web.waitQuietly(page, 'sound', 5000, () => window.Module?.SDL2?.audioContext?.state === 'running');
  await web.waitForScene(page, (s) => isOpen(s, 'PackButton1'), 'the pack list');
  await web.tap(page, 'PackButton1');
  await web.waitForScene(page, (s) => isOpen(s, 'Level (1)'), 'the level grid');
  await web.tap(page, 'Level (1)');
  const scene = await web.waitForScene(page, (s) => s.scene === 'Game3D' && s.objects.some((o) => o.tag === 'start'),
    'the board of level 1');
  assert.equal(web.findObject(scene, 'Titletext').text, 'L1');
  assert.equal(web.findObject(scene, 'Dimensiontext').text, 'Practice');
  await web.screenshot(page, 'web-level1.png');
});

test('a touch drag through every cell solves level 1 and the celebration shows', async () => {
  const board = await web.dump(page);
  const { cells, path } = web.boardPath(board);
  assert.equal(path.length, cells.length);
  await web.dragPath(page, board, path);
  const scene = await web.waitForScene(page, (s) => isOpen(s, 'Msg_LevelCompleted'), 'the celebration');
  // The title picture of the player's language was fetched beside the package.
  assert.equal(web.findObject(scene, 'LevelCompleteTitle').image, 'LevelComplete');
  // With a level completed, a browser that can keep the site's storage from eviction is asked to.
  assert.equal(await web.quietly(page, () => !navigator.storage?.persist || window.Module.twAskedToKeep === true), true);
  await web.screenshot(page, 'web-celebration.png');
});

test('Continue opens level 2', async () => {
  await web.tap(page, 'ContinueButton');
  const scene = await web.waitForScene(page, (s) => web.findObject(s, 'Titletext')?.text === 'L2' &&
    s.objects.some((o) => o.tag === 'start'), 'level 2');
  assert.equal(scene.scene, 'Game3D');
});

test('after a reload the level grid shows level 1 completed and level 2 open', async () => {
  // The save is written back to IndexedDB once the level completes; the reload comes after the last write.
  await web.waitQuietly(page, 'the save in storage', 10000, () => window.Module?.twPersistIdle?.());
  await web.loadGame(page, shared.served.url);
  await web.tap(page, 'StartButton');
  await web.waitForScene(page, (s) => isOpen(s, 'PackButton1'), 'the pack list');
  await web.tap(page, 'PackButton1');
  const scene = await web.waitForScene(page, (s) => isOpen(s, 'Level (1)'), 'the level grid');
  assert.equal(web.findObject(scene, 'Level (1)').image, 'PracticeDoneBackground');
  assert.ok(scene.objects.some((o) => /\b1\/300\b/.test(o.text ?? '')), 'the pack shows 1 of 300 completed');
  const level2 = scene.objects.filter((o) => o.parent === 'Level (2)' && o.name === 'Lock');
  assert.ok(level2.every((lock) => lock.activeInHierarchy === false), 'level 2 is still locked');
  await web.screenshot(page, 'web-grid.png');
});

test('no console error on the way', async () => {
  assert.deepEqual(await web.errorsOf(page), []);
});
