// Storage the browser refuses: with no IndexedDB at all (as in some private windows) and with every write
// refused (storage full), the game still plays, tells the player, logs why, and logs each save it could not keep.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './browser.mjs';

const shared = web.sharedBrowser();

// A phone page whose game log (the console) is collected into page.log.
async function phonePage(breakStorage) {
  const page = await web.openPage(shared.browser, web.PHONE);
  page.log = [];
  page.on('console', (m) => page.log.push(m.text()));
  await page.evaluateOnNewDocument(breakStorage);
  await web.loadGame(page, shared.served.url);
  return page;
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
    if (c.atStart) {
      // The lines logged before the first frame reach the console just after it.
      const deadline = Date.now() + 5000;
      while (mentions(page, c.atStart).length === 0 && Date.now() < deadline) await web.nextFrames(page, 10);
      assert.equal(mentions(page, c.atStart).length, 1, page.log.join('\n'));
    }
    // The player is told once, over the start screen, in their language.
    await web.waitQuietly(page, 'the notice that progress is not kept', 5000,
      () => document.getElementById('notice')?.textContent.startsWith('This browser is not keeping your progress'));
    assert.equal(await web.quietly(page, () => document.querySelectorAll('#notice').length), 1);
    await web.completeLevel1(page);
    const deadline = Date.now() + 5000;
    while (mentions(page, c.afterSave).length === 0 && Date.now() < deadline) await web.nextFrames(page, 10);
    assert.ok(mentions(page, c.afterSave).length > 0, page.log.join('\n'));
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
