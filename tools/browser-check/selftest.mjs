#!/usr/bin/env node
// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the browser check on a page whose answers are known: selftest/site/
// names files in every way the check tells apart. It runs check.mjs on it
// (with the arguments given, e.g. --cli PATH) and compares the report with
// the table below. What tarvolin-cli lists is not judged here, beyond the
// files any version lists.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.join(here, 'selftest', 'site');

// Every local file the page makes the browser load, and who names it.
const LOADS = {
  'css/main.css': 'markup', // <link rel="stylesheet">
  'js/s.js': 'markup', // <script src>: named, though not fetched with scripts off
  'img/a.png': 'markup', // <img src>
  'img/noscript.png': 'markup', // inside <noscript>: loaded with scripts off only
  'fr/inner.html': 'markup', // <iframe src>
  'img/inner.png': 'markup', // named by the framed page
  'css/sub.css': 'markup', // @import
  'img/bg.png': 'markup', // url() in a style sheet
  'fonts/checked.woff2': 'markup', // @font-face
  'img/c.png': 'markup', // url() in an @imported sheet
  'img/toggled.png': 'markup', // url() of a rule that only a script's class makes apply
  'img/d.png': 'script', // new Image() of an inline script
  'img/e.png': 'script', // new Image() of s.js, after the load
};
// Named or reachable, but never a load of this page.
const NOT_LOADS = ['img/missing.png', 'other.html', 'gone.html', 'img/gone.png', 'page.html'];
// Any tarvolin-cli lists these.
const LISTED = ['css/main.css', 'js/s.js', 'img/a.png'];

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolin-browser-selftest-'));
let passed = 0;
let failed = 0;
const check = (ok, what) => {
  if (ok) passed++;
  else failed++;
  process.stdout.write(`${ok ? 'ok  ' : 'FAIL'} ${what}\n`);
};
try {
  const report = path.join(tmp, 'report.json');
  await promisify(execFile)(process.execPath,
    [path.join(here, 'check.mjs'), '--kind', 'selftest', path.join(site, 'page.html'), '--json', report, '--jobs', '1',
      ...process.argv.slice(2)], { maxBuffer: 1 << 26 });
  const page = JSON.parse(fs.readFileSync(report, 'utf8')).pages[0];
  check(page.error === null, `the page was checked${page.error ? `: ${page.error}` : ''}`);
  const loaded = new Map((page.loaded || []).map((f) => [path.relative(site, f.path), f]));
  for (const [file, by] of Object.entries(LOADS)) {
    const f = loaded.get(file);
    check(f && f.by === by, `${file} loaded, by ${by}${f ? ` (got ${f.by}, ${f.initiator})` : ' (not loaded)'}`);
  }
  for (const file of NOT_LOADS) check(!loaded.has(file), `${file} is no load of the page`);
  check(loaded.size === Object.keys(LOADS).length, `${Object.keys(LOADS).length} loads (got ${loaded.size})`);
  for (const file of LISTED) check(loaded.get(file)?.listed === true, `${file} is listed`);
  check(page.notes.some((n) => n.includes('would go on to') && n.endsWith('/gone.html')),
    'the <noscript> refresh to gone.html is noted and stopped');
  check(page.copy && ['identical', 'differs'].includes(page.copy.status), `the copy was made and shot (${page.copy?.status}${page.copy?.error ? `: ${page.copy.error}` : ''})`);
  check(page.copy && page.copy.lacking.every((f) => f in LOADS), 'what the copy lacks is among the loads');
  const listedCount = page.counts.loaded - page.counts.missed;
  check(listedCount === [...loaded.values()].filter((f) => f.listed).length, 'the counts add up');
} catch (e) {
  check(false, `check.mjs ran: ${(e.stderr || e.message).trim()}`);
} finally {
  fs.rmSync(tmp, { recursive: true, force: true });
}
process.stdout.write(`${passed} passed, ${failed} failed\n`);
process.exit(failed ? 1 : 0);
