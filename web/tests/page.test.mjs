// The page before the game runs: a loading failure says so in the player's language inside the screen, with a
// Try again that reloads; a browser without WebAssembly gets one plain sentence; without JavaScript the page says
// the game needs it. None of these leaves an error in the console.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './browser.mjs';

const shared = web.sharedBrowser();

// The loading screen's text, whether it wraps inside the window, and the Try again button's label.
const loadingScreen = (page) => web.quietly(page, () => {
  const status = document.getElementById('status');
  const retry = document.getElementById('retry');
  const box = status.getBoundingClientRect();
  return {
    text: status.textContent, inside: box.left >= 0 && box.right <= innerWidth,
    retry: retry && getComputedStyle(retry).display !== 'none' ? retry.textContent : null,
  };
});

const cases = [
  { language: 'en-US', text: 'The game could not be loaded. Check the connection and try again.', retry: 'Try again' },
  { language: 'de-DE', text: 'Das Spiel konnte nicht geladen werden. Prüfe die Verbindung und versuche es erneut.',
    retry: 'Erneut versuchen' },
  { language: 'zh-TW', text: '遊戲無法載入。請檢查網路連線後重試。', retry: '重試' },
];

for (const c of cases) {
  test(`a program that cannot be fetched: one sentence and Try again (${c.language})`, async () => {
    const page = await web.openPage(shared.browser, web.PHONE);
    await page.evaluateOnNewDocument((language) => {
      Object.defineProperty(navigator, 'languages', { get: () => [language] });
    }, c.language);
    let refused = true;
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      if (refused && r.url().endsWith('/trottaway.wasm')) r.respond({ status: 503, body: 'unavailable' });
      else r.continue();
    });
    await page.goto(shared.served.url);
    await web.waitQuietly(page, 'the failure', 10000, () => document.getElementById('loading').classList.contains('failed'));
    const shown = await loadingScreen(page);
    assert.deepEqual(shown, { text: c.text, inside: true, retry: c.retry });
    // The server is back: Try again reloads and the game starts.
    refused = false;
    await page.tap('#retry');
    await web.waitQuietly(page, 'the first frame', 60000, () => window.twFirstFrame !== undefined);
    await page.close();
  });
}

test('a browser without WebAssembly gets one plain sentence and no Try again', async () => {
  const page = await web.openPage(shared.browser, web.PHONE);
  await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await page.goto(shared.served.url);
  assert.deepEqual(await loadingScreen(page),
    { text: 'This browser cannot run the game: it needs WebAssembly.', inside: true, retry: null });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('without JavaScript the page says the game needs it', async () => {
  const page = await web.openPage(shared.browser, web.PHONE);
  await page.setJavaScriptEnabled(false);
  await page.goto(shared.served.url);
  const text = await page.$eval('noscript p', (p) => p.textContent);
  assert.equal(text, 'Trottaway needs JavaScript to run: turn it on and reload the page.');
  await page.close();
});
