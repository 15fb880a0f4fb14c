// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copying the 5,000 files of the generated site into an empty folder: RunAction's copy against
// cp -p, which also keeps the modification times, side by side in one run. Then moving them, with
// the sync that puts the copies on the disk before the sources are deleted, and without it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/action_runner.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "bench/site_generator.h"
#include "platform/copy_batch.h"
#include "platform/host_path.h"
#include "platform/posix/file_system.h"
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
  loaded.extensions = TextLines(DefaultExtensions());
  LoadPage(loaded, page, files, desktop, desktop);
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

const fs::path kMoved = fs::temp_directory_path() / "tarvolin-bench-move";

// The real file system, except that nothing is synced: a move as it would be without the sync.
class WithoutSyncs : public FileSystem {
 public:
  bool FileExists(const std::string& path) override { return fs_.FileExists(path); }
  FileProbe Probe(const std::string& path) override { return fs_.Probe(path); }
  FsStatus ReadWholeFile(const std::string& path, std::string& contents,
                         std::uint64_t maxBytes) override {
    return fs_.ReadWholeFile(path, contents, maxBytes);
  }
  std::int64_t FileSize(const std::string& path) override { return fs_.FileSize(path); }
  std::vector<std::string> FindFiles(const std::string& mask) override {
    return fs_.FindFiles(mask);
  }
  FsStatus CopyFile(const std::string& source, const std::string& destination) override {
    return fs_.CopyFile(source, destination);
  }
  FsStatus CopyFileUnlessKept(const std::string& source, const std::string& destination,
                              const std::function<bool(const std::string&)>& keep,
                              bool& kept) override {
    return fs_.CopyFileUnlessKept(source, destination, keep, kept);
  }
  std::unique_ptr<CopyBatch> BeginCopies() override { return fs_.BeginCopies(); }
  FsStatus DeleteFile(const std::string& path) override { return fs_.DeleteFile(path); }
  FsStatus WriteWholeFile(const std::string& path, const std::string& contents) override {
    return fs_.WriteWholeFile(path, contents);
  }
  bool DirectoryExists(const std::string& path) override { return fs_.DirectoryExists(path); }
  std::string FileId(const std::string& path) override { return fs_.FileId(path); }
  std::string FileStamp(const std::string& path) override { return fs_.FileStamp(path); }
  std::string DirectoryId(const std::string& path) override { return fs_.DirectoryId(path); }
  FsStatus CreateDirectory(const std::string& path) override { return fs_.CreateDirectory(path); }
  FsStatus RemoveEmptyDirectory(const std::string& path) override {
    return fs_.RemoveEmptyDirectory(path);
  }
  FsStatus MakeDurable(const std::string& /*dir*/) override { return {}; }
  std::string FolderKey(const std::string& path) override { return fs_.FolderKey(path); }
  FsStatus TrashFile(const std::string& path) override { return fs_.TrashFile(path); }

 private:
  PosixFileSystem fs_;
};

// A fresh copy of the site to move away, and an empty destination, both on the disk already.
void FreshSiteToMove() {
  fs::remove_all(kMoved);
  fs::copy(kSite, kMoved, fs::copy_options::recursive);
  EmptyOut();
  // Written out now, so that the move's sync pays only for what the move wrote.
  PosixFileSystem().MakeDurable(ProgramPathFromHost(kMoved.string()).value());
}

// Moves the page's files; Arg 1 with the sync before the deletes, 0 without it.
void BM_RunActionMove(benchmark::State& run) {
  const bool syncs = run.range(0) != 0;
  GenerateSite(kSite);
  FreshSiteToMove();
  const std::string page = ProgramPathFromHost((kMoved / "index.htm").string()).value();
  PosixFileSystem files;
  QuietDesktop desktop;
  WindowState loaded;
  loaded.extensions = TextLines(DefaultExtensions());
  LoadPage(loaded, page, files, desktop, desktop);
  loaded.action = Action::kMove;
  desktop.saveAnswer = ProgramPathFromHost((kOut / "index.htm").string()).value();
  for (auto _ : run) {
    run.PauseTiming();
    FreshSiteToMove();
    WindowState state = loaded;
    PosixFileSystem synced;
    WithoutSyncs unsynced;
    FileSystem& fresh = syncs ? static_cast<FileSystem&>(synced) : unsynced;
    run.ResumeTiming();
    // The files go along unasked, so that only the sync makes the difference (bench_shared_check
    // measures the check of what other pages use).
    RunAction(state, Scope::kFilesOnly, fresh, desktop, {Settle::kInclude, Settle::kInclude});
  }
  run.counters["files"] = static_cast<double>(loaded.fileList.size());
}
BENCHMARK(BM_RunActionMove)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

}  // namespace
}  // namespace tarvolin::bench

BENCHMARK_MAIN();
