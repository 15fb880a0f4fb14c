// Copying the 5,000 files of the generated site into an empty folder: RunAction's copy against
// cp -p, which also keeps the modification times, side by side in one run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "actions/action_runner.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "bench/site_generator.h"
#include "platform/host_path.h"
#include "platform/posix_file_system.h"
#include "platform/quiet_desktop.h"

extern char** environ;

namespace tarvolin::bench {
namespace {

namespace fs = std::filesystem;

const fs::path kSite = fs::temp_directory_path() / "tarvolin-bench-site";
const fs::path kOut = fs::temp_directory_path() / "tarvolin-bench-copy";

// An empty destination, with the writing of the run before on the disk: its write-back must not
// land in the next measurement.
void EmptyOut() {
  fs::remove_all(kOut);
  fs::create_directories(kOut);
  ::sync();
}

void BM_RunActionCopy(benchmark::State& run) {
  const std::string page = ProgramPathFromHost(GenerateSite(kSite).string()).value();
  PosixFileSystem files;
  QuietDesktop desktop;
  WindowState loaded;
  loaded.extensions.lines = DefaultExtensions();
  LoadPage(loaded, page, files, desktop);
  desktop.saveAnswer = ProgramPathFromHost((kOut / "index.htm").string()).value();
  for (auto _ : run) {
    run.PauseTiming();
    EmptyOut();
    WindowState state = loaded;
    PosixFileSystem fresh;  // no listings cached from the run before
    run.ResumeTiming();
    RunAction(state, Scope::kFilesOnly, fresh, desktop);
  }
  run.counters["files"] = static_cast<double>(loaded.fileList.size());
}
BENCHMARK(BM_RunActionCopy)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_CpCopy(benchmark::State& run) {
  GenerateSite(kSite);
  std::vector<std::string> args = {"cp", "-p"};
  for (const auto& entry : fs::directory_iterator(kSite)) {
    if (entry.path().filename().string().front() == 'f') {
      args.push_back(entry.path().string());
    }
  }
  args.push_back(kOut.string());
  std::vector<char*> argv;
  for (auto& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  for (auto _ : run) {
    run.PauseTiming();
    EmptyOut();
    run.ResumeTiming();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0) {
      run.SkipWithError("cp failed");
    }
  }
  run.counters["files"] = static_cast<double>(args.size() - 3);
}
BENCHMARK(BM_CpCopy)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
}  // namespace tarvolin::bench

BENCHMARK_MAIN();
