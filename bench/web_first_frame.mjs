// First frame of the game's page against the bare SDL2 page (bench/minimal_web.c), side by side in headless
// chromium on the phone viewport, at full speed and with the CPU throttled 4x: each run opens both pages
// alternately in fresh browser contexts (nothing cached, no service worker) and reads the time from navigation
// to the first presented frame.
// node bench/web_first_frame.mjs SITE BARE_PAGE_FOLDER [RUNS]
import { addressOf, startServer } from '../web/serve.mjs';
import * as web from '../web/tests/browser.mjs';

const [site, bare, runsText] = process.argv.slice(2);
const runs = Number(runsText || 9);

async function firstFrame(browser, url, throttle = 1) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(web.PHONE);
  if (throttle !== 1) await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(url);
  await page.waitForFunction('window.twFirstFrame !== undefined', { timeout: 60000 });
  const ms = await page.evaluate(() => window.twFirstFrame);
  await context.close();
  return ms;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const servers = [await startServer(site), await startServer(bare)];
const browser = await web.openBrowser();
// One run of each first, not counted: chromium's own start-up would land on whichever page came first.
await firstFrame(browser, addressOf(servers[0]));
await firstFrame(browser, addressOf(servers[1]));
for (const throttle of [1, 4]) {
  const game = [], minimal = [];
  for (let i = 0; i < runs; ++i) {
    minimal.push(await firstFrame(browser, addressOf(servers[1]), throttle));
    game.push(await firstFrame(browser, addressOf(servers[0]), throttle));
  }
  const g = median(game), m = median(minimal);
  console.log(`first frame${throttle === 1 ? '' : `, CPU throttled ${throttle}x`}, median of ${runs}: ` +
    `game ${(g / 1000).toFixed(3)} s, minimal SDL2 page ${(m / 1000).toFixed(3)} s, ratio ${(g / m).toFixed(2)}x (budget 2x)`);
}
await browser.close();
for (const s of servers) s.close();
