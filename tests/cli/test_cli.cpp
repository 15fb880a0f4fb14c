// Runs the built tarvolin-cli on copies of a fixture site.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/code_page.h"
#include "tarvolin_version.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
  std::string err;
  nlohmann::json json;  // the output of a run with --json, read back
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

  // Standard input is /dev/null, as in CI; env is put in front of the command ("NAME=value ...").
  // Whatever a run with --json prints must be one line of valid JSON.
  Result Run(const std::vector<std::string>& args, const std::string& env = "") const {
    std::string command = env + " " + Quoted(TARVOLIN_CLI);
    for (const auto& arg : args) {
      command.append(" ").append(Quoted(arg));
    }
    const fs::path outFile = root / "stdout", errFile = root / "stderr";
    command += " </dev/null >" + Quoted(outFile.string()) + " 2>" + Quoted(errFile.string());
    const int raw = std::system(command.c_str());
    Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(outFile), ReadFile(errFile), {}};
    if (std::find(args.begin(), args.end(), "--json") != args.end() && !r.out.empty()) {
      EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
      try {
        r.json = nlohmann::json::parse(r.out);
      } catch (const nlohmann::json::parse_error& error) {
        ADD_FAILURE() << "not JSON: " << error.what() << "\n" << r.out;
      }
    }
    return r;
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
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(outFile), ReadFile(errFile), {}};
  }

  fs::path root;
  std::string site, out;
};

TEST_F(CliTest, ScanPrintsTheAnalysisAsJson) {
  const Result r = Run({"scan", site + "/index.htm", "--json", "--text"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Загрузка страницы завершилась\n");
  const std::string s = site;
  // The whole line, so that every key keeps its place and its form.
  const auto file = [&s](const std::string& name, const std::string& info, const char* facts) {
    return "{\"path\": \"" + s + name + "\", \"info\": \"" + info + "\", " + facts +
           ", \"destination\": null, \"reason\": null}";
  };
  EXPECT_EQ(r.out,
            "{\"page\": \"" + s + "/index.htm\", \"pageDir\": \"" + s +
                "/\", \"charset\": -1, \"files\": [" +
                file("/a.gif", "0.005   -> [1]",
                     "\"exists\": true, \"bytes\": 5, \"line\": 1, \"handled\": false") +
                ", " +
                file("/Pics/B.gif", "0.008   -> [1]",
                     "\"exists\": true, \"bytes\": 8, \"line\": 1, \"handled\": false") +
                ", " +
                file("/next.html", "0.017   -> [2]",
                     "\"exists\": true, \"bytes\": 17, \"line\": 2, \"handled\": false") +
                ", " +
                file("/gone.gif", "? 0.000   -> [3]",
                     "\"exists\": false, \"bytes\": null, \"line\": 3, \"handled\": false") +
                "], " + "\"links\": [\"NEXT.HTML -> строка=2\"], " +
                "\"pageLinks\": [\"NEXT.HTML -> строка=2\"], " +
                "\"linkItems\": [{\"url\": \"NEXT.HTML\", \"line\": 2}], \"lineCount\": 5, " +
                "\"text\": [\"<html><body>\", \"<img src=\\\"a.gif\\\"><img " +
                "src=\\\"Pics\\\\B.gif\\\">\", \"<a href=\\\"next.html\\\">next</a>\", " +
                "\"<img src=\\\"gone.gif\\\">\", \"</body></html>\"]}\n");
}

// What a script reads of each file, before and after the actions; the sizes are those measured
// before a move took the sources away.
TEST_F(CliTest, JsonTellsEachFileAndLink) {
  std::ofstream(site + "/big.gif", std::ios::binary) << std::string(123456, 'x');
  std::ofstream(site + "/json.htm", std::ios::binary)
      << "<html>\r\n<img src=\"a.gif\"> <img src=\"Pics\\B.gif\">\r\n"
         "<a href=\"next.html\">next</a> <a href=\"#top\">top</a>\r\n\r\n"
         "<img src=\"big.gif\"><img src=\"gone.gif\">\r\n<a href=\"mailto:me@here\">me</a>\r\n";
  struct Entry {
    std::string name;
    bool exists;
    nlohmann::json bytes;
    int line;
    bool shared;  // index.htm beside the page names it too, so a move keeps it
  };
  const std::vector<Entry> expected = {
      {"/a.gif", true, 5, 1, true},
      {"/Pics/B.gif", true, 8, 1, true},
      {"/next.html", true, 17, 2, true},
      {"/big.gif", true, 123456, 4, false},
      {"/gone.gif", false, nullptr, 4, false},
  };
  const std::vector<std::vector<std::string>> runs = {
      {"scan", site + "/json.htm", "--json"},
      {"copy", site + "/json.htm", out, "--json", "--files-only"},
      {"move", site + "/json.htm", out, "--json", "--files-only", "--yes"},
  };
  for (const auto& args : runs) {
    const bool acts = args[0] != "scan";
    const Result r = Run(args);
    EXPECT_EQ(r.status, acts ? 1 : 0) << args[0] << r.err;
    const auto& files = r.json.at("files");
    ASSERT_EQ(files.size(), expected.size()) << args[0];
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Entry& e = expected[i];
      const bool kept = args[0] == "move" && e.shared;
      const bool handled = acts && e.exists && !kept;
      EXPECT_EQ(files[i].at("path"), (handled ? "*" : "") + site + e.name) << args[0];
      EXPECT_EQ(files[i].at("exists"), e.exists) << args[0] << e.name;
      EXPECT_EQ(files[i].at("bytes"), e.bytes) << args[0] << e.name;
      EXPECT_EQ(files[i].at("line"), e.line) << args[0] << e.name;
      EXPECT_EQ(files[i].at("handled"), handled) << args[0] << e.name;
      const std::string name = e.name.substr(e.name.rfind('/'));
      std::string lowered = name;
      std::transform(lowered.begin(), lowered.end(), lowered.begin(), ::tolower);
      EXPECT_EQ(files[i].at("destination"),
                handled ? nlohmann::json(out + lowered) : nlohmann::json(nullptr))
          << args[0] << e.name;
      const nlohmann::json reason = !acts || handled ? nlohmann::json(nullptr)
                                    : kept           ? nlohmann::json("shared")
                                                     : nlohmann::json("missing");
      EXPECT_EQ(files[i].at("reason"), reason) << args[0] << e.name;
    }
    // Every entry of links has its item: the url and the line it shows.
    EXPECT_EQ(r.json.at("links"),
              nlohmann::json({"NEXT.HTML -> строка=2", "MAILTO:ME@HERE -> строка=5"}));
    EXPECT_EQ(r.json.at("pageLinks"), nlohmann::json({"NEXT.HTML -> строка=2"}));
    EXPECT_EQ(r.json.at("linkItems"), nlohmann::json::parse(R"([{"url": "NEXT.HTML", "line": 2},
                                                   {"url": "MAILTO:ME@HERE", "line": 5}])"));
  }
  EXPECT_FALSE(fs::exists(site + "/big.gif"));  // moved
}

// Every byte a page may hold comes back through the JSON as the character it stands for.
TEST_F(CliTest, JsonCarriesEveryByteOfThePageText) {
  std::string line;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') {
      line += static_cast<char>(byte);
    }
  }
  std::ofstream(site + "/bytes.htm", std::ios::binary) << line << "\r\n\"\\\\\"\r\n";
  const Result r = Run({"scan", site + "/bytes.htm", "--json", "--text"});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto& text = r.json.at("text");
  ASSERT_EQ(text.size(), 2u);
  // The code page's own table decodes the bytes; the escaping must keep every one.
  EXPECT_EQ(text[0], tarvolin::Cp1251ToUtf8(line));
  EXPECT_NE(text[0].get<std::string>().find(
                "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя"),
            std::string::npos);
  EXPECT_EQ(text[1], "\"\\\\\"");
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
      {"copy", site + "/index.htm", out, "--trash"},
      {"move", site + "/index.htm", out, "--trash", "--yes"},
      {"copy", site + "/index.htm", out, "--outside"},
      {"scan", site + "/index.htm", "--shared"},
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
  for (const char* word : {"scan", "copy", "move", "delete", "--json", "--yes", "--keep-case",
                           "--version", "--outside", "--shared", "--trash", "--quiet"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
  // Beside a build's CLI a tarvolin would keep its settings in its own, writable folder.
  const std::string folder = fs::path(TARVOLIN_CLI).parent_path().string() + "/";
  EXPECT_NE(r.out.find("that is:\n    " + folder + "\n"), std::string::npos) << r.out;
}

// --quiet leaves errors alone and nothing else: the report, the messages and the explanations of
// a run that had nothing to do go.
TEST_F(CliTest, QuietKeepsOnlyTheErrors) {
  std::ofstream(site + "/plain.htm", std::ios::binary) << "no references here";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // what standard error holds, the empty string for nothing
  };
  const std::vector<Case> cases = {
      {{"scan", site + "/index.htm", "--quiet"}, 0, ""},
      {{"copy", site + "/index.htm", out, "--quiet"}, 1, ""},
      {{"move", site + "/index.htm", out, "--quiet", "--yes", "--files-only"}, 1, ""},
      {{"copy", site + "/plain.htm", out, "--quiet", "--files-only"}, 0, ""},
      {{"copy", site + "/index.htm", site, "--quiet"},
       1,
       "the destination is the page's own directory: nothing was done\n"},
      {{"scan", "/proc/self/mem", "--quiet"},
       1,
       "error: Cannot open file /proc/self/mem\n  Reason: input/output error\n"},
      {{"scan", site + "/missing.htm", "--quiet"},
       2,
       "tarvolin-cli: " + site + "/missing.htm: no such file (or not a regular file)\n"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.out, "") << c.args[0] << " " << c.args[1];
  }
  EXPECT_TRUE(fs::exists(out + "/a.gif"));
  // The JSON is asked for and still comes.
  const Result r =
      Run({"delete", site + "/index.htm", "--page-only", "--yes", "--quiet", "--json"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.json.at("page"), "*" + site + "/index.htm");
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

// A page as a browser saves it ("Page.html" with "Page_files/", UTF-8 with a byte-order mark,
// srcset, url() in <style> and style="", %20, ?v=, #x, "../" and a Cyrillic file name).
class SavedPageTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    fs::copy(fs::path(TARVOLIN_FIXTURES) / "saved_site", root / "saved",
             fs::copy_options::recursive);
    saved = (root / "saved").string();
    page = saved + "/site/Page.html";
  }

  // The file list of a text scan: path and info of each entry.
  static std::vector<std::pair<std::string, std::string>> Files(const std::string& scan) {
    std::vector<std::pair<std::string, std::string>> files;
    std::istringstream lines(scan.substr(scan.find("files (")));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
      const auto gap = line.find("    ");
      files.emplace_back(line.substr(2, gap - 2), line.substr(gap + 4));
    }
    return files;
  }

  const std::vector<std::string> kFiles = {"site/Page_files/site.css",
                                           "site/Page_files/bg.png",
                                           "site/Page_files/app.js",
                                           "site/Page_files/tile.png",
                                           "site/Page_files/small.png",
                                           "site/Page_files/big@2x.png",
                                           "site/Page_files/my photo.png",
                                           "site/Page_files/кот.png",
                                           "site/Page_files/logo.svg",
                                           "shared/banner.png",
                                           "site/about.html"};

  // Every file of the page listed once, as existing, in the folder given.
  void ExpectEveryFileIn(const std::string& folder, const std::string& scan) const {
    const auto files = Files(scan);
    ASSERT_EQ(files.size(), kFiles.size()) << scan;
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
      EXPECT_EQ(files[i].first, folder + "/" + kFiles[i]) << scan;
      EXPECT_NE(files[i].second.rfind("? ", 0), 0u) << files[i].first;
    }
  }

  std::string saved, page;
};

TEST_F(SavedPageTest, WebPathsListEveryFileOfTheSavedPage) {
  const Result r = Run({"scan", page, "--web-paths"});
  EXPECT_EQ(r.status, 0) << r.err;
  ExpectEveryFileIn(saved, r.out);
  EXPECT_EQ(r.err, "Загрузка страницы завершилась\nСтраница прочитана как UTF-8\n");
  EXPECT_NE(r.out.find("lines: 18"), std::string::npos) << r.out;

  // Without them the program reads the page as it always did, and says what it misses.
  const Result off = Run({"scan", page});
  EXPECT_EQ(off.status, 0);
  EXPECT_EQ(Files(off.out).size(), 1u) << off.out;
  EXPECT_NE(off.err.find("UTF-8"), std::string::npos) << off.err;
  EXPECT_NE(off.err.find("--web-paths"), std::string::npos) << off.err;
  EXPECT_EQ(std::count(off.err.begin(), off.err.end(), '\n'), 2) << off.err;
}

// The copy, scanned again, finds every file inside the destination, with the same bytes.
TEST_F(SavedPageTest, ACopyWithKeepFoldersFindsItsFiles) {
  const Result r = Run({"copy", page, out, "--web-paths", "--keep-folders"});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  const Result again = Run({"scan", out + "/site/Page.html", "--web-paths"});
  EXPECT_EQ(again.status, 0) << again.err;
  ExpectEveryFileIn(out, again.out);
  for (const auto& file : kFiles) {
    EXPECT_EQ(ReadFile(out + "/" + file), ReadFile(saved + "/" + file)) << file;
  }
  EXPECT_EQ(ReadFile(out + "/site/Page.html"), ReadFile(page));
}

TEST_F(SavedPageTest, AMoveWithKeepFoldersLeavesNoEmptyFolderBehind) {
  std::ofstream(saved + "/notes.txt") << "not the page's";
  // shared/banner.png lies outside the page's folder: --outside takes it along.
  const Result r = Run({"move", page, out, "--web-paths", "--keep-folders", "--outside", "--yes"});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_FALSE(fs::exists(saved + "/site"));  // Page_files and the page's folder: emptied
  EXPECT_FALSE(fs::exists(saved + "/shared"));
  EXPECT_TRUE(fs::exists(saved + "/notes.txt"));
  const Result again = Run({"scan", out + "/site/Page.html", "--web-paths"});
  ExpectEveryFileIn(out, again.out);
}

TEST_F(SavedPageTest, TheNewOptionsBelongToTheirCommands) {
  const std::vector<std::vector<std::string>> refused = {
      {"scan", page, "--keep-folders"},
      {"delete", page, "--keep-folders", "--yes"},
  };
  for (const auto& args : refused) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << args[2];
    EXPECT_TRUE(fs::exists(page));
  }
  const Result help = Run({"--help"});
  EXPECT_NE(help.out.find("--web-paths"), std::string::npos);
  EXPECT_NE(help.out.find("--keep-folders"), std::string::npos);
  const Result deleted = Run({"delete", page, "--page-only", "--web-paths", "--yes"});
  EXPECT_EQ(deleted.status, 0) << deleted.err;
  EXPECT_FALSE(fs::exists(page));
}

// Standard error tells how many entries were handled and why the others were not, in the words
// of the window.
TEST_F(CliTest, EveryEntryNotHandledIsToldWithItsReason) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> args;
    std::string told;  // a line of standard error
  };
  const Case cases[] = {
      {"missing",
       [] {},
       {"copy", site + "/index.htm", out},
       site + "/gone.gif — нет такого файла или папки"},
      {"read-only destination",
       [&] {
         std::ofstream(out + "/a.gif") << "old";
         fs::permissions(out + "/a.gif", fs::perms::owner_read);
       },
       {"copy", site + "/index.htm", out},
       site + "/a.gif — в папке назначения файл только для чтения"},
      // The page names a file of the destination by its absolute path.
      {"the same file",
       [&] {
         std::ofstream(out + "/x.gif") << "x";
         std::string name = out + "/x.gif";
         std::replace(name.begin(), name.end(), '/', '\\');
         std::ofstream(site + "/same.htm") << "<img src=\"" << name << "\">";
       },
       {"copy", site + "/same.htm", out},
       out + "/x.gif — это тот же самый файл"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Готово !\nОбработано: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\n" + c.told + "\n"), std::string::npos) << r.err;
    fs::remove_all(out);
    fs::create_directories(out);
  }
}

// The page names ..\..\thesis.doc, and Pics\photo.jpg behind a folder link to a folder beside its
// own: a delete leaves both and names them, unless --outside takes them along.
TEST_F(CliTest, FilesOutsideThePagesFolderAreLeftUnlessAsked) {
  for (const bool along : {false, true}) {
    SCOPED_TRACE(along);
    fs::remove_all(root / "o");
    fs::copy(fs::path(TARVOLIN_FIXTURES) / "outside_site", root / "o", fs::copy_options::recursive);
    const fs::path home = root / "o" / "home" / "site";
    fs::create_directory_symlink("../elsewhere", home / "pics");
    std::vector<std::string> args = {"delete", (home / "page.htm").string(), "--yes"};
    if (along) {
      args.push_back("--outside");
    }
    const Result r = Run(args);
    EXPECT_EQ(r.status, along ? 0 : 1) << r.err;
    EXPECT_EQ(fs::exists(root / "o" / "thesis.doc"), !along);
    EXPECT_EQ(fs::exists(root / "o" / "home" / "elsewhere" / "photo.jpg"), !along);
    EXPECT_FALSE(fs::exists(home / "logo.gif"));
    const std::string left =
        "left alone, outside the page's folder (--outside takes them along):\n  " + home.string() +
        "/../../thesis.doc\n  " + home.string() + "/Pics/photo.jpg\n";
    EXPECT_EQ(r.err.find(left) != std::string::npos, !along) << r.err;
  }
}

// Three pages share style.css and logo.gif: moving one keeps them for the others, unless
// --shared.
TEST_F(CliTest, FilesOtherPagesUseAreKeptUnlessAsked) {
  for (const bool along : {false, true}) {
    SCOPED_TRACE(along);
    fs::remove_all(root / "s");
    fs::remove_all(out);
    fs::create_directories(out);
    fs::copy(fs::path(TARVOLIN_FIXTURES) / "shared_site", root / "s");
    const std::string s = (root / "s").string();
    std::vector<std::string> args = {"move", s + "/index.htm", out, "--yes"};
    if (along) {
      args.push_back("--shared");
    }
    const Result r = Run(args);
    EXPECT_EQ(r.status, along ? 0 : 1) << r.err;
    EXPECT_TRUE(fs::exists(out + "/index.jpg"));
    EXPECT_EQ(fs::exists(s + "/style.css"), !along);
    EXPECT_EQ(fs::exists(s + "/logo.gif"), !along);
    for (const char* file : {"style.css", "logo.gif"}) {
      const std::string kept = "\n  " + s + "/" + file + "  used by a.htm b.HTML\n";
      EXPECT_EQ(r.err.find(kept) != std::string::npos, !along) << r.err;
    }
    EXPECT_EQ(r.err.find("kept, other pages use them (--shared takes them along):\n") !=
                  std::string::npos,
              !along)
        << r.err;
    if (!along) {
      const Result scan = Run({"scan", s + "/a.htm"});
      EXPECT_EQ(scan.out.find("? "), std::string::npos) << scan.out;
    }
  }
}

TEST_F(CliTest, DeleteWithTrashPutsTheFilesIntoTheTrash) {
  const fs::path home = root / "home";
  fs::create_directories(home);
  const std::string env =
      "HOME=" + Quoted(home.string()) + " XDG_DATA_HOME=" + Quoted((home / "data").string());
  const std::string page = ReadFile(site + "/index.htm");
  const Result r = Run({"delete", site + "/index.htm", "--trash", "--yes"}, env);
  EXPECT_EQ(r.status, 1) << r.err;  // gone.gif
  EXPECT_FALSE(fs::exists(site + "/index.htm"));
  EXPECT_EQ(ReadFile(home / "data/Trash/files/index.htm"), page);
  EXPECT_EQ(ReadFile(home / "data/Trash/files/b.gif"), "GIF89abc");
  EXPECT_TRUE(fs::exists(home / "data/Trash/info/index.htm.trashinfo"));
  EXPECT_TRUE(fs::exists(home / "data/Trash/info/next.html.trashinfo"));
}

// On a terminal the file work shows a progress line on standard error; --quiet silences it.
TEST_F(CliTest, ProgressOnATerminalUnlessQuiet) {
  const std::string copy = Quoted(TARVOLIN_CLI) + " copy " + Quoted(site + "/index.htm") + " " +
                           Quoted(out) + " --files-only";
  const auto onTerminal = [&](const std::string& extra) {
    const std::string log = (root / "typescript").string();
    const std::string command =
        "script -qec " + Quoted(copy + extra) + " " + Quoted(log) + " </dev/null >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()) != -1, true);
    return ReadFile(log);
  };
  const std::string shown = onTerminal("");
  EXPECT_NE(shown.find("\rcopying: 0 of 4 files, 0.0 of 0.0 MB\x1b[K"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\rcopying: 4 of 4 files, 0.0 of 0.0 MB\x1b[K\r\n"), std::string::npos)
      << shown;
  EXPECT_EQ(onTerminal(" --quiet").find("copying"), std::string::npos);
}

}  // namespace
