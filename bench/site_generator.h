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

}  // namespace tarvolin::bench
