// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Faults in the middle of writing: the CLI killed during a large copy or move, a state save
// killed half way, a destination that fills up. Checksums show that every byte is somewhere
// afterwards (each file wholly old or wholly new, no source lost), and no temporary file is left
// once the folder is written again. Each case runs with unnamed temporary files and, with those
// taken away, with named ones.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLargeBytes = std::size_t{48} << 20;
constexpr std::uintmax_t kKillInBigFileAt = std::uintmax_t{1} << 20;
// How many times a case whose run is to be killed runs before the kill must have landed.
constexpr int kKillAttempts = 5;

// The library's hash of the bytes: fast also in a debug build, and as good as a checksum here.
std::uint64_t Checksum(const std::string& bytes) {
  return std::hash<std::string_view>{}(bytes);
}

std::optional<std::uint64_t> ChecksumOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  return Checksum(contents.str());
}

void Put(const fs::path& path, const std::string& contents) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

std::string LargeContents(std::uint32_t seed) {
  std::string data(kLargeBytes, '\0');
  std::uint32_t x = seed;
  for (char& c : data) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return data;
}

std::vector<std::string> TempFilesIn(const fs::path& dir) {
  std::vector<std::string> temps;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(".~tarvolin-")) {
      temps.push_back(entry.path().filename().string());
    }
  }
  return temps;
}

// Whether the process has a temporary file of at least minBytes open inside dir: one it is still
// writing, named or unnamed (the system shows an unnamed one as deleted). A file already put in
// place does not count, so that a kill lands in the middle of a write however fast the write is.
bool WritesTemporaryFileInto(pid_t pid, const fs::path& dir, std::uintmax_t minBytes) {
  const std::string prefix = dir.string() + "/";
  std::error_code error;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const auto target = fs::read_symlink(fd.path(), error);
    const std::string shown = target.string();
    const bool temporary =
        target.filename().string().starts_with(".~tarvolin-") || shown.ends_with(" (deleted)");
    if (!error && shown.starts_with(prefix) && temporary) {
      const auto size = fs::file_size(fd.path(), error);
      if (!error && size >= minBytes) {
        return true;
      }
    }
  }
  return false;
}

enum class Fault { kNone, kKill, kFileSizeLimit };

struct Outcome {
  bool killed = false;
  int exitStatus = -1;
  std::string err;  // what it wrote to standard error
};

// Runs a program with its standard output discarded. With kKill it is killed as soon as it writes a
// temporary file of killAtBytes or more into dir; with kFileSizeLimit its files may not grow beyond
// 1 MiB (and SIGXFSZ is ignored, so a write fails with EFBIG). namedTempFiles takes O_TMPFILE away
// from it.
Outcome RunWithFault(const std::vector<std::string>& args, Fault fault, const fs::path& dir,
                     bool namedTempFiles, std::uintmax_t killAtBytes = 0) {
  const fs::path errFile = dir.string() + ".err";
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    ::setenv("LC_ALL", "C", 1);
    if (namedTempFiles) {
      ::setenv("LD_PRELOAD", TARVOLIN_NO_TMPFILE, 1);
      ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    }
    if (fault == Fault::kFileSizeLimit) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit small{1 << 20, 1 << 20};
      ::setrlimit(RLIMIT_FSIZE, &small);
    }
    std::vector<char*> argv;
    for (const auto& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Outcome outcome;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (fault == Fault::kKill && WritesTemporaryFileInto(child, dir, killAtBytes)) {
      ::kill(child, SIGKILL);
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  outcome.err = contents.str();
  return outcome;
}

class FaultTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ =
        new fs::path(fs::temp_directory_path() / ("tarvolin-faults-" + std::to_string(::getpid())));
    fs::remove_all(*root_);
    PutSmallFiles();
    Put(*root_ / "site/big.zip", LargeContents(1));
    Put(*root_ / "other/other.htm", "<img src=\"o.gif\">");
    Put(*root_ / "other/o.gif", "o");
    bigSum_ = *ChecksumOf(*root_ / "site/big.zip");
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
  }

  // The page and the small file, which a move whose large copy failed has moved.
  static void PutSmallFiles() {
    Put(*root_ / "site/index.htm", "<img src=\"big.zip\"> <img src=\"small.gif\">\n");
    Put(*root_ / "site/small.gif", "GIF89");
  }

  static fs::path* root_;
  static std::uint64_t bigSum_;
};

fs::path* FaultTest::root_ = nullptr;
std::uint64_t FaultTest::bigSum_ = 0;

// What each case starts from and what it runs.
struct CopyCase {
  const char* what;
  const char* command;  // copy or move
  bool ontoExisting;
  Fault fault;
};

TEST_F(FaultTest, CopiesAndMovesKeepEveryByteAndLeaveNoTemporaryFile) {
  const std::string oldContents = "the old big.zip of the destination";
  const CopyCase cases[] = {
      {"copy onto a new name, killed", "copy", false, Fault::kKill},
      {"copy onto an existing name, killed", "copy", true, Fault::kKill},
      {"move onto a new name, killed", "move", false, Fault::kKill},
      {"copy onto a new name, file size limit", "copy", false, Fault::kFileSizeLimit},
      {"copy onto an existing name, file size limit", "copy", true, Fault::kFileSizeLimit},
      {"move onto an existing name, file size limit", "move", true, Fault::kFileSizeLimit},
  };
  int row = 0;
  for (const bool named : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (named ? ", named temporary files" : ""));
      fs::path out;
      Outcome outcome;
      // Killed a megabyte into big.zip's temporary file: the small files' are open for too short
      // a time for the kill to land before they are in place. The kill comes from looking at the
      // process's files every moment; on a busy machine a run may end between two looks, and the
      // case is run again from the start, a few times at most.
      for (int attempt = 0; attempt < kKillAttempts; ++attempt) {
        PutSmallFiles();
        if (!fs::exists(*root_ / "site/big.zip")) {
          Put(*root_ / "site/big.zip", LargeContents(1));  // moved by the attempt before
        }
        out = *root_ / ("out" + std::to_string(row++));
        fs::create_directories(out);
        if (c.ontoExisting) {
          Put(out / "big.zip", oldContents);
        }
        outcome = RunWithFault(
            {TARVOLIN_CLI, c.command, (*root_ / "site/index.htm").string(), out.string(), "--yes"},
            c.fault, out, named, kKillInBigFileAt);
        if (c.fault != Fault::kKill || outcome.killed) {
          break;
        }
      }
      if (c.fault == Fault::kKill) {
        EXPECT_TRUE(outcome.killed) << "it ended before it was killed: " << outcome.err;
      } else {
        EXPECT_EQ(outcome.exitStatus, 1) << outcome.err;
      }
      // The source is whole, and the destination is wholly old or wholly new.
      EXPECT_EQ(ChecksumOf(*root_ / "site/big.zip"), bigSum_);
      const auto copy = ChecksumOf(out / "big.zip");
      const auto old = c.ontoExisting ? std::optional(Checksum(oldContents)) : std::nullopt;
      EXPECT_TRUE(copy == old || copy == bigSum_);
      // A killed writer of named temporary files leaves big.zip's, and those of the files written
      // beside it at that moment; nothing else does.
      const std::size_t left = TempFilesIn(out).size();
      if (named && c.fault == Fault::kKill) {
        EXPECT_GE(left, 1u);
        EXPECT_LE(left, 3u);
      } else {
        EXPECT_EQ(left, 0u);
      }
      // The next write into the folder removes what a killed writer left there.
      RunWithFault({TARVOLIN_CLI, "copy", (*root_ / "other/other.htm").string(), out.string()},
                   Fault::kNone, out, named);
      EXPECT_TRUE(fs::exists(out / "o.gif"));
      EXPECT_TRUE(TempFilesIn(out).empty());
    }
  }
}

// Runs a shell command line with the program's texts in English; its exit status, or 128 and the
// signal that ended it.
int Shell(const std::string& command) {
  const int raw = std::system(("LC_ALL=C bash -c '" + command + "'").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A report that cannot be written fails the run, after the work it did; a reader that goes away
// ends it quietly, as SIGPIPE ends the system's tools.
TEST_F(FaultTest, OutputThatCannotBeWrittenFailsTheRun) {
  const std::string cli = TARVOLIN_CLI;
  const fs::path err = *root_ / "output.err";
  const fs::path out = *root_ / "output-out";
  fs::create_directories(out);
  const std::string page = (*root_ / "other/other.htm").string();
  const std::string toFull = " >/dev/full 2>" + err.string();
  const std::string told = "tarvolin-cli: the output could not be written\n";
  struct Case {
    std::string command;
    int status;
  };
  const Case cases[] = {
      {cli + " scan " + page + " --json" + toFull, 1},
      {cli + " scan " + page + toFull, 1},
      {cli + " copy " + page + " " + out.string() + " --json" + toFull, 1},
      {cli + " --version" + toFull, 1},
      {cli + " scan " + page + " --json >/dev/null 2>" + err.string(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shell(c.command), c.status) << c.command;
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find(told) != std::string::npos, c.status == 1) << c.command;
  }
  EXPECT_TRUE(fs::exists(out / "o.gif"));  // the copy whose report failed was made

  // Far more than a pipe holds, read one byte of.
  Put(*root_ / "long/long.htm", std::string(1 << 20, 'x') + "\n");
  const int piped = Shell(cli + " scan " + (*root_ / "long/long.htm").string() + " --text 2>" +
                          err.string() + " | head -c 1 >/dev/null; exit ${PIPESTATUS[0]}");
  EXPECT_EQ(piped, 128 + SIGPIPE);
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find(told), std::string::npos);
}

// A file goes into the trash only with its whole record: when writing the record, or a rename of
// the trash call, fails, the file stays where it was, no record is left, and the run says so.
TEST_F(FaultTest, NoFileGoesIntoTheTrashWithoutItsRecord) {
  if (Shell("command -v strace >/dev/null") != 0) {
    GTEST_SKIP() << "strace is not installed";
  }
  const fs::path home = *root_ / "trash-home";
  const fs::path site = *root_ / "trash-site";
  const fs::path info = home / "data/Trash/info/a.gif.trashinfo";
  struct Case {
    const char* what;
    std::string injection;
  };
  const Case cases[] = {
      {"the record's write",
       "-P " + info.string() + " -e trace=write -e inject=write:error=ENOSPC"},
      {"the first rename",
       "-e trace=rename,renameat,renameat2 "
       "-e inject=rename,renameat,renameat2:error=EIO:when=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home);
    fs::remove_all(site);
    Put(site / "index.htm", "<img src=\"a.gif\">\n");
    Put(site / "a.gif", "GIF89");
    const int status =
        Shell("HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string() +
              " strace -f -o /dev/null " + c.injection + " " + TARVOLIN_CLI + " delete " +
              (site / "index.htm").string() + " --files-only --trash --yes >/dev/null 2>&1");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ChecksumOf(site / "a.gif"), Checksum("GIF89"));
    EXPECT_FALSE(fs::exists(home / "data/Trash/files/a.gif"));
    EXPECT_FALSE(fs::exists(info));
  }
}

// A move with --rewrite whose page, written anew, names the file it leaves outside the folder by
// its full path and so outgrows the file size limit, or that is killed while it writes the page:
// the page stays where it was, as it was, and its copy is whole (the copy as it was made, or the
// rewritten one) or not there.
TEST_F(FaultTest, ARewrittenPageIsWholeOrNotThere) {
  const fs::path site = *root_ / "rewrite";
  const auto put = [&] {
    // Just under the limit; the full path of ../other/o.gif takes it over.
    std::string page = "<img src=\"..\\other\\o.gif\"> <img src=\"small.gif\">\n";
    page.append((std::size_t{1} << 20) - page.size() - 8, 'x');
    Put(site / "index.htm", page);
    Put(site / "small.gif", "GIF89");
    return page;
  };
  const std::string page = put();
  Put(*root_ / "other/o.gif", "o");
  // What the page is rewritten to when it moves: a move killed once the page is written anew
  // leaves that page. One level deeper than the page, so that ../other/o.gif names another file
  // from there.
  const fs::path clean = *root_ / "rewrite-clean/move";
  fs::create_directories(clean);
  RunWithFault(
      {TARVOLIN_CLI, "move", (site / "index.htm").string(), clean.string(), "--rewrite", "--yes"},
      Fault::kNone, clean, false);
  const auto rewritten = ChecksumOf(clean / "index.htm");
  ASSERT_TRUE(rewritten);
  ASSERT_NE(rewritten, Checksum(page));
  int row = 0;
  for (const Fault fault : {Fault::kFileSizeLimit, Fault::kKill}) {
    for (const bool named : {false, true}) {
      SCOPED_TRACE(std::string(fault == Fault::kKill ? "killed" : "file size limit") +
                   (named ? ", named temporary files" : ""));
      fs::path out;
      Outcome outcome;
      // A run that ended before the kill could land (see above) moved the page and its picture:
      // the case runs again from the start.
      for (int attempt = 0; attempt < kKillAttempts; ++attempt) {
        put();
        if (!fs::exists(*root_ / "other/o.gif")) {
          Put(*root_ / "other/o.gif", "o");
        }
        out = *root_ / "rewrite-out" / std::to_string(row++);
        fs::create_directories(out);
        outcome = RunWithFault({TARVOLIN_CLI, "move", (site / "index.htm").string(), out.string(),
                                "--rewrite", "--yes"},
                               fault, out, named, std::uintmax_t{1} << 19);
        if (fault != Fault::kKill || outcome.killed) {
          break;
        }
      }
      if (fault == Fault::kKill) {
        EXPECT_TRUE(outcome.killed) << "it ended before it was killed: " << outcome.err;
      }
      if (fault == Fault::kFileSizeLimit) {
        EXPECT_EQ(outcome.exitStatus, 1) << outcome.err;
        EXPECT_FALSE(fs::exists(out / "index.htm"));
      }
      EXPECT_EQ(ChecksumOf(site / "index.htm"), Checksum(page));
      EXPECT_TRUE(fs::exists(*root_ / "other/o.gif"));
      const auto copy = ChecksumOf(out / "index.htm");
      EXPECT_TRUE(!copy || copy == Checksum(page) || copy == rewritten);
    }
  }
}

// The window's state files, saved by a helper that is killed while it writes the page text
// (some 100 MB): each file is wholly the old or wholly the new one.
TEST_F(FaultTest, AStateSaveKeepsEachFileWhole) {
  const char* const files[] = {"Tarvolin.ini", "~LFiles1.~~~", "~LFiles2.~~~", "~HTML.~~~",
                               "~EXT.~~~",     "~REF.~~~",     "~REF1.~~~"};
  const auto sums = [&](const fs::path& dir) {
    std::vector<std::optional<std::uint64_t>> all;
    for (const char* file : files) {
      all.push_back(ChecksumOf(dir / file));
    }
    return all;
  };
  // Some 40 MB of page text; killed once it is some megabytes into its temporary file.
  const char* const kLines = "1000000";
  const auto save = [](const fs::path& dir, const char* seed, const char* lines, Fault fault,
                       bool named) {
    return RunWithFault({TARVOLIN_SAVE_HELPER, dir.string(), seed, lines}, fault, dir, named,
                        std::uintmax_t{4} << 20);
  };
  int row = 0;
  for (const bool named : {false, true}) {
    for (const Fault fault : {Fault::kKill, Fault::kFileSizeLimit}) {
      SCOPED_TRACE(std::string(fault == Fault::kKill ? "killed" : "file size limit") +
                   (named ? ", named temporary files" : ""));
      const fs::path dir = *root_ / ("state" + std::to_string(row++));
      fs::create_directories(dir);
      ASSERT_EQ(save(dir, "old", "10", Fault::kNone, named).exitStatus, 0);
      const auto oldSums = sums(dir);
      const Outcome outcome = save(dir, "new", kLines, fault, named);
      if (fault == Fault::kKill) {
        EXPECT_TRUE(outcome.killed) << "it ended before it was killed: " << outcome.err;
      } else {
        EXPECT_EQ(outcome.exitStatus, 1) << outcome.err;
      }
      const auto now = sums(dir);
      EXPECT_EQ(TempFilesIn(dir).size(), named && fault == Fault::kKill ? 1u : 0u);
      // The same save again, undisturbed, tells what the new files are, and removes what the
      // killed save left.
      EXPECT_EQ(save(dir, "new", kLines, Fault::kNone, named).exitStatus, 0);
      const auto newSums = sums(dir);
      for (std::size_t i = 0; i < now.size(); ++i) {
        EXPECT_TRUE(now[i] == oldSums[i] || now[i] == newSums[i]) << files[i];
      }
      EXPECT_TRUE(TempFilesIn(dir).empty());
    }
  }
}

}  // namespace
