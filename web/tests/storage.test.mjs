// Storage the browser refuses: with no IndexedDB at all (as in some private windows) and with every write
// refused (storage full), the game still plays, logs why, and logs each save it could not keep.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './browser.mjs';

const shared = web.sharedBrowser();

// A phone page whose game log (console warnings) is collected into page.log.
async function phonePage(breakStorage) {
  const page = await web.openPage(shared.browser, web.PHONE);
  page.log = [];
  page.on('console', (m) => page.log.push(m.text()));
  await page.evaluateOnNewDocument(breakStorage);
  await web.loadGame(page, shared.served.url);
  return page;
}

// Level 1 from the start screen, solved by a drag: the game saves the completed level.
async function completeLevel1(page) {
  const isOpen = (scene, name) => web.findObject(scene, name) !== undefined;
  for (const [button, next] of [['StartButton', 'PackButton1'], ['PackButton1', 'Level (1)']]) {
    await web.waitForScene(page, (s) => isOpen(s, button), button);
    await web.tap(page, button);
    await web.waitForScene(page, (s) => isOpen(s, next), next);
  }
  await web.tap(page, 'Level (1)');
  const board = await web.waitForScene(page, (s) => s.objects.some((o) => o.tag === 'start'), 'the board');
  await web.dragPath(page, board, web.boardPath(board).path);
  await web.waitForScene(page, (s) => isOpen(s, 'Msg_LevelCompleted'), 'the celebration');
}

const mentions = (page, text) => page.log.filter((line) => line.includes(text));

const cases = [
  {
    name: 'no IndexedDB',
    breakStorage: () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
    atStart: 'Browser storage unavailable (this browser offers no IndexedDB)',
    afterSave: 'Save not kept: browser storage unavailable',
  },
  {
    name: 'every write refused',
    breakStorage: () => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('storage is full', 'QuotaExceededError');
      };
    },
    atStart: null,
    afterSave: 'Save not kept in browser storage: QuotaExceededError',
  },
];

for (const c of cases) {
  test(`${c.name}: the game plays, says why and keeps no save it could not keep`, async () => {
    const page = await phonePage(c.breakStorage);
    if (c.atStart) assert.equal(mentions(page, c.atStart).length, 1, page.log.join('\n'));
    await completeLevel1(page);
    const deadline = Date.now() + 5000;
    while (mentions(page, c.afterSave).length === 0 && Date.now() < deadline) await web.nextFrames(page, 10);
    assert.ok(mentions(page, c.afterSave).length > 0, page.log.join('\n'));
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
