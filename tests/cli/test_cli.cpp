// Runs the built tarvolin-cli on copies of a fixture site.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tarvolin_version.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (const char c : arg) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("tarvolin-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "out");
    fs::copy(fs::path(TARVOLIN_FIXTURES) / "cli_site", root / "site", fs::copy_options::recursive);
    site = (root / "site").string();
    out = (root / "out").string();
  }
  void TearDown() override { fs::remove_all(root); }

  // Standard input is /dev/null, as in CI.
  Result Run(const std::vector<std::string>& args) const {
    std::string command = Quoted(TARVOLIN_CLI);
    for (const auto& arg : args) {
      command.append(" ").append(Quoted(arg));
    }
    const fs::path outFile = root / "stdout", errFile = root / "stderr";
    command += " </dev/null >" + Quoted(outFile.string()) + " 2>" + Quoted(errFile.string());
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(outFile), ReadFile(errFile)};
  }

  // As Run, by a user whom the permission bits bind: as root, the program runs as "nobody".
  Result RunUnprivileged(const std::vector<std::string>& args) const {
    const fs::path outFile = root / "stdout", errFile = root / "stderr";
    const pid_t child = ::fork();
    if (child == 0) {
      const int in = ::open("/dev/null", O_RDONLY);
      const int outFd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(in, 0);
      ::dup2(outFd, 1);
      ::dup2(errFd, 2);
      if (::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        ::_exit(126);
      }
      std::vector<char*> argv = {const_cast<char*>(TARVOLIN_CLI)};
      for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int raw = 0;
    ::waitpid(child, &raw, 0);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(outFile), ReadFile(errFile)};
  }

  fs::path root;
  std::string site, out;
};

TEST_F(CliTest, ScanPrintsTheAnalysisAsJson) {
  const Result r = Run({"scan", site + "/index.htm", "--json", "--text"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Загрузка страницы завершилась\n");
  const std::string s = site;
  EXPECT_EQ(r.out, "{\"page\": \"" + s + "/index.htm\", \"pageDir\": \"" + s +
                       "/\", \"charset\": -1, \"files\": [" + "{\"path\": \"" + s +
                       "/a.gif\", \"info\": \"0.005   -> [1]\"}, " + "{\"path\": \"" + s +
                       "/Pics/B.gif\", \"info\": \"0.008   -> [1]\"}, " + "{\"path\": \"" + s +
                       "/next.html\", \"info\": \"0.017   -> [2]\"}, " + "{\"path\": \"" + s +
                       "/gone.gif\", \"info\": \"? 0.000   -> [3]\"}], " +
                       "\"links\": [\"NEXT.HTML -> строка=2\"], " +
                       "\"pageLinks\": [\"NEXT.HTML -> строка=2\"], \"lineCount\": 5, " +
                       "\"text\": [\"<html><body>\", \"<img src=\\\"a.gif\\\"><img " +
                       "src=\\\"Pics\\\\B.gif\\\">\", \"<a href=\\\"next.html\\\">next</a>\", " +
                       "\"<img src=\\\"gone.gif\\\">\", \"</body></html>\"]}\n");
}

TEST_F(CliTest, ScanWithAnExtensionFile) {
  const Result r = Run({"scan", site + "/index.htm", "--ext", site + "/exts.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("files (4):\n  " + site + "/a.gif    0.005   -> [1]\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("charset: -1 (none)"), std::string::npos) << r.out;
}

TEST_F(CliTest, BadArgumentsAndPagesExitWithTwo) {
  ::mkfifo((root / "fifo.htm").c_str(), 0644);
  const std::string foreign = (root / "страница-日本.htm").string();  // not in Windows-1251
  std::ofstream(foreign) << "<img src=\"a.gif\">";
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate", site + "/index.htm"},
      {"scan"},
      {"scan", site + "/index.htm", "--bogus"},
      {"scan", site + "/missing.htm"},
      {"scan", site},
      {"scan", (root / "fifo.htm").string()},
      {"scan", foreign},
      {"scan", site + "/index.htm", "--ext", site + "/missing.txt"},
      {"copy", site + "/index.htm"},
      {"copy", site + "/index.htm", site + "/a.gif"},
      {"copy", site + "/index.htm", out, "--files-only", "--page-only"},
      {"move", site + "/index.htm", out},
      {"delete", site + "/index.htm"},
  };
  for (const auto& args : cases) {
    const Result r = Run(args);
    std::string joined;
    for (const auto& arg : args) {
      joined += arg + " ";
    }
    EXPECT_EQ(r.status, 2) << joined;
    EXPECT_TRUE(r.out.empty()) << joined;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << joined << r.err;
  }
  EXPECT_TRUE(fs::exists(site + "/a.gif"));
}

TEST_F(CliTest, HelpExplainsEveryCommand) {
  const Result r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* word :
       {"scan", "copy", "move", "delete", "--json", "--yes", "--keep-case", "--version"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
}

TEST_F(CliTest, VersionPrintsTheProjectVersion) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"scan", site + "/index.htm", "--version"}}) {
    SCOPED_TRACE(args.front());
    const Result r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("tarvolin-cli ") + tarvolin::kVersion + "\n");
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
}

TEST_F(CliTest, CopyMarksWhatItCopiedAndFailsForTheMissingFile) {
  const Result r = Run({"copy", site + "/index.htm", out, "--json"});
  EXPECT_EQ(r.status, 1) << r.err;  // gone.gif could not be copied
  EXPECT_EQ(ReadFile(out + "/a.gif"), "GIF89");
  EXPECT_EQ(ReadFile(out + "/b.gif"), "GIF89abc");
  EXPECT_EQ(ReadFile(out + "/index.htm"), ReadFile(site + "/index.htm"));
  EXPECT_NE(r.out.find("\"page\": \"*" + site + "/index.htm\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("{\"path\": \"*" + site + "/Pics/B.gif\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("{\"path\": \"" + site + "/gone.gif\""), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Готово !"), std::string::npos);
}

TEST_F(CliTest, CopyEverythingExitsZeroAndKeepsCaseOnRequest) {
  fs::remove(site + "/index.htm");
  std::ofstream(site + "/Page.HTM", std::ios::binary)
      << "<img src=\"a.gif\"><img src=\"pics\\b.gif\">";
  const Result r = Run({"copy", site + "/Page.HTM", out, "--keep-case"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(out + "/Page.HTM"));
  EXPECT_TRUE(fs::exists(out + "/b.gif"));
}

// Where letter case tells folders apart, the files go into the folder chosen, not into a sibling
// spelled as the re-cased destination.
TEST_F(CliTest, FilesLandInTheChosenFolderWhateverItsCase) {
  for (const char* keep : {"--keep-case", "--json"}) {
    fs::remove_all(root / "w");
    for (const char* sibling : {"w/Chosen", "w/chosen", "w/CHOSEN"}) {
      fs::create_directories(root / sibling);
      std::ofstream(root / sibling / "a.gif", std::ios::binary) << "sibling's own";
    }
    const Result r = Run({"copy", site + "/index.htm", (root / "w/Chosen").string(), keep});
    EXPECT_EQ(r.status, 1) << r.err;  // gone.gif
    EXPECT_EQ(ReadFile(root / "w/Chosen/a.gif"), "GIF89") << keep;
    EXPECT_EQ(ReadFile(root / "w/chosen/a.gif"), "sibling's own") << keep;
    EXPECT_EQ(ReadFile(root / "w/CHOSEN/a.gif"), "sibling's own") << keep;
    EXPECT_TRUE(fs::exists(root / "w/Chosen/index.htm")) << keep;
  }
}

TEST_F(CliTest, TheOwnDirectoryIsRefusedWithAReason) {
  for (const std::string& into : {site, site + "/", site + "/./pics/..", root.string() + "/SITE"}) {
    const Result r = Run({"copy", site + "/index.htm", into});
    EXPECT_EQ(r.status, 1) << into;
    EXPECT_NE(r.err.find("own directory"), std::string::npos) << into << r.err;
    EXPECT_EQ(r.out.find("*"), std::string::npos) << into;
  }
}

// A page that is there but cannot be reached or read is not called missing: the CLI says that it
// cannot be read, and why, and exits with 1.
TEST_F(CliTest, APageThatCannotBeReadSaysWhy) {
  fs::create_directory(root / "locked");
  std::ofstream(root / "locked/index.htm") << "<img src=\"a.gif\">";
  fs::permissions(root / "locked", fs::perms::owner_all);
  std::ofstream(site + "/secret.htm") << "<img src=\"a.gif\">";
  fs::permissions(site + "/secret.htm", fs::perms::none);
  fs::create_symlink("loop.htm", root / "loop.htm");
  const std::string locked = (root / "locked/index.htm").string();
  const std::string secret = site + "/secret.htm";
  const std::string loop = (root / "loop.htm").string();
  struct Case {
    std::string page;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {locked, 1, "tarvolin-cli: " + locked + ": cannot be read: permission denied\n"},
      {locked + "/../index.htm", 1,
       "tarvolin-cli: " + locked + "/../index.htm: cannot be read: permission denied\n"},
      {secret, 1, "error: Cannot open file " + secret + "\n  Reason: permission denied\n"},
      {loop, 1, "tarvolin-cli: " + loop + ": cannot be read: too many levels of symbolic links\n"},
      {site + "/missing.htm", 2,
       "tarvolin-cli: " + site + "/missing.htm: no such file (or not a regular file)\n"},
  };
  for (const auto& c : cases) {
    const Result r = RunUnprivileged({"scan", c.page});
    EXPECT_EQ(r.status, c.status) << c.page << r.err;
    EXPECT_EQ(r.err, c.err) << c.page;
    EXPECT_TRUE(r.out.empty()) << c.page;
  }
  fs::permissions(root / "locked", fs::perms::owner_all | fs::perms::group_all);
}

// A line break or another control character in a name or a line cannot split the plain output:
// every line is one of the report's own, and the characters are shown escaped.
TEST_F(CliTest, ControlCharactersAreShownEscaped) {
  const fs::path odd = root / "line\nbreak\x1b[2J";
  fs::create_directory(odd);
  std::ofstream(odd / "index.htm") << "<img src=\"a.gif\">\t<a href=\"t\x01.html\">\n";
  std::ofstream(odd / "a.gif") << "GIF89";
  const Result r = Run({"scan", (odd / "index.htm").string(), "--text"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string shown = root.string() + "/line\\nbreak\\x1B[2J";
  std::istringstream lines(r.out);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) {
    all.push_back(line);
  }
  EXPECT_EQ(all, (std::vector<std::string>{
                     "page: " + shown + "/index.htm",
                     "pageDir: " + shown + "/",
                     "charset: -1 (none)",
                     "files (2):",
                     "  " + shown + "/a.gif    0.005   -> [0]",
                     "  " + shown + "/t\\x01.html    ? 0.000   -> [0]",
                     "links (1):",
                     "  T\\x01.HTML -> строка=0",
                     "page links (1):",
                     "  T\\x01.HTML -> строка=0",
                     "lines: 1",
                     "text (1):",
                     "  <img src=\"a.gif\">\\t<a href=\"t\\x01.html\">",
                 }));
  const Result json = Run({"scan", (odd / "index.htm").string(), "--json"});
  EXPECT_NE(json.out.find("line\\nbreak\\u001b[2J/index.htm"), std::string::npos) << json.out;
}

// Where letter case tells folders apart, "Site" beside the page's "site" is another folder: the
// copy goes there. A link onto the page's folder is that folder, and is refused.
TEST_F(CliTest, TheOwnDirectoryIsToldByIdentity) {
  fs::create_directory(root / "Site");
  fs::create_directory_symlink(site, root / "alias");
  Result r = Run({"copy", site + "/index.htm", (root / "Site").string()});
  EXPECT_EQ(r.status, 1) << r.err;  // gone.gif
  EXPECT_EQ(r.err.find("own directory"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(root / "Site/a.gif"), "GIF89");
  r = Run({"copy", site + "/index.htm", (root / "alias").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("own directory"), std::string::npos) << r.err;
}

TEST_F(CliTest, AnUnreadablePageExitsWithOne) {
  const Result r = Run({"scan", "/proc/self/mem"});  // a file even root cannot read from its start
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error: Cannot open file /proc/self/mem\n  Reason: input/output error\n");
}

// Into the page's own folder through a link or another letter case: the bytes of every file are
// still in some file afterwards (b.gif may move from pics/ into the folder itself).
TEST_F(CliTest, CopyAndMoveOntoTheSourcesLoseNothing) {
  fs::create_directory_symlink(site, root / "link");
  const auto everything = [&] {
    std::multiset<std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(site)) {
      if (entry.is_regular_file()) {
        contents.insert(ReadFile(entry.path()));
      }
    }
    return contents;
  };
  const auto before = everything();
  for (const char* command : {"copy", "move"}) {
    for (const std::string& into : {(root / "link").string(), root.string() + "/SITE"}) {
      const Result r = Run({command, site + "/index.htm", into, "--yes"});
      EXPECT_EQ(r.status, 1) << command << " " << into;
      for (const auto& contents : before) {
        EXPECT_NE(everything().count(contents), 0u)
            << command << " " << into << " lost " << contents;
      }
    }
  }
  EXPECT_EQ(ReadFile(site + "/index.htm"),
            ReadFile(fs::path(TARVOLIN_FIXTURES) / "cli_site/index.htm"));
}

TEST_F(CliTest, MoveAndDeleteWithYes) {
  Result r = Run({"move", site + "/index.htm", out, "--files-only", "--yes"});
  EXPECT_EQ(r.status, 1) << r.err;  // gone.gif
  EXPECT_FALSE(fs::exists(site + "/a.gif"));
  EXPECT_FALSE(fs::exists(site + "/pics/b.gif"));
  EXPECT_EQ(ReadFile(out + "/b.gif"), "GIF89abc");
  EXPECT_TRUE(fs::exists(out + "/next.html"));
  EXPECT_TRUE(fs::exists(site + "/index.htm"));

  r = Run({"delete", site + "/index.htm", "--page-only", "--yes"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(site + "/index.htm"));
  EXPECT_TRUE(fs::exists(site + "/exts.txt"));
}

TEST_F(CliTest, EmptyFileListIsExplained) {
  std::ofstream(site + "/plain.htm", std::ios::binary) << "no references here";
  const Result r = Run({"copy", site + "/plain.htm", out, "--files-only"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("names no files"), std::string::npos) << r.err;
}

}  // namespace
