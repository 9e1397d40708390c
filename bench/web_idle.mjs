// CPU a still page costs: the game's start screen and Practice's level grid, untouched, against a blank page that asks for no animation
// frames and one that loops on animation frames doing nothing, each in a browser of its own (headless chromium,
// phone viewport). Counts the CPU time of every process of the browser over the same wall time.
// node bench/web_idle.mjs SITE [SECONDS]   (default 20)
import { readFileSync, readdirSync } from 'node:fs';
import * as web from '../web/tests/browser.mjs';

const seconds = Number(process.argv[3] || 20);
const tick = 100;  // clock ticks a second, as /proc counts them (USER_HZ)

// Seconds of CPU used so far by the process `root` and all its descendants.
function cpuOfTree(root) {
  const parents = new Map(), cpu = new Map();
  for (const pid of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(pid), Number(fields[1]));
      cpu.set(Number(pid), (Number(fields[11]) + Number(fields[12])) / tick);
    } catch { /* gone meanwhile */ }
  }
  const inTree = (pid) => pid === root || (parents.has(pid) && pid > 1 && inTree(parents.get(pid)));
  let total = 0;
  for (const [pid, s] of cpu) if (inTree(pid)) total += s;
  return total;
}

// Until the first screen's animations are over: the game's loop is asleep (at most 30 s), or 3 s for the others.
async function settle(page) {
  const game = await page.evaluate(() => typeof window.Module?.twIsAsleep === 'function');
  if (!game) return new Promise((r) => setTimeout(r, 3000));
  await page.waitForFunction(() => Module.twIsAsleep(), { timeout: 30000, polling: 100 });
}

async function idleCost(open) {
  const browser = await web.openBrowser();
  const served = await web.serveSite();
  try {
    const page = await web.openPage(browser, web.PHONE);
    await open(page, served.url);
    await settle(page);
    const pid = browser.process().pid;
    const before = cpuOfTree(pid);
    await new Promise((r) => setTimeout(r, seconds * 1000));
    return cpuOfTree(pid) - before;
  } finally {
    await browser.close();
    await served.close();
  }
}

const blank = await idleCost((page) => page.goto('data:text/html,<!doctype html><title>blank</title>'));
const frames = await idleCost((page) => page.goto('data:text/html,<!doctype html><title>frames</title>' +
  '<script>requestAnimationFrame(function f() { requestAnimationFrame(f); });</script>'));
const game = await idleCost(async (page, url) => {
  await web.loadGame(page, url);
  await web.waitForScene(page, (s) => web.findObject(s, 'StartButton') !== undefined, 'the Start button');
});
const grid = await idleCost(async (page, url) => {
  await web.loadGame(page, url);
  for (const [button, next] of [['StartButton', 'PackButton1'], ['PackButton1', 'Level (1)']]) {
    await web.waitForScene(page, (s) => web.findObject(s, button) !== undefined, button);
    await web.tap(page, button);
    await web.waitForScene(page, (s) => web.findObject(s, next) !== undefined, next);
  }
});
console.log(`CPU seconds per ${seconds} s of a still page (headless chromium, every process of the browser):`);
console.log(`  blank page, no animation frames  ${blank.toFixed(2)}`);
console.log(`  page looping on animation frames ${frames.toFixed(2)}`);
console.log(`  game, still start screen         ${game.toFixed(2)} (budget 0.15)`);
console.log(`  game, still level grid           ${grid.toFixed(2)} (budget 0.15)`);
