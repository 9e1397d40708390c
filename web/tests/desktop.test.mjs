// The game in a desktop browser window (1280x800, mouse): the board fits between the bars, and still does
// once the window turns to portrait.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './browser.mjs';

let page;
web.sharedBrowser(async ({ browser, served }) => {
  page = await web.openPage(browser, web.DESKTOP);
  await web.loadGame(page, served.url);
});

const isOpen = (scene, name) => web.findObject(scene, name) !== undefined;
const hasBoard = (s) => s.scene === 'Game3D' && s.objects.some((o) => o.tag === 'start');

// Every cell of the board, a whole cell each, lies on the screen between the top bar's bottom edge and the
// bottom bar's top edge (screen pixels).
function boardOutsideBars(scene) {
  const [W] = scene.screen;
  const top = web.findObject(scene, 'TopBar').screenRect;
  const bottom = web.findObject(scene, 'BottomBar').screenRect;
  const cam = web.findObject(scene, 'Main Camera');
  const perUnit = scene.screen[1] / (2 * cam.camera.orthographicSize);
  const problems = [];
  for (const cell of web.boardPath(scene).cells) {
    const x = W / 2 + (cell.position[0] - cam.position[0]) * perUnit;
    const y = scene.screen[1] / 2 - (cell.position[1] - cam.position[1]) * perUnit;
    const half = perUnit / 2;
    if (y - half < top[1] + top[3] || y + half > bottom[1] || x - half < 0 || x + half > W)
      problems.push(`${cell.name} at (${x.toFixed(0)}, ${y.toFixed(0)}) with half size ${half.toFixed(0)}`);
  }
  return problems;
}

test('level 1 opens by clicks and its board fits between the bars', async () => {
  await web.tap(page, 'StartButton');
  await web.waitForScene(page, (s) => isOpen(s, 'PackButton1'), 'the pack list');
  await web.tap(page, 'PackButton1');
  await web.waitForScene(page, (s) => isOpen(s, 'Level (1)'), 'the level grid');
  await web.tap(page, 'Level (1)');
  const scene = await web.waitForScene(page, hasBoard, 'the board of level 1');
  assert.deepEqual(scene.screen, [1280, 800]);
  assert.deepEqual(boardOutsideBars(scene), []);
  await web.screenshot(page, 'web-desktop.png', 800);
});

test('the canvas follows the window to portrait and the board still fits', async () => {
  await page.setViewport({ ...web.DESKTOP, width: 600, height: 900 });
  const scene = await web.waitForScene(page, (s) => s.screen[0] === 600 && s.screen[1] === 900 && hasBoard(s),
    'the portrait window');
  assert.deepEqual(boardOutsideBars(scene), []);
});

test('no console error on the way', () => {
  assert.deepEqual(page.errors, []);
});
