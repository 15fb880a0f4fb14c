// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// LoadPage with web paths on pages of one hostile line, from 2 to 32 MB (beyond the caches, so
// that the sizes compare): unterminated quotes, url( without ")", one attribute value as long as
// the page, invalid %XX, invalid UTF-8, apostrophes that open nothing. Google Benchmark fits the
// times to O(N); a small RMS of that fit shows the time growing linearly with the page.
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "platform/one_page_file_system.h"
#include "platform/quiet_desktop.h"

namespace tarvolin::bench {
namespace {

// A page of one line: head, then piece repeated up to bytes, then tail.
std::string OneLine(const std::string& head, const std::string& piece, const std::string& tail,
                    std::size_t bytes) {
  std::string line = head;
  line.reserve(bytes + tail.size());
  while (line.size() < bytes) {
    line += piece;
  }
  return line + tail;
}

void LoadHostilePage(benchmark::State& run, const std::string& head, const std::string& piece,
                     const std::string& tail) {
  const std::string path = "\\site\\page.html";
  OnePageFileSystem fs(path, OneLine(head, piece, tail, static_cast<std::size_t>(run.range(0))));
  QuietDesktop desktop;
  std::size_t entries = 0;
  for (auto _ : run) {
    WindowState state;
    state.webPaths = true;
    state.extensions = TextLines(DefaultExtensions());
    AddMissingWebExtensions(state.extensions);
    LoadPage(state, path, fs, desktop, desktop);
    entries = state.fileList.size();
    benchmark::DoNotOptimize(state);
  }
  run.counters["entries"] = static_cast<double>(entries);
  run.SetComplexityN(run.range(0));
  run.SetBytesProcessed(run.iterations() * run.range(0));
}

void Register(const char* name, std::string head, std::string piece, std::string tail = "") {
  benchmark::RegisterBenchmark(
      name, [=](benchmark::State& run) { LoadHostilePage(run, head, piece, tail); })
      ->RangeMultiplier(2)
      ->Range(2 << 20, 32 << 20)
      ->Unit(benchmark::kMillisecond)
      ->Complexity(benchmark::oN);
}

void RegisterAll() {
  Register("unterminated_quotes", "", "<img src=\"a.png x ");
  Register("url_without_parenthesis", "<style>", "b{background:url(a.png ");
  Register("one_attribute_value", "<img src=\"", "a.png ", "\">");
  Register("one_srcset_value", "<img srcset=\"", "a.png 1x, ", "\">");
  Register("invalid_percents", "", "\"%G1%E0%%.png\" ");
  Register("invalid_utf8", "<meta charset=utf-8>", "\xFF\xC3 \xE0\x80.png ");
  Register("apostrophes", "", "it's a.png, isn't it ");
  Register("many_names", "", "<img src=\"p/a.png?v=1\" srcset='b.png 2x'> ");
}

}  // namespace
}  // namespace tarvolin::bench

int main(int argc, char** argv) {
  tarvolin::bench::RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
