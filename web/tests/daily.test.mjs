// The levels of the day in the browser build: a run of dates gives byte for byte the levels the desktop build
// gives (daily_levels.txt, which a desktop test holds to `tool daily-level`).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import * as web from './browser.mjs';

const kFirst = '2027-01-04';
const expected = readFileSync(new URL('./daily_levels.txt', import.meta.url), 'utf8');
const days = expected.split('\n').filter((l) => l !== '').length;

let page;
web.sharedBrowser(async ({ browser, served }) => {
  page = await web.openPage(browser, web.DESKTOP);
  await web.loadGame(page, served.url);
});

const dailyLevels = (first, count) => web.quietly(page, (f, n) =>
  Module.ccall('tw_web_daily_levels', 'string', ['string', 'number'], [f, n]), first, count);

test('a run of dates gives the desktop build\'s levels', async () => {
  assert.ok(days >= 28, 'the fixture holds four weeks at least');
  assert.equal(await dailyLevels(kFirst, days), expected);
});

test('a date that is no date is told, not made', async () => {
  assert.match(await dailyLevels('2027-02-29', 1), /^error: .*February 2027 has 28 days/);
});

test('no console error on the way', () => {
  assert.deepEqual(page.errors, []);
});
