// The browser's language picks the game's: its words on the start screen, and only its own two title pictures
// fetched beside the package, with no request failing.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './browser.mjs';

const shared = web.sharedBrowser();

const cases = [
  { languages: ['ja-JP', 'ja'], start: '開始', titles: ['Japanese-Auto-Solving.png', 'LevelComplete_Japanese.png'] },
  { languages: ['zh-TW'], start: '開始遊戲', titles: ['Chinese-Auto-Solving.png', 'LevelComplete_ChineseTW.png'] },
  { languages: ['ru-RU'], start: 'Начало', titles: ['Russian-Auto-Solving.png', 'LevelComplete_Russian.png'] },
  { languages: ['en-GB'], start: 'Start', titles: ['English-Auto-Solving.png', 'LevelComplete.png'] },
];

for (const c of cases) {
  test(`${c.languages[0]}: the start screen in its words, its titles alone fetched`, async () => {
    const page = await web.openPage(shared.browser, web.PHONE);
    await page.evaluateOnNewDocument((languages) => {
      Object.defineProperty(navigator, 'languages', { get: () => languages });
      Object.defineProperty(navigator, 'language', { get: () => languages[0] });
    }, c.languages);
    const fetched = [], failed = [];
    page.on('response', (r) => {
      if (r.url().includes('/titles/')) fetched.push(r.url().split('/titles/')[1]);
      if (!r.ok()) failed.push(`${r.status()} ${r.url()}`);
    });
    await web.loadGame(page, shared.served.url);
    const scene = await web.waitForScene(page, (s) => web.findObject(s, 'startText') !== undefined, 'the start screen');
    assert.equal(web.findObject(scene, 'startText').text, c.start);
    await web.waitQuietly(page, 'the title pictures', 5000, (n) => performance.getEntriesByType('resource')
      .filter((e) => e.name.includes('/titles/')).length >= n, c.titles.length);
    await web.nextFrames(page, 10);
    assert.deepEqual(fetched.sort(), [...c.titles].sort());
    assert.deepEqual(failed, []);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
