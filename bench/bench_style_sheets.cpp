// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// LoadPage with web paths on a page that links N style sheets which import each other (each its
// neighbours on both sides, so that every sheet is met again and again) and name a picture each,
// for N from 250 to 4,000, on the disk. Each sheet is read once: Google Benchmark fits the times
// to O(N), and a small RMS of that fit shows the time growing linearly with the sheets.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "platform/host_path.h"
#include "platform/posix/file_system.h"
#include "platform/quiet_desktop.h"

namespace tarvolin::bench {
namespace {

namespace fs = std::filesystem;

const fs::path kSite = fs::temp_directory_path() / "tarvolin-bench-sheets";

std::string SheetName(long i) {
  return "css/s" + std::to_string(i) + ".css";
}

// The page and its sheets; the pictures exist too, so every name costs its look-up.
void MakeSite(long sheets) {
  fs::remove_all(kSite);
  fs::create_directories(kSite / "css");
  fs::create_directories(kSite / "img");
  std::ofstream page(kSite / "index.html");
  for (long i = 0; i < sheets; ++i) {
    page << "<link rel=\"stylesheet\" href=\"" << SheetName(i) << "\">\n";
    std::ofstream(kSite / SheetName(i))
        << "@import url(\"s" << (i + 1) % sheets << ".css\");\n"
        << "@import \"s" << (i + sheets - 1) % sheets << ".css\";\n"
        << ".c" << i << " { background: url(../img/p" << i << ".png) }\n";
    std::ofstream(kSite / "img" / ("p" + std::to_string(i) + ".png")) << "png";
  }
}

void LoadLinkedSheets(benchmark::State& run) {
  MakeSite(run.range(0));
  const std::string page = ProgramPathFromHost((kSite / "index.html").string()).value();
  QuietDesktop desktop;
  std::size_t entries = 0;
  for (auto _ : run) {
    PosixFileSystem files;  // no listings kept from the run before
    WindowState state;
    state.webPaths = true;
    state.extensions = TextLines(DefaultExtensions());
    LoadPage(state, page, files, desktop, desktop);
    entries = state.fileList.size();
    benchmark::DoNotOptimize(state);
  }
  run.counters["entries"] = static_cast<double>(entries);
  run.SetComplexityN(run.range(0));
  fs::remove_all(kSite);
}

BENCHMARK(LoadLinkedSheets)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace tarvolin::bench

BENCHMARK_MAIN();
