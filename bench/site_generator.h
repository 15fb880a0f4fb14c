// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a large site for the benchmarks: one page of some 40 MB naming thousands of files that
// exist beside it.
#pragma once

#include <filesystem>

namespace tarvolin::bench {

struct SiteShape {
  int lines = 400'000;
  int references = 100'000;
  int files = 5'000;
  int fileBytes = 2'000;
};

// Creates dir/index.htm and the files it names (dir/f00000.gif, ...); returns the page's path.
// Its references name every file several times, so its file list holds one entry per file.
// dir/spellings.htm has the same size, but every reference spells its file another way
// (".\f00000.gif", ".\.\f00000.gif", ...), so its file list keeps all of them.
// A site already there with the same shape is kept.
std::filesystem::path GenerateSite(const std::filesystem::path& dir, const SiteShape& shape = {});

// Writes dir/short.htm: lines of one letter each, LF-terminated, with a picture named on every
// thousandth line (f00000.gif ... f00009.gif, beside it, of the default site shape): ten million
// lines make a page of some 20 MB, where the bookkeeping of the lines outweighs their text.
// A page already there with the same number of lines is kept. Returns its path.
std::filesystem::path GenerateShortLinesPage(const std::filesystem::path& dir, int lines);

// Writes a saved manual into dir: pages page000.htm, ... of some 20 KB each, every one naming the
// common style.css, logo.gif and menu.gif, two pictures of its own (pageNNN-1.jpg, pageNNN-2.jpg)
// and its neighbours in the chain of pages; the files exist beside them. Returns the first page.
// A folder already there with the same number of pages is kept.
std::filesystem::path GenerateManual(const std::filesystem::path& dir, int pages);

}  // namespace tarvolin::bench
