// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copies made with `tarvolin-cli --rewrite` stand on their own: for each site below, built in a
// temporary folder, headless Chromium shoots the page, tarvolin-cli copies (or moves) it flat
// into another folder, the original's files are taken away (all but those the action left where
// they are), and the copy must look the same pixel for pixel. The same flat copy of samples/site
// without --rewrite must look different, or the check could not tell.
//
//   node copies.mjs --cli PATH [--chromium PATH] [--keep]
//
// Exit status 0 when every copy holds, 1 when one does not, 77 when the browser or the npm
// packages are missing (the test is skipped).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');

function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const cli = arg('--cli', null);
const chromiumPath = arg('--chromium', process.env.CHROMIUM || '/usr/bin/chromium');
const keep = process.argv.includes('--keep');
if (!cli) {
  process.stderr.write('copies.mjs: --cli PATH is needed\n');
  process.exit(2);
}

let chromium;
let PNG;
try {
  ({ chromium } = await import('playwright-core'));
  ({ PNG } = await import('pngjs'));
} catch {
  process.stdout.write('skipped: the npm packages are missing (npm ci in tools/browser-check)\n');
  process.exit(77);
}
if (!fs.existsSync(chromiumPath)) {
  process.stdout.write(`skipped: no browser at ${chromiumPath}\n`);
  process.exit(77);
}

// ------------------------------------------------------------------ the sites

// A picture of one colour, so that a missing one changes the shot.
function picture(rgb, size = 24) {
  const png = new PNG({ width: size, height: size });
  for (let i = 0; i < size * size; i++) png.data.set([...rgb, 255], i * 4);
  return PNG.sync.write(png);
}

// Windows-1251 and KOI8-R bytes of a text of ASCII and Russian letters.
const CP1251 = 'АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя';
const KOI8 = 'юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ';
function encode(text, table) {
  const bytes = [];
  for (const ch of text) {
    if (ch.charCodeAt(0) < 0x80) bytes.push(ch.charCodeAt(0));
    else if (ch === 'ё' || ch === 'Ё') bytes.push(table === 'cp1251' ? (ch === 'ё' ? 0xb8 : 0xa8) : (ch === 'ё' ? 0xa3 : 0xb3));
    else if (table === 'cp1251') bytes.push(0xc0 + CP1251.indexOf(ch));
    else bytes.push(0xc0 + KOI8.indexOf(ch));
  }
  return Buffer.from(bytes);
}

function write(file, contents) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, contents);
}

const img = (src, q = '"') => `<img src=${q}${src}${q} width="24" height="24">`;

// Each site: its files below ROOT, the page, how it is copied, and what stays for the shot.
const sites = [
  {
    name: 'samples/site, flat, the classic rules',
    build: (root) => fs.cpSync(path.join(repo, 'samples/site'), path.join(root, 'site'), { recursive: true }),
    page: 'site/index.htm',
    args: [],
  },
  {
    name: 'a file:/// name and a name above the page',
    build: (root) => {
      write(path.join(root, 'lib/shared/pic.png'), picture([200, 30, 30]));
      write(path.join(root, 'site/up.png'), picture([30, 200, 30]));
      const url = pathToFileURL(path.join(root, 'lib/shared/pic.png')).href;
      write(path.join(root, 'site/doc/page.html'),
        `<!DOCTYPE html><html><body>${img(url)}${img('../up.png')}\n${img(url, "'")}</body></html>\n`);
    },
    page: 'site/doc/page.html',
    args: ['--web-paths'],
  },
  {
    name: 'a <base href> that names the folders above',
    build: (root) => {
      write(path.join(root, 'help/media/a.png'), picture([30, 30, 200]));
      write(path.join(root, 'help/media/b.png'), picture([200, 200, 30]));
      write(path.join(root, 'help/text/shared/page.html'),
        '<html><head><base href="../../"><link rel="stylesheet" href="media/s.css"></head>'
        + `<body>${img('media/a.png')}<div class="b"></div></body></html>\n`);
      write(path.join(root, 'help/media/s.css'), '.b { width: 24px; height: 24px; background: url(b.png); }\n');
    },
    page: 'help/text/shared/page.html',
    args: ['--web-paths'],
  },
  {
    name: 'Windows-1251, KOI8-R and UTF-8 pages with Russian names',
    build: (root) => {
      write(path.join(root, 'site/Ёлки/шар.png'), picture([200, 30, 200]));
      write(path.join(root, 'site/кот.gif'), picture([30, 200, 200]));
      write(path.join(root, 'site/cp1251.htm'), encode(
        '<html><head><meta charset="windows-1251"></head><body>Ёлки: '
        + `${img('Ёлки\\шар.png')} ${img('кот.gif')}</body></html>\r\n`, 'cp1251'));
      write(path.join(root, 'site/koi8.htm'), encode(
        '<html><head><meta charset="koi8-r"></head><body>Ёлки: '
        + `${img('Ёлки\\шар.png')} ${img('кот.gif')}</body></html>\r\n`, 'koi8'));
      write(path.join(root, 'site/utf8.html'),
        '\uFEFF<html><head><meta charset="utf-8"></head><body>Ёлки: '
        + `${img('Ёлки/шар.png')} ${img('%D0%BA%D0%BE%D1%82.gif')}</body></html>\n`);
    },
    page: ['site/cp1251.htm', 'site/koi8.htm', 'site/utf8.html'],
    args: [[], [], ['--web-paths']],
  },
  {
    name: 'names with spaces, %, &amp; and quotes, one named twice on a line',
    build: (root) => {
      write(path.join(root, 'site/pics/a b.png'), picture([120, 60, 0]));
      write(path.join(root, 'site/pics/100%.png'), picture([0, 120, 60]));
      write(path.join(root, 'site/pics/x&y.png'), picture([60, 0, 120]));
      write(path.join(root, "site/pics/it's.png"), picture([250, 130, 0]));
      write(path.join(root, 'site/pics/say"hi.png'), picture([0, 130, 250]));
      write(path.join(root, 'site/page.html'),
        `<html><body>${img('pics/a%20b.png')}${img('pics/100%25.png')}<a href="pics/x&amp;y.png">`
        + `${img('pics/x&amp;y.png')}</a>${img("pics/it's.png")}${img('pics/say"hi.png', "'")}`
        + `<div style="width:24px;height:24px;background:url(&quot;pics/a%20b.png&quot;)"></div>`
        + '</body></html>\n');
    },
    page: 'site/page.html',
    args: ['--web-paths'],
  },
  {
    name: 'a move that keeps the file another page uses',
    build: (root) => {
      write(path.join(root, 'site/own.gif'), picture([90, 90, 90]));
      write(path.join(root, 'site/common.gif'), picture([240, 60, 60]));
      write(path.join(root, 'site/other.htm'), `<html><body>${img('common.gif')}</body></html>\r\n`);
      write(path.join(root, 'site/index.htm'),
        `<html><body>${img('own.gif')} ${img('common.gif')}</body></html>\r\n`);
    },
    page: 'site/index.htm',
    args: [],
    move: true,
  },
];

// ------------------------------------------------------------------ the shots

const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const context = await browser.newContext({ viewport: { width: 640, height: 400 }, deviceScaleFactor: 1 });

async function shoot(file) {
  const page = await context.newPage();
  try {
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    await page.evaluate(() => document.fonts.ready);
    return PNG.sync.read(await page.screenshot({ fullPage: true }));
  } finally {
    await page.close();
  }
}

function differing(a, b) {
  if (a.width !== b.width || a.height !== b.height) return Math.max(a.width * a.height, b.width * b.height);
  let n = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    if (a.data.readUInt32LE(i) !== b.data.readUInt32LE(i)) n++;
  }
  return n;
}

// Copies or moves the page flat into DEST and takes the source's files away, but for those the
// action left: the shot of the copy must then be the original's.
function copyAlone(root, page, args, move, rewrite) {
  const dest = path.join(root, `dest-${path.basename(page)}-${rewrite ? 'rw' : 'plain'}`);
  fs.mkdirSync(dest);
  const source = path.join(root, page);
  const command = [move ? 'move' : 'copy', source, dest, '--keep-case', ...args, ...(rewrite ? ['--rewrite'] : [])];
  if (move) command.push('--yes');
  let err = '';
  try {
    execFileSync(cli, command, { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    err = String(e.stderr);  // a missing file of samples/site makes the exit status 1
  }
  return { copy: path.join(dest, path.basename(page)), err };
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolin-copies-'));
let failures = 0;
const started = Date.now();
try {
  for (const site of sites) {
    const root = path.join(work, String(sites.indexOf(site)));
    site.build(root);
    const pages = [].concat(site.page);
    const argsOf = (i) => (Array.isArray(site.args[0]) ? site.args[i] : site.args);
    const originals = [];
    for (const page of pages) originals.push(await shoot(path.join(root, page)));
    const copies = pages.map((page, i) => copyAlone(root, page, argsOf(i), site.move, true));
    const control = sites.indexOf(site) === 0 ? copyAlone(root, pages[0], argsOf(0), false, false) : null;
    if (!site.move) {
      // The originals go: a copy that still named them would now miss them.
      fs.mkdirSync(path.join(root, 'gone'));
      for (const name of fs.readdirSync(root)) {
        if (!name.startsWith('dest-') && name !== 'gone') fs.renameSync(path.join(root, name), path.join(root, 'gone', name));
      }
    }
    for (let i = 0; i < pages.length; i++) {
      const n = differing(originals[i], await shoot(copies[i].copy));
      const ok = n === 0;
      failures += ok ? 0 : 1;
      process.stdout.write(`${ok ? 'ok  ' : 'FAIL'} ${site.name}: ${pages[i]}${ok ? '' : ` (${n} pixels differ)`}\n`);
      if (!ok && copies[i].err) process.stdout.write(copies[i].err);
    }
    if (control) {
      const n = differing(originals[0], await shoot(control.copy));
      const ok = n > 0;
      failures += ok ? 0 : 1;
      process.stdout.write(`${ok ? 'ok  ' : 'FAIL'} without --rewrite the flat copy of ${pages[0]} differs (${n} pixels)\n`);
    }
  }
} finally {
  await browser.close();
  if (keep) process.stdout.write(`kept ${work}\n`);
  else fs.rmSync(work, { recursive: true, force: true });
}
process.stdout.write(`${failures ? `${failures} failed` : 'all copies render as their originals'} in ${((Date.now() - started) / 1000).toFixed(1)} s\n`);
process.exit(failures ? 1 : 0);
