// The longest task that blocks the page while the game opens a pack, a level and Continue's next level, with
// the CPU throttled 4x as a mid-range phone (headless chromium, phone viewport, a fresh profile). Tasks come from
// the page's own long-task observer (those over 50 ms); "none" means no task reached 50 ms.
// node bench/web_long_tasks.mjs SITE
import * as web from '../web/tests/browser.mjs';

const isOpen = (scene, name) => web.findObject(scene, name) !== undefined;
const browser = await web.openBrowser();
const served = await web.serveSite();
const page = await web.openPage(browser, web.PHONE);
await page.evaluateOnNewDocument(() => {
  window.twLongTasks = [];
  new PerformanceObserver((list) => window.twLongTasks.push(...list.getEntries().map((e) => e.duration)))
    .observe({ type: 'longtask' });
});
await web.loadGame(page, served.url);
await web.waitForScene(page, (s) => isOpen(s, 'StartButton'), 'the Start button', 60000);
const cdp = await page.createCDPSession();
await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });

// The longest task in the 3 s after a tap on `button`, then checked that `shown` holds. The scene is not asked
// for meanwhile: at 4x a dump of it is a long task of its own.
async function longestTask(what, button, shown) {
  await web.nextFrames(page, 10);
  const { x, y } = await web.widgetCentre(page, button);
  await web.quietly(page, () => { window.twLongTasks.length = 0; });
  await page.touchscreen.tap(x, y);
  await new Promise((r) => setTimeout(r, 3000));
  const tasks = await web.quietly(page, () => window.twLongTasks);
  await web.waitForScene(page, shown, what, 60000);
  return { what, longest: tasks.length ? Math.max(...tasks) : 0, count: tasks.length };
}

const results = [];
results.push(await longestTask('Start to the pack list', 'StartButton', (s) => isOpen(s, 'PackButton1')));
results.push(await longestTask('a pack to its level grid', 'PackButton1', (s) => isOpen(s, 'Level (1)')));
results.push(await longestTask('a level', 'Level (1)', (s) => s.scene === 'Game3D' && s.objects.some((o) => o.tag === 'start')));
const board = await web.dump(page);
await web.dragPath(page, board, web.boardPath(board).path);
await web.waitForScene(page, (s) => isOpen(s, 'ContinueButton'), 'the celebration', 60000);
results.push(await longestTask('Continue to the next level', 'ContinueButton',
  (s) => web.findObject(s, 'Titletext')?.text === 'L2' && s.objects.some((o) => o.tag === 'start')));
await browser.close();
await served.close();

console.log('longest task with the CPU throttled 4x (headless chromium, phone viewport; budget 100 ms):');
for (const r of results)
  console.log(`  ${r.what.padEnd(28)} ${r.count ? `${Math.round(r.longest)} ms (${r.count} over 50 ms)` : 'none over 50 ms'}`);
