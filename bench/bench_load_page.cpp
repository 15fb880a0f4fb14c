// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// LoadPage on the generated 40 MB pages with 100,000 references to 5,000 files on disk.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "bench/site_generator.h"
#include "platform/host_path.h"
#include "platform/posix/file_system.h"
#include "platform/quiet_desktop.h"

namespace tarvolin::bench {
namespace {

// index.htm names each of its files many times; spellings.htm names them in 100,000 ways, so
// its file list keeps 100,000 entries.
void LoadPageBenchmark(benchmark::State& run, const char* pageName, bool webPaths = false) {
  const auto site = std::filesystem::temp_directory_path() / "tarvolin-bench-site";
  GenerateSite(site);
  const auto page = site / pageName;
  const std::string programPage = ProgramPathFromHost(page.string()).value();
  PosixFileSystem fs;
  QuietDesktop desktop;
  std::size_t entries = 0;
  for (auto _ : run) {
    WindowState state;
    state.webPaths = webPaths;
    state.extensions = TextLines(DefaultExtensions());
    LoadPage(state, programPage, fs, desktop, desktop);
    entries = state.fileList.size();
    benchmark::DoNotOptimize(state);
  }
  run.counters["entries"] = static_cast<double>(entries);
  run.SetBytesProcessed(run.iterations() *
                        static_cast<std::int64_t>(std::filesystem::file_size(page)));
}
BENCHMARK_CAPTURE(LoadPageBenchmark, index, "index.htm")->Unit(benchmark::kMillisecond)->MinTime(5);
// The same pages with web paths on, and the same 53 extensions.
BENCHMARK_CAPTURE(LoadPageBenchmark, index_web, "index.htm", true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5);
BENCHMARK_CAPTURE(LoadPageBenchmark, spellings_web, "spellings.htm", true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5);
BENCHMARK_CAPTURE(LoadPageBenchmark, spellings, "spellings.htm")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5);

}  // namespace
}  // namespace tarvolin::bench

BENCHMARK_MAIN();
