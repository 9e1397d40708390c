// The download budget: everything a first visit fetches, gzip-compressed, is at most 4 MB. That is every
// file of the site but the title pictures, the files the service worker fetches again (all it keeps offline
// except the wasm and data the page hands it), and the title pictures of the language whose pair is largest.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { site } from './browser.mjs';

const BUDGET = 4_000_000;

function filesUnder(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [relative(site, path)];
  });
}

const gzipped = (file) => gzipSync(readFileSync(join(site, file)), { level: 9 }).length;

// The largest picture of each kind of title (one of each is a player's language).
function largestTitles(files) {
  const largest = new Map();
  for (const f of files.filter((name) => name.startsWith('titles/'))) {
    const kind = f.includes('Auto-Solving') ? 'auto-solving' : 'level-complete';
    largest.set(kind, Math.max(largest.get(kind) ?? 0, gzipped(f)));
  }
  return [...largest.values()].reduce((a, b) => a + b, 0);
}

test('a first visit downloads at most 4 MB gzip-compressed', () => {
  const files = filesUnder(site);
  for (const needed of ['index.html', 'loader.js', 'trottaway.js', 'trottaway.wasm', 'trottaway.data',
    'manifest.webmanifest', 'sw.js'])
    assert.ok(files.includes(needed), `${needed} is missing from the site`);
  const page = files.filter((f) => !f.startsWith('titles/'));
  const offline = [...readFileSync(join(site, 'sw.js'), 'utf8').match(/const FILES = \[(.*)\];/)[1]
    .matchAll(/'([^']+)'/g)].map((m) => m[1]).filter((f) => f !== './' && !/\.(wasm|data)$/.test(f));
  const pageBytes = page.reduce((sum, f) => sum + gzipped(f), 0);
  const againBytes = offline.reduce((sum, f) => sum + gzipped(f), 0);
  const total = pageBytes + againBytes + largestTitles(files);
  console.log(`gzip total ${total} bytes: page ${pageBytes}, fetched again by the worker ${againBytes}, ` +
    `titles ${total - pageBytes - againBytes}`);
  assert.ok(total <= BUDGET, `${total} bytes is over the budget of ${BUDGET}`);
});
