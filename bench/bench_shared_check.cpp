// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the check for files other pages use adds to a move: one page of a folder of 700 pages
// (a saved manual) moved with the check and with its files taken along unasked, and the check
// alone, which reads and analyses the 697 other pages.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "actions/action_runner.h"
#include "actions/removal_checks.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "bench/site_generator.h"
#include "platform/host_path.h"
#include "platform/posix/file_system.h"
#include "platform/quiet_desktop.h"

namespace tarvolin::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kPages = 700;
const fs::path kManual = fs::temp_directory_path() / "tarvolin-bench-manual";
const fs::path kOut = fs::temp_directory_path() / "tarvolin-bench-manual-out";
const fs::path kPage = kManual / "page350.htm";

std::string Program(const fs::path& host) {
  return ProgramPathFromHost(host.string()).value();
}

// The files a move took away go back, so that every run starts from the same folder.
void PutBack() {
  fs::create_directories(kOut);
  for (const auto& entry : fs::directory_iterator(kOut)) {
    fs::rename(entry.path(), kManual / entry.path().filename());
  }
}

WindowState LoadedPage(FileSystem& files, Desktop& desktop) {
  WindowState state;
  state.extensions = TextLines(DefaultExtensions());
  LoadPage(state, Program(kPage), files, desktop, desktop);
  return state;
}

// A freshly written folder on the disk, so that the first move's sync does not pay for writing
// the whole manual out.
void GenerateDurableManual() {
  GenerateManual(kManual, kPages);
  PosixFileSystem files;
  files.MakeDurable(Program(kManual));
}

void BM_MoveOnePage(benchmark::State& run, Settle shared) {
  GenerateDurableManual();
  QuietDesktop desktop;
  desktop.saveAnswer = Program(kOut / "page350.htm");
  std::size_t handled = 0;
  for (auto _ : run) {
    run.PauseTiming();
    PutBack();
    PosixFileSystem files;  // no listings cached from the run before
    WindowState state = LoadedPage(files, desktop);
    state.action = Action::kMove;
    run.ResumeTiming();
    // The pages before and after it are linked pages: kept with the shared files (then read as
    // other pages of the folder), or taken along with everything when nothing is checked.
    handled =
        RunAction(state, Scope::kPageAndFiles, files, desktop, {Settle::kInclude, shared, shared})
            .HandledCount();
  }
  PutBack();
  run.counters["moved"] = static_cast<double>(handled);
}
BENCHMARK_CAPTURE(BM_MoveOnePage, shared_kept, Settle::kLeave)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MoveOnePage, unchecked, Settle::kInclude)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

void BM_SharedCheck(benchmark::State& run) {
  GenerateManual(kManual, kPages);
  QuietDesktop desktop;
  std::size_t shared = 0;
  for (auto _ : run) {
    run.PauseTiming();
    PosixFileSystem files;
    const WindowState state = LoadedPage(files, desktop);
    run.ResumeTiming();
    shared = FilesSharedWithOtherPages(state, state.fileList, state.pagePath, state.PageDir, files)
                 .size();
  }
  run.counters["shared"] = static_cast<double>(shared);
}
BENCHMARK(BM_SharedCheck)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
}  // namespace tarvolin::bench

BENCHMARK_MAIN();
