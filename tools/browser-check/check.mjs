#!/usr/bin/env node
// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser check: real pages in headless Chromium against tarvolin-cli.
//
// For every page it asks two things:
//  1. Of the local files the browser loads for the page, how many does
//     `tarvolin-cli scan PAGE --web-paths --json` list? A load counts when the
//     file exists on disk as a regular file; the page itself does not count.
//     Loads are split by who asks for them: "markup" files are those the markup
//     or its style sheets name (the browser loads them with scripts turned off,
//     or a style sheet asks for them, or they are a <script src>), "script"
//     files those only a script's doing makes the browser load.
//  2. Does a copy made with `tarvolin-cli copy PAGE DEST --web-paths
//     --keep-folders --keep-case` (with --rewrite: `--web-paths --rewrite
//     --keep-case`, flat) render exactly like the original? Both are
//     shot full page in the same viewport and compared pixel by pixel. When they
//     differ, the original is shot once more: a page that does not even match
//     itself is reported as unstable rather than as a broken copy.
//
// Usage: node check.mjs [options] [--pages FILE] [--kind NAME GLOB]...
// (node check.mjs --help tells the options).

import { chromium } from 'playwright-core';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { Worker } from 'node:worker_threads';
import { fileURLToPath, pathToFileURL } from 'node:url';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const execFileP = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));
const repoRoot = path.resolve(here, '..', '..');

const USAGE = `Usage: node check.mjs [options] [--pages FILE] [--kind NAME GLOB]...

Pages:
  --pages FILE        a list of pages: one "KIND<TAB>PATH[<TAB>COUNT]" a line; PATH may be
                      a glob (*, ?, [..] and ** for any folders), relative to the list's
                      folder; with COUNT only that many of its matches are taken, spread
                      evenly over them in sorted order. "#" starts a comment.
  --kind NAME GLOB    the pages matching GLOB, of kind NAME (may be repeated)
  --sample N          take N pages of each --kind GLOB, spread evenly (default: all)

Options:
  --cli PATH          tarvolin-cli to check (default: the newest build/*/cli/tarvolin-cli
                      of this repository)
  --chromium PATH     the browser (default: $CHROMIUM or /usr/bin/chromium)
  --json FILE         write the full report as JSON too
  --jobs N            pages checked at once (default: half the processors, 1 to 4)
  --viewport WxH      the window size (default: 1280x800)
  --max-height PX     shoot at most this much of a page's height, 0 for all (default: 16384)
  --no-copy           only compare the lists, make no copies
  --rewrite           copy flat with the names rewritten (--web-paths --rewrite
                      --keep-case, folders not kept) instead of keeping folders
  --diff-dir DIR      keep the original's and the copy's shots of differing pages here
  --keep-temp         leave the copies in the temporary folder
  --timeout MS        for one page's load (default: 30000)
  --help
`;

function fail(message) {
  process.stderr.write(`check.mjs: ${message}\n`);
  process.exit(2);
}

function parseArgs(argv) {
  const o = {
    pagesFiles: [], kinds: [], sample: 0, cli: null, chromium: process.env.CHROMIUM || '/usr/bin/chromium',
    json: null, jobs: Math.max(1, Math.min(4, Math.floor(os.cpus().length / 2))), width: 1280, height: 800, maxHeight: 16384, copy: true, diffDir: null,
    keepTemp: false, timeout: 30000, rewrite: false,
  };
  const need = (i, n) => { if (i + n >= argv.length) fail(`${argv[i]} needs ${n} value(s)`); };
  const int = (s, what) => { const v = Number(s); if (!Number.isInteger(v) || v < 0) fail(`bad ${what}: ${s}`); return v; };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    switch (a) {
      case '--help': case '-h': process.stdout.write(USAGE); process.exit(0); break;
      case '--pages': need(i, 1); o.pagesFiles.push(argv[++i]); break;
      case '--kind': need(i, 2); o.kinds.push({ kind: argv[i + 1], glob: argv[i + 2] }); i += 2; break;
      case '--sample': need(i, 1); o.sample = int(argv[++i], 'sample'); break;
      case '--cli': need(i, 1); o.cli = argv[++i]; break;
      case '--chromium': need(i, 1); o.chromium = argv[++i]; break;
      case '--json': need(i, 1); o.json = argv[++i]; break;
      case '--jobs': need(i, 1); o.jobs = Math.max(1, int(argv[++i], 'jobs')); break;
      case '--viewport': {
        need(i, 1);
        const m = /^(\d+)x(\d+)$/.exec(argv[++i]);
        if (!m) fail(`bad viewport: ${argv[i]}`);
        o.width = Number(m[1]); o.height = Number(m[2]);
        break;
      }
      case '--max-height': need(i, 1); o.maxHeight = int(argv[++i], 'max-height'); break;
      case '--no-copy': o.copy = false; break;
      case '--rewrite': o.rewrite = true; break;
      case '--diff-dir': need(i, 1); o.diffDir = path.resolve(argv[++i]); break;
      case '--keep-temp': o.keepTemp = true; break;
      case '--timeout': need(i, 1); o.timeout = int(argv[++i], 'timeout'); break;
      default: fail(`unknown argument: ${a}\n\n${USAGE}`);
    }
  }
  if (!o.pagesFiles.length && !o.kinds.length) fail(`no pages given\n\n${USAGE}`);
  return o;
}

// ---------------------------------------------------------------- page lists

function globToRegExp(segment) {
  let re = '';
  for (let i = 0; i < segment.length; i++) {
    const c = segment[i];
    if (c === '*') re += '[^/]*';
    else if (c === '?') re += '[^/]';
    else if (c === '[') {
      const end = segment.indexOf(']', i + 1);
      if (end < 0) re += '\\[';
      else { re += '[' + segment.slice(i + 1, end).replace(/^!/, '^').replace(/\\/g, '\\\\') + ']'; i = end; }
    } else re += c.replace(/[.+^${}()|\\]/g, '\\$&');
  }
  return new RegExp(`^${re}$`);
}

const hasMagic = (s) => /[*?[]/.test(s);

function readDir(dir) {
  try { return fs.readdirSync(dir, { withFileTypes: true }); } catch { return []; }
}

// Files matching an absolute glob, sorted by code unit. "**" walks real
// folders only (no symbolic links), so a link loop cannot trap it.
function expandGlob(pattern) {
  const abs = path.resolve(pattern);
  if (!hasMagic(abs)) return fs.existsSync(abs) ? [abs] : [];
  const parts = abs.split('/').filter((p) => p !== '');
  const out = new Set();
  const walk = (dir, idx) => {
    if (idx === parts.length) {
      try { if (fs.statSync(dir).isFile()) out.add(dir); } catch { /* gone */ }
      return;
    }
    const seg = parts[idx];
    if (seg === '**') {
      walk(dir, idx + 1);
      for (const e of readDir(dir)) if (e.isDirectory()) walk(path.join(dir, e.name), idx);
    } else if (!hasMagic(seg)) {
      walk(path.join(dir, seg), idx + 1);
    } else {
      const re = globToRegExp(seg);
      for (const e of readDir(dir)) if (re.test(e.name)) walk(path.join(dir, e.name), idx + 1);
    }
  };
  walk('/', 0);
  return [...out].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

// COUNT items spread evenly over a sorted list, always the same ones.
function spread(list, count) {
  if (!count || count >= list.length) return list;
  const picked = [];
  for (let i = 0; i < count; i++) picked.push(list[Math.floor(((i + 0.5) * list.length) / count)]);
  return picked;
}

function collectPages(o) {
  const pages = [];
  const seen = new Set();
  const add = (kind, file) => {
    const key = `${kind}\t${file}`;
    if (seen.has(key)) return;
    seen.add(key);
    pages.push({ kind, page: file });
  };
  for (const listFile of o.pagesFiles) {
    let text;
    try { text = fs.readFileSync(listFile, 'utf8'); } catch (e) { fail(`cannot read ${listFile}: ${e.message}`); }
    const base = path.dirname(path.resolve(listFile));
    text.split(/\r?\n/).forEach((raw, n) => {
      const line = raw.replace(/(^|\s)#.*$/, '').trim();
      if (!line) return;
      const cols = line.split('\t').map((c) => c.trim()).filter((c) => c !== '');
      if (cols.length < 2 || cols.length > 3) fail(`${listFile}:${n + 1}: expected KIND<TAB>PATH[<TAB>COUNT]`);
      const count = cols[2] === undefined ? 0 : Number(cols[2]);
      if (!Number.isInteger(count) || count < 0) fail(`${listFile}:${n + 1}: bad count ${cols[2]}`);
      const matches = expandGlob(path.resolve(base, cols[1]));
      if (!matches.length) process.stderr.write(`check.mjs: ${listFile}:${n + 1}: no page matches ${cols[1]}\n`);
      for (const f of spread(matches, count)) add(cols[0], f);
    });
  }
  for (const { kind, glob } of o.kinds) {
    const matches = expandGlob(glob);
    if (!matches.length) process.stderr.write(`check.mjs: no page matches ${glob}\n`);
    for (const f of spread(matches, o.sample)) add(kind, f);
  }
  return pages;
}

function findCli() {
  const build = path.join(repoRoot, 'build');
  let best = null;
  for (const d of readDir(build)) {
    if (!d.isDirectory()) continue;
    const p = path.join(build, d.name, 'cli', 'tarvolin-cli');
    try {
      const st = fs.statSync(p);
      if (st.isFile() && (!best || st.mtimeMs > best.mtime)) best = { path: p, mtime: st.mtimeMs };
    } catch { /* not built there */ }
  }
  return best && best.path;
}

// ---------------------------------------------------------------- tarvolin-cli

async function runCli(cli, args) {
  try {
    const { stdout } = await execFileP(cli, args, { encoding: 'utf8', maxBuffer: 1 << 30 });
    return { status: 0, stdout };
  } catch (e) {
    // Exit status 1 only says that some entries were missing or not handled:
    // the JSON is still there.
    if (e.code === 1 && e.stdout) return { status: 1, stdout: e.stdout };
    throw new Error(`${path.basename(cli)} ${args[0]} failed (${e.code ?? e.signal}): ${(e.stderr || e.message).trim()}`);
  }
}

function realOrSelf(p) {
  try { return fs.realpathSync(p); } catch { return p; }
}

async function listedFiles(cli, page) {
  const { stdout } = await runCli(cli, ['scan', page, '--web-paths', '--json', '--quiet']);
  const json = JSON.parse(stdout);
  if (json.format !== 2) throw new Error(`${path.basename(cli)} writes JSON format ${json.format}, not 2`);
  const exact = new Set();
  const real = new Set();
  for (const f of json.files) {
    if (!f.exists) continue;
    const p = path.normalize(f.path);
    exact.add(p);
    real.add(realOrSelf(p));
  }
  return { exact, real, count: exact.size };
}

const isListed = (listed, p) => listed.exact.has(p) || listed.real.has(realOrSelf(p));

// ---------------------------------------------------------------- the browser

const CHROMIUM_ARGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// Nothing but local files: a page that wants the web gets an error at once.
// How long no request may be open before a page counts as settled.
const QUIET_MS = 250;

const BLOCKED = ['http://*', 'https://*', 'ws://*', 'wss://*', 'ftp://*'];

// A promise's value, or FALLBACK when it fails or takes longer than MS.
function settle(promise, fallback, ms = 5000) {
  let timer;
  const late = new Promise((done) => { timer = setTimeout(() => done(fallback), ms); });
  return Promise.race([promise.catch(() => fallback), late]).finally(() => clearTimeout(timer));
}

function isRegularFile(p) {
  try { return fs.statSync(p).isFile(); } catch { return false; }
}

function localPath(url) {
  if (!url.startsWith('file:')) return null;
  try {
    const u = new URL(url);
    if (u.host !== '' && u.host !== 'localhost') return null;
    return path.normalize(fileURLToPath(u));
  } catch { return null; }
}

function describeInitiator(init, pageDir) {
  if (!init) return null;
  const rel = (u) => {
    const p = u && localPath(u);
    return p ? path.relative(pageDir, p) || path.basename(p) : u || '?';
  };
  if (init.type === 'script') {
    const frame = init.stack?.callFrames?.find((f) => f.url) ?? init.stack?.parent?.callFrames?.find((f) => f.url);
    return frame ? `script ${rel(frame.url)}:${frame.lineNumber + 1}` : 'script';
  }
  if (init.type === 'parser') {
    return init.lineNumber !== undefined ? `parser ${rel(init.url)}:${init.lineNumber + 1}` : `parser ${rel(init.url)}`;
  }
  return init.type;
}

// Loads one page in a context of its own (no state carried over from another
// page) and records every request it makes. With shoot set, it also waits for
// the fonts and takes a full-page picture.
async function visit(browser, url, o, { js, shoot }) {
  const context = await browser.newContext({
    viewport: { width: o.width, height: o.height }, deviceScaleFactor: 1, javaScriptEnabled: js,
    locale: 'en-US', timezoneId: 'UTC', colorScheme: 'light', reducedMotion: 'reduce',
  });
  const result = { requests: [], scripts: [], wentOn: null, base: null, error: null, png: null, clipped: false, size: null };
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const { frameTree } = await cdp.send('Page.getFrameTree');
    const mainFrame = frameTree.frame.id;
    await cdp.send('Network.enable');
    await cdp.send('Network.setBlockedURLs', { urls: BLOCKED });
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });

    // The page stays: the main frame's first document goes through, any
    // later one (a <noscript> refresh, a script's redirect) is stopped and
    // noted, so that what is measured and shot is this page.
    let firstDocument = true;
    await cdp.send('Fetch.enable', { patterns: [{ urlPattern: '*', resourceType: 'Document', requestStage: 'Request' }] });
    cdp.on('Fetch.requestPaused', (e) => {
      const stop = e.frameId === mainFrame && !firstDocument;
      if (e.frameId === mainFrame) firstDocument = false;
      if (stop) result.wentOn ??= e.request.url;
      cdp.send(stop ? 'Fetch.failRequest' : 'Fetch.continueRequest',
        stop ? { requestId: e.requestId, errorReason: 'Aborted' } : { requestId: e.requestId }).catch(() => {});
    });

    const byId = new Map();
    cdp.on('Network.requestWillBeSent', (e) => {
      // The page itself, or where it would go on to.
      if (e.type === 'Document' && e.frameId === mainFrame) return;
      const r = { url: e.request.url, type: e.type, initiator: e.initiator, error: null };
      byId.set(e.requestId, r);
      result.requests.push(r);
    });
    cdp.on('Network.loadingFailed', (e) => {
      const r = byId.get(e.requestId);
      if (r) r.error = e.errorText;
    });
    // Every request, the page's or not, until it ends: the network is quiet
    // when none is left for a while.
    const inFlight = new Set();
    let lastChange = Date.now();
    cdp.on('Network.requestWillBeSent', (e) => { inFlight.add(e.requestId); lastChange = Date.now(); });
    const ended = (e) => { inFlight.delete(e.requestId); lastChange = Date.now(); };
    cdp.on('Network.loadingFinished', ended);
    cdp.on('Network.loadingFailed', ended);
    const quiet = async () => {
      const limit = Date.now() + o.timeout;
      while (Date.now() < limit && (inFlight.size || Date.now() - lastChange < QUIET_MS)) {
        await new Promise((done) => setTimeout(done, 25));
      }
    };

    try {
      await page.goto(url, { waitUntil: 'load', timeout: o.timeout });
    } catch (e) {
      result.error = e.message.split('\n')[0];
    }
    await quiet();
    // A <script src> of the markup is named by the markup, even where scripts
    // are off and the browser does not fetch it. (A frame that never loaded a
    // document, such as <iframe src="javascript:..."> with scripts off, would
    // never answer.)
    for (const frame of js ? [] : page.frames()) {
      if (!frame.url().startsWith('file:')) continue;
      const srcs = await settle(frame.evaluate(() => [...document.querySelectorAll('script[src]')].map((s) => s.src)), []);
      for (const src of srcs) result.scripts.push({ url: src, frame: frame.url() });
    }
    result.base = await settle(page.evaluate(() => document.querySelector('base[href]')?.getAttribute('href') ?? null), null);
    if (!shoot) return result;

    await settle(page.evaluate(async () => {
      await document.fonts.ready;
      // Finite animations end where they end, endless ones stop.
      for (const a of document.getAnimations()) {
        try { a.finish(); } catch { a.cancel(); }
      }
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    }), null, o.timeout);
    await quiet();

    const size = await settle(page.evaluate(() => {
      const d = document.documentElement;
      const b = document.body || d;
      return { w: Math.max(d.scrollWidth, b.scrollWidth, 1), h: Math.max(d.scrollHeight, b.scrollHeight, 1) };
    }), null);
    if (!size) { result.error ??= 'the page does not tell its size'; return result; }
    const height = o.maxHeight ? Math.min(size.h, o.maxHeight) : size.h;
    result.clipped = height < size.h;
    result.size = size;
    const shot = await cdp.send('Page.captureScreenshot', {
      format: 'png', captureBeyondViewport: true, optimizeForSpeed: true,
      clip: { x: 0, y: 0, width: size.w, height, scale: 1 },
    });
    result.png = Buffer.from(shot.data, 'base64');
    return result;
  } finally {
    await context.close().catch(() => {});
  }
}

// The local files a visit loaded: existing regular files, not the page itself,
// and not those the browser refused (a file:// fetch, say); an aborted load
// still counts, the page asked for it.
function loadedFiles(visitResult, pagePath) {
  const files = new Map();
  for (const r of visitResult.requests) {
    const p = localPath(r.url);
    if (!p || p === pagePath || files.has(p)) continue;
    if (r.error && r.error !== 'net::ERR_ABORTED') continue;
    if (!isRegularFile(p)) continue;
    files.set(p, r);
  }
  return files;
}

// The scripts the markup names, as requests would record them.
function markupScripts(visitResult, pagePath) {
  const files = new Map();
  for (const s of visitResult.scripts) {
    const p = localPath(s.url);
    if (!p || p === pagePath || files.has(p) || !isRegularFile(p)) continue;
    files.set(p, { url: s.url, type: 'Script', initiator: { type: 'parser', url: s.frame }, fromMarkup: true });
  }
  return files;
}

// ---------------------------------------------------------------- pictures

// A PNG's size from its header.
function pngSize(buf) {
  return { width: buf.readUInt32BE(16), height: buf.readUInt32BE(20) };
}

// Counts the pixels that differ. Equal files are equal pictures; otherwise
// both are decoded on a thread of their own, which keeps the other pages going.
async function comparePng(a, b) {
  if (a.equals(b)) return { equal: true, differing: 0, ...pngSize(a) };
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./compare-worker.mjs', import.meta.url), { workerData: { a, b } });
    worker.once('message', resolve);
    worker.once('error', reject);
    worker.once('exit', (code) => { if (code !== 0) reject(new Error(`the picture comparison stopped (${code})`)); });
  });
}

// ---------------------------------------------------------------- one page

// Where the copy put the page: keep-folders keeps the page's place below the
// common folder of its files, so it is the longest tail of the page's path
// that exists below DEST and holds the page's bytes.
function findCopiedPage(dest, page) {
  const original = fs.readFileSync(page);
  const parts = page.split(path.sep).filter((s) => s !== '');
  for (let k = parts.length; k >= 1; k--) {
    for (const name of [path.join(...parts.slice(-k)), path.join(...parts.slice(-k, -1), parts.at(-1).toLowerCase())]) {
      const candidate = path.join(dest, name);
      try { if (fs.readFileSync(candidate).equals(original)) return candidate; } catch { /* not there */ }
    }
  }
  return null;
}

async function checkPage(browser, cli, entry, o, tmpRoot) {
  const started = Date.now();
  const page = path.resolve(entry.page);
  const pageDir = path.dirname(page);
  const url = pathToFileURL(page).href;
  const out = {
    kind: entry.kind, page, base: null, listed: 0, loaded: [], missed: [], counts: null, copy: null,
    notes: [], error: null, ms: 0,
  };
  try {
    const listed = await listedFiles(cli, page);
    out.listed = listed.count;

    const plain = await visit(browser, url, o, { js: false, shoot: false });
    const full = await visit(browser, url, o, { js: true, shoot: o.copy });
    if (plain.wentOn) out.notes.push(`without scripts the page would go on to ${plain.wentOn}`);
    if (full.wentOn) out.notes.push(`with scripts the page would go on to ${full.wentOn}`);
    if (full.error) out.notes.push(`load: ${full.error}`);
    out.base = full.base;

    const named = new Map([...markupScripts(plain, page), ...loadedFiles(plain, page)]);
    const fullFiles = loadedFiles(full, page);
    const all = [...new Set([...named.keys(), ...fullFiles.keys()])].sort();
    // A style sheet's own file (url(), @import) that only a script's change
    // to the page makes the browser load is still named by the style sheet.
    const sheets = new Set([...plain.requests, ...full.requests].filter((r) => r.type === 'Stylesheet').map((r) => r.url));
    const bySheet = (r) => r.initiator?.type === 'parser' && sheets.has(r.initiator.url);
    for (const p of all) {
      const by = named.has(p) || bySheet(fullFiles.get(p)) ? 'markup' : 'script';
      // Without scripts the browser fetches no <script src>: its fetch with
      // scripts on tells the line.
      const req = !named.has(p) ? fullFiles.get(p) : (named.get(p).fromMarkup && fullFiles.get(p)) || named.get(p);
      const item = { path: p, by, type: req.type, initiator: describeInitiator(req.initiator, pageDir), listed: isListed(listed, p) };
      out.loaded.push(item);
      if (!item.listed) out.missed.push(item);
    }
    const count = (list, by) => list.filter((f) => !by || f.by === by).length;
    out.counts = {
      loaded: count(out.loaded), loadedMarkup: count(out.loaded, 'markup'), loadedScript: count(out.loaded, 'script'),
      missed: count(out.missed), missedMarkup: count(out.missed, 'markup'), missedScript: count(out.missed, 'script'),
    };

    if (o.copy) out.copy = await checkCopy(browser, cli, page, full, o, tmpRoot);
  } catch (e) {
    out.error = e.message;
  }
  out.ms = Date.now() - started;
  return out;
}

async function checkCopy(browser, cli, page, original, o, tmpRoot) {
  const copy = { status: null, differing: null, width: null, height: null, clipped: original.clipped, lacking: [], error: null };
  if (!original.png) {
    copy.status = 'failed';
    copy.error = original.error || 'no picture of the original';
    return copy;
  }
  const dest = fs.mkdtempSync(path.join(tmpRoot, 'copy-'));
  try {
    const how = o.rewrite ? ['--rewrite'] : ['--keep-folders'];
    await runCli(cli, ['copy', page, dest, '--web-paths', ...how, '--keep-case', '--json', '--quiet']);
    // Flat, the page lies in DEST under its own name, its names rewritten.
    const copied = o.rewrite ? path.join(dest, path.basename(page)) : findCopiedPage(dest, page);
    if (o.rewrite && !isRegularFile(copied)) { copy.status = 'failed'; copy.error = 'the copy holds no page'; return copy; }
    if (!copied) { copy.status = 'failed'; copy.error = 'the copy holds no page'; return copy; }
    copy.page = path.relative(dest, copied);
    const seen = await visit(browser, pathToFileURL(copied).href, o, { js: true, shoot: true });
    // The files the original loads that the copy does not load, neither in
    // its own place below DEST (which stands for the folder the page's place
    // was kept below) nor where the original has it: why a copy looks different.
    const root = page.slice(0, page.length - copy.page.length);
    const loaded = loadedFiles(seen, copied);
    const lacking = [];
    for (const f of loadedFiles(original, page).keys()) {
      const own = o.rewrite ? path.join(dest, path.basename(f))
        : f.startsWith(root) ? path.join(dest, f.slice(root.length)) : null;
      if (!(own && loaded.has(own)) && !loaded.has(f)) lacking.push(path.relative(path.dirname(page), f));
    }
    copy.lacking = lacking.sort();
    if (!seen.png) { copy.status = 'failed'; copy.error = seen.error || 'no picture of the copy'; return copy; }
    const cmp = await comparePng(original.png, seen.png);
    Object.assign(copy, { width: cmp.width, height: cmp.height, differing: cmp.differing });
    if (cmp.equal) { copy.status = 'identical'; return copy; }
    if (copy.lacking.length) {
      // The copy lacks files the original has: that is why it differs.
      copy.status = 'differs';
    } else {
      // Nothing lacking: maybe the page does not even draw the same twice.
      const again = await visit(browser, pathToFileURL(page).href, o, { js: true, shoot: true });
      const self = again.png ? await comparePng(original.png, again.png) : { equal: false };
      copy.status = self.equal ? 'differs' : 'unstable';
    }
    if (o.diffDir) {
      const stem = page.replace(/^\/+/, '').replace(/[/\\]/g, '__');
      fs.mkdirSync(o.diffDir, { recursive: true });
      fs.writeFileSync(path.join(o.diffDir, `${stem}.original.png`), original.png);
      fs.writeFileSync(path.join(o.diffDir, `${stem}.copy.png`), seen.png);
    }
    return copy;
  } catch (e) {
    copy.status = 'failed';
    copy.error = e.message;
    return copy;
  } finally {
    if (!o.keepTemp) fs.rmSync(dest, { recursive: true, force: true });
  }
}

// ---------------------------------------------------------------- report

const pct = (part, whole) => (whole ? `${((100 * part) / whole).toFixed(1)}%` : '-');

function pageLine(r, index, total) {
  const head = `[${index + 1}/${total}] ${r.kind}  ${r.page}`;
  if (r.error) return `${head}\n    error: ${r.error}\n`;
  const c = r.counts;
  let s = `${head}\n    loaded ${c.loaded} (markup ${c.loadedMarkup}, script ${c.loadedScript}), listed by tarvolin ${c.loaded - c.missed}`
    + ` (${pct(c.loaded - c.missed, c.loaded)}), missed ${c.missed} (markup ${c.missedMarkup}, script ${c.missedScript});`
    + ` tarvolin lists ${r.listed} existing file(s)${r.base !== null ? `; <base href="${r.base}">` : ''}`;
  if (r.copy) {
    const cp = r.copy;
    s += `\n    copy: ${cp.status}`;
    if (cp.differing !== null) s += ` (${cp.differing} of ${cp.width * cp.height} pixels differ, ${cp.width}x${cp.height}${cp.clipped ? ', top part' : ''})`;
    if (cp.error) s += `: ${cp.error}`;
    if (cp.lacking.length) s += `; the copy lacks ${cp.lacking.length}: ${cp.lacking.slice(0, 8).join(', ')}${cp.lacking.length > 8 ? ', ...' : ''}`;
  }
  for (const m of r.missed) s += `\n    missed ${m.by}: ${m.path}  [${m.type}, ${m.initiator}]`;
  for (const n of r.notes) s += `\n    note: ${n}`;
  return `${s}  (${(r.ms / 1000).toFixed(1)} s)\n`;
}

function totals(results) {
  const kinds = new Map();
  for (const r of results) {
    if (!kinds.has(r.kind)) {
      kinds.set(r.kind, {
        pages: 0, errors: 0, loaded: 0, loadedMarkup: 0, loadedScript: 0, missed: 0, missedMarkup: 0, missedScript: 0,
        pagesMissing: 0, identical: 0, differs: 0, unstable: 0, copyFailed: 0, missedFiles: new Map(),
      });
    }
    const k = kinds.get(r.kind);
    k.pages++;
    if (r.error) { k.errors++; continue; }
    for (const key of ['loaded', 'loadedMarkup', 'loadedScript', 'missed', 'missedMarkup', 'missedScript']) k[key] += r.counts[key];
    if (r.counts.missed) k.pagesMissing++;
    if (r.copy) {
      if (r.copy.status === 'identical') k.identical++;
      else if (r.copy.status === 'differs') k.differs++;
      else if (r.copy.status === 'unstable') k.unstable++;
      else k.copyFailed++;
    }
    for (const m of r.missed) {
      const f = k.missedFiles.get(m.path) ?? { path: m.path, by: m.by, type: m.type, initiator: m.initiator, pages: 0 };
      f.pages++;
      k.missedFiles.set(m.path, f);
    }
  }
  return kinds;
}

function summary(kinds, withCopy) {
  let s = '\n== Totals per kind (files counted once per page)\n';
  const all = { pages: 0, loaded: 0, missed: 0, missedMarkup: 0, missedScript: 0, loadedMarkup: 0, loadedScript: 0, identical: 0, differs: 0, unstable: 0, copyFailed: 0 };
  for (const [kind, k] of kinds) {
    for (const key of Object.keys(all)) all[key] += k[key];
    s += `\n${kind}: ${k.pages} page(s)${k.errors ? `, ${k.errors} not checked` : ''}\n`
      + `  loaded ${k.loaded} (markup ${k.loadedMarkup}, script ${k.loadedScript})\n`
      + `  listed ${k.loaded - k.missed} = ${pct(k.loaded - k.missed, k.loaded)}`
      + ` (markup ${pct(k.loadedMarkup - k.missedMarkup, k.loadedMarkup)}, script ${pct(k.loadedScript - k.missedScript, k.loadedScript)})\n`
      + `  missed ${k.missed} (markup ${k.missedMarkup}, script ${k.missedScript}) on ${k.pagesMissing} page(s)\n`;
    if (withCopy) s += `  copies: ${k.identical} identical, ${k.differs} differ, ${k.unstable} unstable, ${k.copyFailed} failed\n`;
    const files = [...k.missedFiles.values()].sort((a, b) => b.pages - a.pages || (a.path < b.path ? -1 : 1));
    if (files.length) s += `  missed files (${files.length} distinct):\n`;
    for (const f of files.slice(0, 25)) s += `    ${f.pages}x ${f.by} ${f.path}  [${f.type}, ${f.initiator}]\n`;
    if (files.length > 25) s += `    ... ${files.length - 25} more\n`;
  }
  s += `\nall: ${all.pages} page(s), loaded ${all.loaded}, listed ${all.loaded - all.missed} = ${pct(all.loaded - all.missed, all.loaded)}`
    + `, missed ${all.missed} (markup ${all.missedMarkup}, script ${all.missedScript})`;
  if (withCopy) s += `; copies: ${all.identical} identical, ${all.differs} differ, ${all.unstable} unstable, ${all.copyFailed} failed`;
  return `${s}\n`;
}

// ---------------------------------------------------------------- main

async function main() {
  const o = parseArgs(process.argv.slice(2));
  const cli = o.cli ? path.resolve(o.cli) : findCli();
  if (!cli || !isRegularFile(cli)) fail(o.cli ? `no tarvolin-cli at ${o.cli}` : 'no tarvolin-cli in build/*/cli/: build it or give --cli');
  if (!isRegularFile(o.chromium)) fail(`no browser at ${o.chromium} (apt-get install chromium, or --chromium)`);
  const pages = collectPages(o);
  if (!pages.length) fail('no page to check');

  const { stdout: version } = await execFileP(cli, ['--version'], { encoding: 'utf8' });
  const browser = await chromium.launch({ executablePath: o.chromium, args: CHROMIUM_ARGS });
  const browserVersion = browser.version();
  const tmpRoot = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolin-browser-check-'));
  const cleanup = () => { if (!o.keepTemp) fs.rmSync(tmpRoot, { recursive: true, force: true }); };
  process.on('SIGINT', () => { cleanup(); process.exit(130); });
  process.on('SIGTERM', () => { cleanup(); process.exit(143); });

  process.stdout.write(`tarvolin-cli: ${cli} (${version.trim()})\nbrowser: ${o.chromium} (${browserVersion}), `
    + `viewport ${o.width}x${o.height}, ${pages.length} page(s), ${o.jobs} at once\n\n`);
  const started = Date.now();
  const results = new Array(pages.length);
  let next = 0;
  let done = 0;
  const worker = async () => {
    while (next < pages.length) {
      const i = next++;
      results[i] = await checkPage(browser, cli, pages[i], o, tmpRoot);
      process.stdout.write(pageLine(results[i], done++, pages.length));
    }
  };
  try {
    await Promise.all(Array.from({ length: Math.min(o.jobs, pages.length) }, worker));
  } finally {
    await browser.close().catch(() => {});
    cleanup();
  }
  const kinds = totals(results);
  process.stdout.write(summary(kinds, o.copy));
  process.stdout.write(`\n${pages.length} page(s) in ${((Date.now() - started) / 1000).toFixed(0)} s\n`);
  if (o.keepTemp) process.stdout.write(`copies kept in ${tmpRoot}\n`);

  if (o.json) {
    const report = {
      cli, cliVersion: version.trim(), browser: browserVersion, viewport: { width: o.width, height: o.height },
      maxHeight: o.maxHeight, date: new Date().toISOString(), seconds: Math.round((Date.now() - started) / 1000),
      kinds: Object.fromEntries([...kinds].map(([name, k]) => [name, { ...k, missedFiles: [...k.missedFiles.values()] }])),
      pages: results,
    };
    fs.writeFileSync(o.json, `${JSON.stringify(report, null, 1)}\n`);
    process.stdout.write(`report: ${o.json}\n`);
  }
}

main().catch((e) => {
  process.stderr.write(`check.mjs: ${e.stack || e.message}\n`);
  process.exit(1);
});
