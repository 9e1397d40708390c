// Time to a ready 6x6 level of the day in the browser build, with the CPU throttled 4x as a phone's would be:
// every weekend date of 2027 made from its date and proven unique, one call at a time in the game's page,
// timed in the page; prints the mean and the worst.
// node bench/web_daily_level.mjs SITE [THROTTLE]
import { addressOf, startServer } from '../web/serve.mjs';
import * as web from '../web/tests/browser.mjs';

const throttle = Number(process.argv[3] || 4);
const server = await startServer(process.argv[2]);
const browser = await web.openBrowser();
const page = await web.openPage(browser, web.DESKTOP);
await web.loadGame(page, addressOf(server));
const cdp = await page.createCDPSession();
await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });

const weekend = [];
for (let d = new Date(Date.UTC(2027, 0, 1)); d.getUTCFullYear() === 2027; d.setUTCDate(d.getUTCDate() + 1))
  if (d.getUTCDay() === 0 || d.getUTCDay() === 6) weekend.push(d.toISOString().slice(0, 10));

const times = await page.evaluate((dates) => {
  const make = (date) => Module.ccall('tw_web_daily_levels', 'string', ['string', 'number'], [date, 1]);
  make('2026-12-26');  // the shipped keys are read once, as the pack list does before the tap
  return dates.map((date) => {
    const t0 = performance.now();
    const level = make(date);
    const ms = performance.now() - t0;
    if (level.startsWith('error')) throw new Error(`${date}: ${level}`);
    return ms;
  });
}, weekend);
await browser.close();
server.close();

const mean = times.reduce((a, b) => a + b, 0) / times.length;
console.log(`browser, CPU throttled ${throttle}x: 6x6 daily level over ${times.length} weekend dates of 2027: ` +
  `mean ${mean.toFixed(1)} ms, worst ${Math.max(...times).toFixed(1)} ms`);
