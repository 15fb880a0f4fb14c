// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX file system against real folders: the contract of every host's file system
// (file_system_contract.h), then what only POSIX has: names that differ in letter case alone,
// links, FIFOs and sockets, the permission bits, the listing cache, the kernel's files.
#include "platform/posix/file_system.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/fs_status.h"
#include "platform/host_path.h"
#include "tests/platform/file_system_contract.h"

namespace tarvolin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::string_view_literals;

namespace fs = std::filesystem;

// Kills the test program instead of letting it hang when a FIFO is opened for reading.
class Watchdog {
 public:
  Watchdog() { ::alarm(30); }
  ~Watchdog() { ::alarm(0); }
};

// Runs an operation with the size of files written limited to 4 KiB, as a full disk would stop
// it half way; SIGXFSZ is ignored so that the write fails with EFBIG instead.
FsStatus WithSmallFileSizeLimit(const std::function<FsStatus()>& operation) {
  rlimit saved{};
  if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) {
    ADD_FAILURE() << "getrlimit";
    return {};
  }
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const bool limited = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  const FsStatus status = limited ? operation() : FsStatus{};
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(limited) << "setrlimit";
  return status;
}

// The status of an operation run by a user whom the permission bits bind. Root is not bound by
// them, so as root the operation runs in a child process that has given up root ("nobody");
// nothing when it could not.
std::optional<FsStatus> StatusWithoutRoot(const std::function<FsStatus()>& operation) {
  if (::geteuid() != 0) {
    return operation();
  }
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    return std::nullopt;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
      ::_exit(2);
    }
    const FsStatus status = operation();
    const bool sent = ::write(pipeFds[1], &status, sizeof status) == sizeof status;
    ::_exit(sent ? 0 : 3);
  }
  ::close(pipeFds[1]);
  FsStatus status;
  const bool received = child > 0 && ::read(pipeFds[0], &status, sizeof status) == sizeof status;
  ::close(pipeFds[0]);
  int exitStatus = 0;
  if (child > 0) {
    ::waitpid(child, &exitStatus, 0);
  }
  if (!received || !WIFEXITED(exitStatus) || WEXITSTATUS(exitStatus) != 0) {
    return std::nullopt;
  }
  return status;
}

// A fresh directory under /tmp; every path of a test is made from it, on the host (UTF-8, '/')
// or as the program spells it (Windows-1251, '\'). The fixture of the FileSystem contract too.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  static std::vector<std::string> DevicePaths() { return {"\\dev\\null"}; }

  void SetUp() override {
    char pattern[] = "/tmp/tarvolin-fs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    const auto program = ProgramPathFromHost(root_);
    ASSERT_TRUE(program.has_value());
    programRoot_ = *program;
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  // rel in Windows-1251 with backslashes, as the program would pass it.
  std::string Program(const std::string& rel) const { return programRoot_ + "\\" + rel; }

  void Put(const std::string& rel, const std::string& contents, mode_t mode = 0644) {
    const fs::path path = Host(rel);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }

  void PutReadOnly(const std::string& rel, const std::string& contents) {
    Put(rel, contents, 0444);
  }

  void MakeDir(const std::string& rel) { fs::create_directories(Host(rel)); }

  void HardLink(const std::string& existing, const std::string& rel) {
    ASSERT_EQ(::link(Host(existing).c_str(), Host(rel).c_str()), 0) << rel;
  }

  // No write permission bit at all, the program's rule.
  bool IsReadOnly(const std::string& rel) const { return (Stat(rel).st_mode & 0222) == 0; }

  std::optional<std::string> Contents(const std::string& rel) const {
    std::ifstream in(Host(rel), std::ios::binary);
    if (!in) {
      return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // Host names in a directory, sorted: shows any temporary file left behind.
  std::vector<std::string> Entries(const std::string& rel = "") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(rel.empty() ? root_ : Host(rel))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  struct stat Stat(const std::string& rel) const {
    struct stat st {};
    EXPECT_EQ(::stat(Host(rel).c_str(), &st), 0) << rel;
    return st;
  }

  PosixFileSystem files_;
  std::string root_;
  std::string programRoot_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(PosixFileSystem, FileSystemContract, PosixFileSystemTest);

// --- Letter case --------------------------------------------------------------------------------

TEST_F(PosixFileSystemTest, FirstMatchInHostByteOrderWinsAndTheNameAsWrittenComesFirst) {
  Put("Readme.TXT", "mixed");
  Put("README.txt", "upper");  // 'E' sorts before 'e'
  std::string contents;
  EXPECT_TRUE(files_.ReadWholeFile(Program("readme.txt"), contents, 100));
  EXPECT_EQ(contents, "upper");
  EXPECT_TRUE(files_.ReadWholeFile(Program("Readme.TXT"), contents, 100));
  EXPECT_EQ(contents, "mixed");
  EXPECT_THAT(files_.FindFiles(Program("readme.txt")), ElementsAre("README.txt"));

  // The same inside a folder that is itself spelled in another case.
  Put("Docs/Readme.TXT", "mixed");
  Put("Docs/README.txt", "upper");
  EXPECT_THAT(files_.FindFiles(Program("DOCS\\Readme.TXT")), ElementsAre("Readme.TXT"));
  EXPECT_THAT(files_.FindFiles(Program("DOCS\\readme.TXT")), ElementsAre("README.txt"));

  // A mask names a file only when its first match is one.
  MakeDir("Docs/0.dir");
  EXPECT_THAT(files_.FindFiles(Program("DOCS\\*.*")), ElementsAre("README.txt", "Readme.TXT"));
  EXPECT_FALSE(files_.FileExists(Program("DOCS\\*.*")));  // "0.dir" comes first
}

TEST_F(PosixFileSystemTest, HostNamesThatAreNoProgramNamesNeverMatch) {
  Put("caf\xE9.gif", "not a program name");  // Latin-1, not UTF-8; sorts before the folder
  Put("a\\b.gif", "backslash inside a name");
  MakeDir("б");
  Put("ё.gif", "ok");

  EXPECT_THAT(files_.FindFiles(Program("*.GIF")), ElementsAre("ё.gif"_w));
  EXPECT_THAT(files_.FindFiles(Program("*")), ElementsAre("ё.gif"_w));
  // The first entry the program can name is the directory.
  EXPECT_FALSE(files_.FileExists(Program("*")));
  EXPECT_FALSE(files_.FileExists(Program("A*.GIF")));
}

TEST_F(PosixFileSystemTest, ProgramPathsWithAColonNameNothing) {
  Put("a:b", "x");
  MakeDir("d:x");
  const std::string file = Program("a:b");
  std::string contents;
  EXPECT_FALSE(files_.FileExists(file));
  EXPECT_FALSE(files_.FileExists(Program("a:*")));
  EXPECT_EQ(files_.FileSize(file), -1);
  EXPECT_EQ(FsStatusWord(files_.ReadWholeFile(file, contents, 100)), "missing"sv);
  EXPECT_THAT(files_.FindFiles(file), IsEmpty());
  EXPECT_FALSE(files_.DirectoryExists(Program("d:x")));
  EXPECT_FALSE(files_.DeleteFile(file));
  EXPECT_FALSE(files_.WriteWholeFile(file, "y"));
  EXPECT_FALSE(files_.CopyFile(file, Program("copy")));
  EXPECT_FALSE(files_.CopyFile(Program("a:b"), Program("d:x\\copy")));
  EXPECT_FALSE(files_.FileExists(std::string("C:\\") + (programRoot_.c_str() + 1) + "\\a:b"));
  EXPECT_EQ(files_.CreateDirectory("C:\\x").error, FsError::kNotFound);
  EXPECT_EQ(Contents("a:b"), "x");
  EXPECT_THAT(Entries(), ElementsAre("a:b", "d:x"));
}

// --- Cache --------------------------------------------------------------------------------------

TEST_F(PosixFileSystemTest, SeesChangesMadeBehindItsBack) {
  Put("a.txt", "a");
  EXPECT_FALSE(files_.FileExists(Program("B.TXT")));  // reads the directory
  Put("b.txt", "b");
  EXPECT_TRUE(files_.FileExists(Program("B.TXT")));

  Put("c.txt", "c");
  EXPECT_TRUE(files_.FileExists(Program("C.TXT")));
  ASSERT_EQ(::unlink(Host("c.txt").c_str()), 0);
  Put("C.Txt", "C");
  std::string contents;
  EXPECT_TRUE(files_.ReadWholeFile(Program("C.TXT"), contents, 10));
  EXPECT_EQ(contents, "C");
  ASSERT_EQ(::unlink(Host("C.Txt").c_str()), 0);
  EXPECT_FALSE(files_.FileExists(Program("C.TXT")));

  // A folder found in another case, then renamed and replaced by an empty one of its old name:
  // the first match in byte order is the renamed one.
  Put("out/a.txt", "a");
  EXPECT_TRUE(files_.FileExists(Program("OUT\\A.TXT")));
  ASSERT_EQ(::rename(Host("out").c_str(), Host("Out").c_str()), 0);
  MakeDir("out");
  EXPECT_TRUE(files_.FileExists(Program("OUT\\A.TXT")));
}

TEST_F(PosixFileSystemTest, ARunOfLookupsAnswersAsSingleLookupsAndTrustsOnlyWhileItLasts) {
  Put("Pics/a.gif", "1");
  Put("Pics/B.GIF", "22");
  Put("Pics/Sub/c.gif", "333");
  ASSERT_EQ(::symlink("Sub", Host("Pics/link").c_str()), 0);
  const std::vector<std::string> paths = {
      "pics\\A.GIF",      "Pics\\b.gif",  "Pics\\a.gif",       "Pics\\none.gif",
      "PICS\\SUB\\C.GIF", "Pics\\sub",    "Pics\\.\\a.gif",    "Pics\\..\\PICS\\B.gif",
      "Pics\\Sub\\",      "Pics\\Sub\\.", "Pics\\LINK\\c.gif", "Pics\\link\\..\\a.gif",
      "Pics\\a.gif\\",    "pics\\b*",     "PICS\\NONE\\a.gif",
  };
  std::vector<FileProbe> single;
  for (const std::string& rel : paths) {
    PosixFileSystem fresh;
    single.push_back(fresh.Probe(Program(rel)));
  }
  {
    const LookupRun run(files_);
    // Twice: the second round finds the folders read in the first.
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        const FileProbe probe = files_.Probe(Program(paths[i]));
        EXPECT_EQ(probe.exists, single[i].exists);
        EXPECT_EQ(probe.size, single[i].size);
        EXPECT_EQ(probe.id, single[i].id);
      }
    }
  }
  // Changes made behind its back after the run are seen, in the folders the run trusted too.
  Put("Pics/d.gif", "4444");
  EXPECT_EQ(files_.Probe(Program("pics\\D.GIF")).size, 4);
  ASSERT_EQ(::unlink(Host("Pics/a.gif").c_str()), 0);
  EXPECT_FALSE(files_.Probe(Program("pics\\A.GIF")).exists);
}

TEST_F(PosixFileSystemTest, ARunOfLookupsKeepsUpWithItsOwnChanges) {
  Put("src/a.gif", "aaa");
  Put("out/old.gif", "old");
  const LookupRun run(files_);
  // Read and trusted: the folder is listed by a name in another case.
  EXPECT_FALSE(files_.FileExists(Program("OUT\\A.GIF")));
  ASSERT_TRUE(files_.CopyFile(Program("src\\a.gif"), Program("out\\a.gif")));
  EXPECT_EQ(files_.Probe(Program("out\\A.GIF")).size, 3);
  ASSERT_TRUE(files_.CreateDirectory(Program("out\\pics")));
  EXPECT_TRUE(files_.DirectoryExists(Program("out\\PICS")));
  ASSERT_TRUE(files_.CopyFile(Program("src\\a.gif"), Program("OUT\\PICS\\b.gif")));
  EXPECT_EQ(Contents("out/pics/b.gif"), "aaa");
  ASSERT_TRUE(files_.DeleteFile(Program("out\\OLD.GIF")));
  EXPECT_FALSE(files_.FileExists(Program("out\\old.gif")));
  ASSERT_TRUE(files_.WriteWholeFile(Program("out\\new.txt"), "n"));
  EXPECT_EQ(files_.FileSize(Program("OUT\\NEW.TXT")), 1);
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{"a.gif", "new.txt", "pics"}));
}

TEST_F(PosixFileSystemTest, KeepsUpWithItsOwnChanges) {
  Put("src.txt", "data");
  EXPECT_FALSE(files_.FileExists(Program("NEW.TXT")));
  ASSERT_TRUE(files_.WriteWholeFile(Program("new.txt"), "1"));
  EXPECT_TRUE(files_.FileExists(Program("NEW.TXT")));
  ASSERT_TRUE(files_.DeleteFile(Program("NEW.TXT")));
  EXPECT_FALSE(files_.FileExists(Program("new.txt")));
  EXPECT_FALSE(files_.FileExists(Program("NEW.TXT")));

  // Deleting the first of two names that differ in case uncovers the second.
  Put("TWIN.txt", "upper");
  Put("twin.txt", "lower");
  EXPECT_TRUE(files_.FileExists(Program("Twin.TXT")));
  ASSERT_TRUE(files_.DeleteFile(Program("Twin.TXT")));
  std::string contents;
  EXPECT_TRUE(files_.ReadWholeFile(Program("Twin.TXT"), contents, 10));
  EXPECT_EQ(contents, "lower");
  ASSERT_TRUE(files_.DeleteFile(Program("Twin.TXT")));
  EXPECT_FALSE(files_.FileExists(Program("Twin.TXT")));

  ASSERT_TRUE(files_.CopyFile(Program("SRC.TXT"), Program("Copy.TXT")));
  ASSERT_TRUE(files_.CopyFile(Program("src.txt"), Program("COPY.txt")));
  EXPECT_THAT(files_.FindFiles(Program("*")), ElementsAre("Copy.TXT", "src.txt"));
  ASSERT_TRUE(files_.DeleteFile(Program("copy.txt")));
  EXPECT_THAT(files_.FindFiles(Program("*")), ElementsAre("src.txt"));
  EXPECT_THAT(Entries(), ElementsAre("src.txt"));
}

// --- What is a file -----------------------------------------------------------------------------

TEST_F(PosixFileSystemTest, OnlyRegularFilesCountAndAFifoIsNeverOpened) {
  const Watchdog watchdog;
  Put("file.txt", "12345");
  MakeDir("dir");
  ASSERT_EQ(::mkfifo(Host("fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("file.txt", Host("link").c_str()), 0);
  ASSERT_EQ(::symlink("dir", Host("dirlink").c_str()), 0);
  ASSERT_EQ(::symlink("missing", Host("dangling").c_str()), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Host("sock");
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

  struct Case {
    std::string path;
    bool file;
    bool directory;
    std::string_view readReason;
  };
  const Case cases[] = {
      {Program("file.txt"), true, false, "ok"},
      {Program("LINK"), true, false, "ok"},
      {Program("fifo"), false, false, "not-a-file"},
      {Program("FIFO"), false, false, "not-a-file"},
      {Program("DirLink"), false, true, "not-a-file"},
      {Program("dangling"), false, false, "missing"},
      {Program("sock"), false, false, "not-a-file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string contents;
    EXPECT_EQ(files_.FileExists(c.path), c.file);
    EXPECT_EQ(files_.DirectoryExists(c.path), c.directory);
    EXPECT_EQ(files_.FileSize(c.path), c.file ? 5 : -1);
    EXPECT_EQ(FsStatusWord(files_.ReadWholeFile(c.path, contents, 100)), c.readReason);
    EXPECT_EQ(files_.FindFiles(c.path).size(), c.file ? 1u : 0u);
  }
  EXPECT_FALSE(files_.FileExists(Program("fi*")));
  EXPECT_THAT(files_.FindFiles(Program("*")), ElementsAre("file.txt", "link"));
  EXPECT_FALSE(files_.CopyFile(Program("fifo"), Program("copy")));
  EXPECT_FALSE(files_.CopyFile(Program("file.txt"), Program("fifo")));
  EXPECT_FALSE(files_.DeleteFile(Program("fifo")));
  EXPECT_FALSE(files_.WriteWholeFile(Program("fifo"), "x"));
  ::close(sock);
  EXPECT_THAT(Entries(),
              ElementsAre("dangling", "dir", "dirlink", "fifo", "file.txt", "link", "sock"));
}

// --- Reading ------------------------------------------------------------------------------------

// The kernel's files report size 0 and then deliver more: the limit holds for what is read, not
// for what stat said.
TEST_F(PosixFileSystemTest, ReadWholeFileStopsAtTheLimitWhenTheFileIsLargerThanItsSize) {
  const std::string path = "\\proc\\self\\status";
  struct stat st {};
  if (::stat("/proc/self/status", &st) != 0 || st.st_size != 0) {
    GTEST_SKIP() << "no /proc file that understates its size";
  }
  std::string contents;
  EXPECT_EQ(FsStatusWord(files_.ReadWholeFile(path, contents, 10)), "too-large"sv);
  ASSERT_TRUE(files_.ReadWholeFile(path, contents, 1 << 20));
  EXPECT_EQ(contents.rfind("Name:", 0), 0u);
  ByteBuffer bytes;
  EXPECT_EQ(FsStatusWord(files_.ReadWholeFileBytes(path, bytes, 10)), "too-large"sv);
  ASSERT_TRUE(files_.ReadWholeFileBytes(path, bytes, 1 << 20));
  EXPECT_EQ(bytes.View().rfind("Name:", 0), 0u);
}

// --- Deleting -----------------------------------------------------------------------------------

TEST_F(PosixFileSystemTest, DeletingALinkLeavesItsTarget) {
  Put("target.txt", "4");
  ASSERT_EQ(::symlink("target.txt", Host("link").c_str()), 0);
  EXPECT_TRUE(files_.DeleteFile(Program("LINK")));
  EXPECT_THAT(Entries(), ElementsAre("target.txt"));
  EXPECT_EQ(Contents("target.txt"), "4");
}

// --- Folders ------------------------------------------------------------------------------------

TEST_F(PosixFileSystemTest, ALinkToAFolderIsNotRemovedAsTheFolder) {
  MakeDir("Site/empty");
  fs::create_directory_symlink(Host("Site/empty"), Host("Site/link"));
  EXPECT_FALSE(files_.RemoveEmptyDirectory(Program("Site\\link")));  // a link, not the folder
  EXPECT_THAT(Entries("Site"), ElementsAre("empty", "link"));
  EXPECT_TRUE(files_.RemoveEmptyDirectory(Program("Site\\Empty")));
  EXPECT_THAT(Entries("Site"), ElementsAre("link"));
}

// ".." after a folder link leads where the link points, as the system resolves it, and after a
// missing folder nowhere.
TEST_F(PosixFileSystemTest, FolderKeysFollowLinksAsTheSystemDoes) {
  MakeDir("site");
  MakeDir("elsewhere/deep");
  ASSERT_EQ(::symlink("site", Host("alias").c_str()), 0);
  ASSERT_EQ(::symlink("../elsewhere/deep", Host("site/linked").c_str()), 0);
  const std::string site = files_.FolderKey(Program("site"));
  ASSERT_FALSE(site.empty());
  for (const char* spelling : {"alias", "ALIAS\\"}) {
    EXPECT_EQ(files_.FolderKey(Program(spelling)), site) << spelling;
  }
  for (const char* other : {"site\\linked", "site\\LINKED\\.."}) {
    const std::string key = files_.FolderKey(Program(other));
    EXPECT_FALSE(key.empty()) << other;
    EXPECT_FALSE(key.starts_with(site)) << other << " " << key;
  }
  EXPECT_EQ(files_.FolderKey(Program("site\\linked\\..")), files_.FolderKey(Program("elsewhere")));
  EXPECT_EQ(files_.FolderKey(Program("site\\missing\\..")), "");
}

// Directories are told apart by identity: a sibling that differs in letter case only is another
// one, and a link or ".." leads to the one it names.
TEST_F(PosixFileSystemTest, FoldersThatDifferInLetterCaseAloneAreTwo) {
  MakeDir("site");
  MakeDir("Site");
  ASSERT_EQ(::symlink("site", Host("alias").c_str()), 0);
  const std::string site = files_.DirectoryId(Program("site"));
  ASSERT_FALSE(site.empty());
  for (const char* same : {"alias", "ALIAS\\", "Site\\..\\site"}) {
    EXPECT_EQ(files_.DirectoryId(Program(same)), site) << same;
  }
  EXPECT_NE(files_.DirectoryId(Program("Site")), site);
  EXPECT_NE(files_.DirectoryId(Program("Site")), "");
  // A spelling that names neither as written names the first in byte order.
  EXPECT_EQ(files_.DirectoryId(Program("SITE")), files_.DirectoryId(Program("Site")));
  EXPECT_EQ(files_.DirectoryId(Program("c:site")), "");
}

// --- Writing whole files ------------------------------------------------------------------------

TEST_F(PosixFileSystemTest, AWrittenFileKeepsItsModeAndANewOneFollowsTheUmask) {
  Put("settings.ini", "old settings that are longer", 0600);
  ASSERT_TRUE(files_.WriteWholeFile(Program("Settings.INI"), "new"));
  EXPECT_EQ(Stat("settings.ini").st_mode & 07777, 0600u);

  const mode_t saved = ::umask(027);
  const FsStatus written = files_.WriteWholeFile(Program("fresh.ini"), std::string("a\0b", 3));
  ::umask(saved);
  ASSERT_TRUE(written);
  EXPECT_EQ(Stat("fresh.ini").st_mode & 07777, 0640u);
}

// A write that fails half way (here: the file size limit) leaves the old file whole.
TEST_F(PosixFileSystemTest, AWriteStoppedHalfWayLeavesTheOldFile) {
  Put("big.ini", "old");
  const std::string large(1 << 16, 'x');
  EXPECT_FALSE(
      WithSmallFileSizeLimit([&] { return files_.WriteWholeFile(Program("big.ini"), large); }));
  EXPECT_EQ(Contents("big.ini"), "old");
  EXPECT_THAT(Entries(), ElementsAre("big.ini"));
}

// --- Copying ------------------------------------------------------------------------------------

TEST_F(PosixFileSystemTest, CopyKeepsTimesAndPermissions) {
  Put("site/logo.gif", "new picture", 0640);
  Put("out/LOGO.gif", "an older and longer picture");
  const timespec times[2] = {{1'100'000'000, 987'654'321}, {1'000'000'000, 123'456'789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Host("site/logo.gif").c_str(), times, 0), 0);

  ASSERT_TRUE(files_.CopyFile(Program("Site\\Logo.gif"), Program("OUT\\logo.GIF")));
  const struct stat copy = Stat("out/LOGO.gif");
  EXPECT_EQ(copy.st_mtim.tv_sec, times[1].tv_sec);
  EXPECT_EQ(copy.st_mtim.tv_nsec, times[1].tv_nsec);
  EXPECT_EQ(copy.st_atim.tv_sec, times[0].tv_sec);
  EXPECT_EQ(copy.st_mode & 07777, 0640u);

  // A new file is written another way (unnamed, then linked): it keeps the same.
  ASSERT_TRUE(files_.CopyFile(Program("site\\logo.gif"), Program("out\\Second.Gif")));
  EXPECT_THAT(Entries("out"), ElementsAre("LOGO.gif", "Second.Gif"));
  const struct stat second = Stat("out/Second.Gif");
  EXPECT_EQ(Contents("out/Second.Gif"), "new picture");
  EXPECT_EQ(second.st_mtim.tv_nsec, times[1].tv_nsec);
  EXPECT_EQ(second.st_mode & 07777, 0640u);

  // A read-only source, and its copy, keep exactly their bits.
  Put("ro.txt", "read only", 0444);
  ASSERT_TRUE(files_.CopyFile(Program("ro.txt"), Program("copy.txt")));
  EXPECT_EQ(Stat("copy.txt").st_mode & 0777, 0444u);
  EXPECT_EQ(Stat("ro.txt").st_mode & 0777, 0444u);
}

TEST_F(PosixFileSystemTest, CopyOntoTheSameFileThroughALinkIsRefused) {
  Put("site/a.txt", "source");
  ASSERT_EQ(::symlink("a.txt", Host("site/soft.txt").c_str()), 0);
  ASSERT_EQ(::symlink("site", Host("alias").c_str()), 0);

  const std::string source = Program("site\\a.txt");
  for (const std::string& destination : {Program("site\\soft.txt"), Program("ALIAS\\a.txt")}) {
    SCOPED_TRACE(destination);
    EXPECT_FALSE(files_.CopyFile(source, destination));
    EXPECT_FALSE(files_.CopyFile(destination, source));
  }
  EXPECT_EQ(Contents("site/a.txt"), "source");
  EXPECT_THAT(Entries("site"), ElementsAre("a.txt", "soft.txt"));
}

// A directory where even root cannot create a file.
TEST_F(PosixFileSystemTest, ACopyIntoAKernelFolderFails) {
  if (!fs::is_directory("/proc/self")) {
    GTEST_SKIP() << "no /proc";
  }
  Put("src.txt", "source");
  EXPECT_FALSE(files_.CopyFile(Program("src.txt"), "\\proc\\self\\copy.txt"));
  EXPECT_EQ(Contents("src.txt"), "source");
  EXPECT_THAT(Entries(), ElementsAre("src.txt"));
}

TEST_F(PosixFileSystemTest, CopyThatFailsWhileWritingLeavesTheDestination) {
  Put("big.bin", std::string(1 << 16, 'b'));
  Put("dst.bin", "old");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const FsStatus copied = files_.CopyFile(Program("big.bin"), Program("dst.bin"));
  const FsStatus copiedNew = files_.CopyFile(Program("big.bin"), Program("new.bin"));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(copied);
  EXPECT_FALSE(copiedNew);
  EXPECT_EQ(Contents("dst.bin"), "old");
  EXPECT_THAT(Entries(), ElementsAre("big.bin", "dst.bin"));
}

TEST_F(PosixFileSystemTest, CopiesLargeFilesExactlyToAnotherFileSystem) {
  const std::string data = PatternedBytes(3 * (1 << 20) + 12345);
  Put("large.bin", data);
  // tmpfs and /tmp differ in this sandbox; where they do, the kernel refuses copy_file_range.
  struct stat shm {};
  if (::stat("/dev/shm", &shm) != 0 || shm.st_dev == Stat("large.bin").st_dev) {
    GTEST_SKIP() << "no second file system to copy to";
  }
  char pattern[] = "/dev/shm/tarvolin-fs-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string other = pattern;
  const std::string target = *ProgramPathFromHost(other + "/Large.bin");
  const FsStatus copied = files_.CopyFile(Program("large.bin"), target);
  std::ifstream in(other + "/Large.bin", std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  std::error_code ignored;
  fs::remove_all(other, ignored);
  EXPECT_TRUE(copied);
  EXPECT_TRUE(contents.str() == data);
}

// --- Temporary files ----------------------------------------------------------------------------

// What a killed writer left (a temporary file of ours that nobody holds) goes the first time the
// folder is written; a temporary file that a live writer holds, other names, and entries that are
// not regular files stay.
TEST_F(PosixFileSystemTest, StaleTemporaryFilesGoWhenTheFolderIsWritten) {
  const Watchdog watchdog;
  Put("out/.~tarvolin-0123456789abcdef", "left by a killed copy");
  Put("out/.~tarvolin-fedcba9876543210", "being written");
  Put("out/.~tarvolin-0123456789ABCDEF", "not our pattern");
  Put("out/.~tarvolin-0123", "not our pattern");
  Put("out/notes.txt", "notes");
  MakeDir("out/.~tarvolin-1111111111111111");
  ASSERT_EQ(::mkfifo(Host("out/.~tarvolin-2222222222222222").c_str(), 0644), 0);
  const int held = ::open(Host("out/.~tarvolin-fedcba9876543210").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  Put("src.txt", "source");
  EXPECT_TRUE(files_.FileExists(Program("OUT\\.~TARVOLIN-0123456789ABCDEF")));

  ASSERT_TRUE(files_.CopyFile(Program("src.txt"), Program("OUT\\copy.txt")));
  EXPECT_THAT(Entries("out"),
              ElementsAre(".~tarvolin-0123", ".~tarvolin-0123456789ABCDEF",
                          ".~tarvolin-1111111111111111", ".~tarvolin-2222222222222222",
                          ".~tarvolin-fedcba9876543210", "copy.txt", "notes.txt"));
  // The listing that held the removed name was forgotten.
  std::string contents;
  ASSERT_TRUE(files_.ReadWholeFile(Program("OUT\\.~TARVOLIN-0123456789ABCDEF"), contents, 100));
  EXPECT_EQ(contents, "not our pattern");

  // Released, the other one goes with the next program's first write there.
  ::close(held);
  PosixFileSystem next;
  ASSERT_TRUE(next.WriteWholeFile(Program("out\\settings.ini"), "x"));
  EXPECT_THAT(
      Entries("out"),
      ElementsAre(".~tarvolin-0123", ".~tarvolin-0123456789ABCDEF", ".~tarvolin-1111111111111111",
                  ".~tarvolin-2222222222222222", "copy.txt", "notes.txt", "settings.ini"));
}

// --- Reasons of failures -------------------------------------------------------------------------

struct ReasonCase {
  const char* what;
  std::function<FsStatus()> operation;
  std::string_view word;
  int systemError;
};

void ExpectReasons(const std::vector<ReasonCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FsStatus status = c.operation();
    EXPECT_EQ(FsStatusWord(status), c.word) << FsStatusText(status);
    EXPECT_EQ(status.systemError, c.systemError) << FsStatusText(status);
  }
}

TEST_F(PosixFileSystemTest, EveryFailureCarriesItsReason) {
  const Watchdog watchdog;
  Put("site/a.txt", "source");
  Put("site/ro.txt", "read only", 0444);
  Put("site/plain.txt", "plain");
  MakeDir("site/dir");
  ASSERT_EQ(::mkfifo(Host("site/fifo").c_str(), 0644), 0);
  ASSERT_EQ(::link(Host("site/a.txt").c_str(), Host("site/hard.txt").c_str()), 0);
  std::string contents;
  const auto copy = [&](const char* from, const char* to) {
    return [this, from, to] { return files_.CopyFile(Program(from), Program(to)); };
  };
  const auto remove = [&](const char* path) {
    return [this, path] { return files_.DeleteFile(Program(path)); };
  };
  const auto write = [&](const char* path) {
    return [this, path] { return files_.WriteWholeFile(Program(path), "new"); };
  };
  const auto read = [&](const char* path) {
    return [this, path, &contents] { return files_.ReadWholeFile(Program(path), contents, 100); };
  };

  ExpectReasons({
      {"copy of a missing source", copy("site\\none.txt", "site\\new.txt"), "missing", ENOENT},
      {"copy of a directory", copy("site\\dir", "site\\new.txt"), "not-a-file", 0},
      {"copy of a FIFO", copy("site\\fifo", "site\\new.txt"), "not-a-file", 0},
      {"copy onto a read-only file", copy("site\\a.txt", "SITE\\RO.TXT"), "read-only", 0},
      {"copy onto itself in another case", copy("site\\a.txt", "SITE\\A.TXT"), "same-file", 0},
      {"copy onto a hard link of itself", copy("site\\a.txt", "site\\hard.txt"), "same-file", 0},
      {"copy of a read-only file onto itself", copy("site\\ro.txt", "site\\RO.txt"), "same-file",
       0},
      {"copy onto a directory", copy("site\\a.txt", "site\\dir"), "not-a-file", 0},
      {"copy onto a FIFO", copy("site\\a.txt", "site\\fifo"), "not-a-file", 0},
      {"copy into a missing folder", copy("site\\a.txt", "none\\new.txt"), "missing", ENOENT},
      {"copy into a file as folder", copy("site\\a.txt", "site\\plain.txt\\new.txt"), "missing",
       ENOTDIR},
      {"copy with a drive colon", copy("site\\a.txt", "c:new.txt"), "missing", 0},
      {"delete of a read-only file", remove("site\\RO.TXT"), "read-only", 0},
      {"delete of a directory", remove("site\\dir"), "not-a-file", 0},
      {"delete of a missing file", remove("site\\none.txt"), "missing", ENOENT},
      {"write onto a read-only file", write("site\\ro.txt"), "read-only", 0},
      {"write onto a directory", write("SITE\\DIR"), "not-a-file", 0},
      {"write into a missing folder", write("none\\new.txt"), "missing", ENOENT},
      {"read of a directory", read("site\\dir"), "not-a-file", 0},
      {"read of a missing file", read("site\\none.txt"), "missing", ENOENT},
      {"read over the limit",
       [&] { return files_.ReadWholeFile(Program("site\\a.txt"), contents, 3); }, "too-large", 0},
  });

  const std::string large(1 << 16, 'b');
  Put("big.bin", large);
  ExpectReasons({
      {"copy over a file beyond the size limit",
       [&] { return WithSmallFileSizeLimit(copy("big.bin", "site\\plain.txt")); }, "no-space",
       EFBIG},
      {"copy to a new file beyond the size limit",
       [&] { return WithSmallFileSizeLimit(copy("big.bin", "site\\new.bin")); }, "no-space", EFBIG},
      {"write beyond the size limit",
       [&] {
         return WithSmallFileSizeLimit(
             [&] { return files_.WriteWholeFile(Program("site\\plain.txt"), large); });
       },
       "no-space", EFBIG},
  });

  // Nothing failed half way: the files are as they were, and no temporary file is left.
  EXPECT_EQ(Contents("site/a.txt"), "source");
  EXPECT_EQ(Contents("site/ro.txt"), "read only");
  EXPECT_EQ(Contents("site/plain.txt"), "plain");
  EXPECT_THAT(Entries("site"),
              ElementsAre("a.txt", "dir", "fifo", "hard.txt", "plain.txt", "ro.txt"));
  EXPECT_THAT(Entries("site/dir"), IsEmpty());
}

TEST_F(PosixFileSystemTest, FailuresThePermissionBitsCauseCarryTheirReason) {
  ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
  Put("src.txt", "source");
  Put("locked/kept.txt", "kept");
  Put("secret.txt", "secret", 0000);
  ASSERT_EQ(::chmod(Host("locked").c_str(), 0555), 0);

  struct Case {
    const char* what;
    std::function<FsStatus()> operation;
  };
  const Case cases[] = {
      {"copy into a folder without write permission",
       [this] { return files_.CopyFile(Program("src.txt"), Program("LOCKED\\new.txt")); }},
      {"copy over a file in that folder",
       [this] { return files_.CopyFile(Program("src.txt"), Program("locked\\kept.txt")); }},
      {"write into that folder",
       [this] { return files_.WriteWholeFile(Program("locked\\new.txt"), "new"); }},
      {"delete from that folder",
       [this] { return files_.DeleteFile(Program("locked\\KEPT.TXT")); }},
      {"copy of a file without read permission",
       [this] { return files_.CopyFile(Program("secret.txt"), Program("new.txt")); }},
      {"read of a file without read permission",
       [this] {
         std::string contents;
         return files_.ReadWholeFile(Program("SECRET.TXT"), contents, 100);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto status = StatusWithoutRoot(c.operation);
    if (!status) {
      GTEST_SKIP() << "cannot run without root here";
    }
    EXPECT_EQ(FsStatusWord(*status), "no-permission"sv) << FsStatusText(*status);
    EXPECT_EQ(status->systemError, EACCES);
  }
  ASSERT_EQ(::chmod(Host("locked").c_str(), 0755), 0);
  EXPECT_THAT(Entries("locked"), ElementsAre("kept.txt"));
  EXPECT_EQ(Contents("locked/kept.txt"), "kept");
  EXPECT_THAT(Entries(), ElementsAre("locked", "secret.txt", "src.txt"));
}

// --- One look-up per name -----------------------------------------------------------------------

// The answers of one Probe are those of FileExists, FindFiles with FileSize and FileId asked one
// by one (the base class composes them so), for files, other entries, spellings and masks.
TEST_F(PosixFileSystemTest, ProbeAnswersAsTheSeparateQuestionsDo) {
  const Watchdog watchdog;
  ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
  Put("Pics/a.gif", "1");
  Put("Pics/B.GIF", "22");
  Put("Pics/ab.gif", "4444");
  Put("Pics/secret.gif", "55555", 0000);
  Put("Pics/own.gif", "666666", 0200);  // the owner's read bit alone is off
  Put("Pics/shared.gif", "7777777", 0044);
  MakeDir("Pics/0.gif");
  ASSERT_EQ(::mkfifo(Host("Pics/fifo.gif").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("a.gif", Host("Pics/link.gif").c_str()), 0);
  ASSERT_EQ(::symlink("missing", Host("Pics/dangling.gif").c_str()), 0);
  const std::vector<std::string> paths = {
      "pics\\A.GIF",    "Pics\\b.gif",      "PICS\\Link.gif", "Pics\\dangling.gif",
      "Pics\\fifo.gif", "Pics\\0.gif",      "Pics\\none.gif", "Pics\\secret.gif",
      "Pics\\OWN.gif",  "Pics\\shared.gif", "Pics\\a*",       "pics\\?.GIF",
      "Pics\\*.gif",    "Pics\\x*",         "Pics",           "Pics\\.\\..\\Pics\\a.gif",
  };
  const auto same = [](const FileProbe& a, const FileProbe& b) {
    return a.exists == b.exists && a.size == b.size && a.id == b.id;
  };
  for (const std::string& rel : paths) {
    SCOPED_TRACE(rel);
    const std::string path = Program(rel);
    const FileProbe one = files_.Probe(path);
    const FileProbe composed = files_.FileSystem::Probe(path);
    EXPECT_EQ(one.exists, composed.exists);
    EXPECT_EQ(one.size, composed.size);
    EXPECT_EQ(one.id, composed.id);
    // Bound by the permission bits, as a user other than root is.
    const auto agrees = StatusWithoutRoot([&]() -> FsStatus {
      PosixFileSystem fresh;
      return same(fresh.Probe(path), fresh.FileSystem::Probe(path)) ? FsStatus{}
                                                                    : FsStatus{FsError::kOther, 1};
    });
    if (agrees) {
      EXPECT_TRUE(*agrees) << "without root";
    }
  }
  // A mask measures every file it matches; one whose first match is a folder names no file.
  EXPECT_EQ(files_.Probe(Program("Pics\\A*")).size, 1 + 4);
  EXPECT_FALSE(files_.Probe(Program("Pics\\*.gif")).exists);
}

}  // namespace
}  // namespace tarvolin
