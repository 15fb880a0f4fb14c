// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built tarvolin-cli on copies of a fixture site. The same cases run on every host, with
// the paths in the host's form; a case that can hold on some hosts only says why it is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "platform/code_page.h"
#include "tarvolin_version.h"
#include "tests/cli/cli_host.h"

namespace {

namespace fs = std::filesystem;

struct Result : tarvolin::clitest::Result {
  nlohmann::json json;                  // the output of a run with --json of one page, read back
  std::vector<nlohmann::json> objects;  // each line of a run with --json, read back
};

fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void WriteFile(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// base and a relative path written with '/', joined in the host's form.
std::string In(const std::string& base, std::string rel) {
  std::replace(rel.begin(), rel.end(), '/', static_cast<char>(fs::path::preferred_separator));
  return base + static_cast<char>(fs::path::preferred_separator) + rel;
}

// A path as a JSON string's contents.
std::string Json(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  }
  return escaped;
}

// Whether the host tells names apart by letter case alone.
bool HostTellsCaseApart(const fs::path& dir) {
  WriteFile(dir / "case-probe", "");
  const bool apart = !fs::exists(dir / "CASE-PROBE");
  fs::remove(dir / "case-probe");
  return apart;
}

void MakeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("tarvolin-cli-" + std::to_string(tarvolin::clitest::ProcessId()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Reset();
    site = Utf8(root / "site");
    out = Utf8(root / "out");
  }
  void TearDown() override { RemoveAll(root); }

  // A fresh copy of the fixture site and an empty out folder.
  void Reset() {
    RemoveAll(root);
    fs::create_directories(root / "out");
    fs::copy(fs::path(TARVOLIN_FIXTURES) / "cli_site", root / "site", fs::copy_options::recursive);
  }

  // Read-only files go too.
  static void RemoveAll(const fs::path& dir) {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    fs::remove_all(dir, ignored);
  }

  // Whatever a run with --json prints must be lines of valid JSON, one line for one page. env is
  // added to the program's environment, which otherwise asks for English texts; input, when
  // given, is the program's standard input.
  Result Run(const std::vector<std::string>& args, tarvolin::clitest::Environment env = {},
             const std::optional<std::string>& input = std::nullopt) const {
    if (std::none_of(env.begin(), env.end(), [](const auto& e) { return e.first == "LC_ALL"; })) {
      env.emplace_back("LC_ALL", "C");
    }
    const fs::path inputFile = input ? root / "stdin" : fs::path();
    if (input) {
      WriteFile(inputFile, *input);
    }
    Result r{tarvolin::clitest::RunProgram(TARVOLIN_CLI, args, root, env, inputFile), {}, {}};
    if (std::find(args.begin(), args.end(), "--json") != args.end() && !r.out.empty()) {
      EXPECT_EQ(r.out.back(), '\n') << r.out;
      std::istringstream lines(r.out);
      for (std::string line; std::getline(lines, line);) {
        try {
          r.objects.push_back(nlohmann::json::parse(line));
        } catch (const nlohmann::json::parse_error& error) {
          ADD_FAILURE() << "not JSON: " << error.what() << "\n" << line;
        }
      }
      if (r.objects.size() == 1) {
        r.json = r.objects.front();
      }
    }
    return r;
  }

  // The names in a folder of root as the folder spells them, sorted.
  std::vector<std::string> Names(const std::string& rel) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root / PathOf(rel))) {
      names.push_back(Utf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root;
  std::string site, out;
};

TEST_F(CliTest, ScanPrintsTheAnalysisAsJson) {
  const Result r = Run({"scan", In(site, "index.htm"), "--json", "--text"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Загрузка страницы завершилась\n");
  const auto at = [&](const char* rel) { return Json(In(site, rel)); };
  // The whole line, so that every key keeps its place and its form.
  const auto file = [&at](const char* name, const std::string& info, const char* facts) {
    return "{\"path\": \"" + at(name) + "\", \"entry\": \"" + at(name) + "\", \"info\": \"" + info +
           "\", " + facts + ", \"destination\": null, \"reason\": null}";
  };
  EXPECT_EQ(r.out,
            "{\"format\": 2, \"page\": \"" + at("index.htm") +
                "\", \"pageHandled\": false, \"pageDir\": \"" + at("") +
                "\", \"charset\": -1, \"files\": [" +
                file("a.gif", "0.005   -> [1]",
                     "\"exists\": true, \"bytes\": 5, \"line\": 1, \"handled\": false") +
                ", " +
                file("Pics/B.gif", "0.008   -> [1]",
                     "\"exists\": true, \"bytes\": 8, \"line\": 1, \"handled\": false") +
                ", " +
                file("next.html", "0.017   -> [2]",
                     "\"exists\": true, \"bytes\": 17, \"line\": 2, \"handled\": false") +
                ", " +
                file("gone.gif", "? 0.000   -> [3]",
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
  std::ofstream(In(site, "big.gif"), std::ios::binary) << std::string(123456, 'x');
  std::ofstream(In(site, "json.htm"), std::ios::binary)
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
      {"a.gif", true, 5, 1, true},
      {"Pics/B.gif", true, 8, 1, true},
      {"next.html", true, 17, 2, true},
      {"big.gif", true, 123456, 4, false},
      {"gone.gif", false, nullptr, 4, false},
  };
  const std::vector<std::vector<std::string>> runs = {
      {"scan", In(site, "json.htm"), "--json"},
      {"copy", In(site, "json.htm"), out, "--json", "--files-only"},
      // next.html is a page of its own: --linked-pages leaves it to the check of shared files.
      {"move", In(site, "json.htm"), out, "--json", "--files-only", "--linked-pages", "--yes"},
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
      EXPECT_EQ(files[i].at("path"), In(site, e.name)) << args[0];
      EXPECT_EQ(files[i].at("entry"), (handled ? "*" : "") + In(site, e.name)) << args[0];
      EXPECT_EQ(files[i].at("exists"), e.exists) << args[0] << e.name;
      EXPECT_EQ(files[i].at("bytes"), e.bytes) << args[0] << e.name;
      EXPECT_EQ(files[i].at("line"), e.line) << args[0] << e.name;
      EXPECT_EQ(files[i].at("handled"), handled) << args[0] << e.name;
      std::string lowered = e.name.substr(e.name.rfind('/') + 1);
      std::transform(lowered.begin(), lowered.end(), lowered.begin(), ::tolower);
      EXPECT_EQ(files[i].at("destination"),
                handled ? nlohmann::json(In(out, lowered)) : nlohmann::json(nullptr))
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
  EXPECT_FALSE(fs::exists(root / "site/big.gif"));  // moved
}

// Every byte a page may hold comes back through the JSON as the character it stands for.
TEST_F(CliTest, JsonCarriesEveryByteOfThePageText) {
  std::string line;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') {
      line += static_cast<char>(byte);
    }
  }
  std::ofstream(In(site, "bytes.htm"), std::ios::binary) << line << "\r\n\"\\\\\"\r\n";
  const Result r = Run({"scan", In(site, "bytes.htm"), "--json", "--text"});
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
  const Result r = Run({"scan", In(site, "index.htm"), "--ext", In(site, "exts.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("files (4):\n  " + In(site, "a.gif") + "    0.005   -> [1]\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("charset: -1 (none)"), std::string::npos) << r.out;
}

TEST_F(CliTest, BadArgumentsAndPagesExitWithTwo) {
  const std::string foreign = Utf8(root) + "/caf\xE9.htm";  // Latin-1: not UTF-8
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate", In(site, "index.htm")},
      {"scan"},
      {"scan", In(site, "index.htm"), "--bogus"},
      {"scan", In(site, "missing.htm")},
      {"scan", site},
      {"scan", foreign},
      {"scan", In(site, "index.htm"), "--ext", In(site, "missing.txt")},
      {"copy", In(site, "index.htm")},
      {"copy", In(site, "index.htm"), In(site, "a.gif")},
      {"copy", In(site, "index.htm"), out, "--files-only", "--page-only"},
      {"move", In(site, "index.htm"), out},
      {"delete", In(site, "index.htm")},
      {"copy", In(site, "index.htm"), out, "--trash"},
      {"move", In(site, "index.htm"), out, "--trash", "--yes"},
      {"copy", In(site, "index.htm"), out, "--outside"},
      {"scan", In(site, "index.htm"), "--shared"},
      {"copy", In(site, "index.htm"), out, "--linked-pages"},
      {"scan", In(site, "index.htm"), "--linked-pages"},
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
  EXPECT_TRUE(fs::exists(PathOf(In(site, "a.gif"))));
}

TEST_F(CliTest, AFifoIsNoPage) {
  if (!tarvolin::clitest::MakeFifo(root / "fifo.htm")) {
    GTEST_SKIP() << "this host has no FIFOs";
  }
  const Result r = Run({"scan", Utf8(root / "fifo.htm")});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
}

// A program path with a colon names no file on a host where a colon can be part of a name.
TEST_F(CliTest, AColonInANameNamesNoPage) {
  std::error_code error;
  WriteFile(root / "a:b.htm", "<img src=\"a.gif\">");
  if (!fs::is_regular_file(root / "a:b.htm", error) || fs::exists(root / "a", error)) {
    GTEST_SKIP() << "this host allows no colon in a name";
  }
  const Result r = Run({"scan", Utf8(root / "a:b.htm")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no such file"), std::string::npos) << r.err;
}

TEST_F(CliTest, HelpExplainsEveryCommand) {
  const Result r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* word :
       {"scan", "copy", "move", "delete", "--json", "--yes", "--keep-case", "--version",
        "--outside", "--shared", "--linked-pages", "--trash", "--quiet"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
  // Beside a build's CLI a tarvolin would keep its settings in its own, writable folder.
  const std::string folder = Utf8(fs::path(TARVOLIN_CLI).parent_path().make_preferred()) +
                             static_cast<char>(fs::path::preferred_separator);
  EXPECT_NE(r.out.find("that is:\n    " + folder + "\n"), std::string::npos) << r.out;
}

// --quiet leaves errors alone and nothing else: the report, the messages and the explanations of
// a run that had nothing to do go.
TEST_F(CliTest, QuietKeepsOnlyTheErrors) {
  std::ofstream(In(site, "plain.htm"), std::ios::binary) << "no references here";
  const tarvolin::clitest::UnreadableFile unreadable(root);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // what standard error holds, the empty string for nothing
  };
  const std::vector<Case> cases = {
      {{"scan", In(site, "index.htm"), "--quiet"}, 0, ""},
      {{"copy", In(site, "index.htm"), out, "--quiet"}, 1, ""},
      {{"move", In(site, "index.htm"), out, "--quiet", "--yes", "--files-only"}, 1, ""},
      {{"copy", In(site, "plain.htm"), out, "--quiet", "--files-only"}, 0, ""},
      {{"copy", In(site, "index.htm"), site, "--quiet"},
       1,
       "the destination is the page's own directory: nothing was done\n"},
      {{"scan", Utf8(unreadable.path()), "--quiet"},
       1,
       "error: Cannot open file " + Utf8(unreadable.path()) + "\n  Reason: " + unreadable.reason() +
           "\n"},
      {{"scan", In(site, "missing.htm"), "--quiet"},
       2,
       "tarvolin-cli: " + In(site, "missing.htm") + ": no such file (or not a regular file)\n"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.out, "") << c.args[0] << " " << c.args[1];
  }
  EXPECT_TRUE(fs::exists(root / "out/a.gif"));
  // The JSON is asked for and still comes.
  const Result r =
      Run({"delete", In(site, "index.htm"), "--page-only", "--yes", "--quiet", "--json"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.json.at("page"), In(site, "index.htm"));
  EXPECT_EQ(r.json.at("pageHandled"), true);
}

// GNU's form: name and version, the copyright, the licence and the warranty.
TEST_F(CliTest, VersionPrintsTheProjectVersionAndItsLicence) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"scan", In(site, "index.htm"), "--version"}}) {
    SCOPED_TRACE(args.front());
    const Result r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("tarvolin-cli ") + tarvolin::kVersion +
                         "\n"
                         "Copyright (C) 2026 The Tarvolin developers\n"
                         "License GPL-3.0-or-later: GNU GPL version 3 or later "
                         "<https://gnu.org/licenses/gpl.html>\n"
                         "This is free software: you are free to change and redistribute it.\n"
                         "There is NO WARRANTY, to the extent permitted by law.\n");
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
}

TEST_F(CliTest, CopyMarksWhatItCopiedAndFailsForTheMissingFile) {
  const Result r = Run({"copy", In(site, "index.htm"), out, "--json"});
  EXPECT_EQ(r.status, 1) << r.err;  // gone.gif could not be copied
  EXPECT_EQ(ReadFile(root / "out/a.gif"), "GIF89");
  EXPECT_EQ(ReadFile(root / "out/b.gif"), "GIF89abc");
  EXPECT_EQ(ReadFile(root / "out/index.htm"), ReadFile(root / "site/index.htm"));
  EXPECT_NE(r.out.find("\"page\": \"" + Json(In(site, "index.htm")) + "\", \"pageHandled\": true"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"entry\": \"*" + Json(In(site, "Pics/B.gif")) + "\""), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("{\"path\": \"" + Json(In(site, "gone.gif")) + "\""), std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("Готово !"), std::string::npos);
}

TEST_F(CliTest, CopyEverythingExitsZeroAndKeepsCaseOnRequest) {
  fs::remove(root / "site/index.htm");
  WriteFile(root / "site/Page.HTM", "<img src=\"a.gif\"><img src=\"pics\\b.gif\">");
  const Result r = Run({"copy", In(site, "Page.HTM"), out, "--keep-case"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Names("out"), (std::vector<std::string>{"Page.HTM", "a.gif", "b.gif"}));
}

// The rules of the actions, on the file system of the host: each case writes a page into the
// site, prepares what the rule is about, copies or moves the page's files, and looks at what
// the program marked and left. The site's index.htm names the same files, so a move takes them
// along with --shared.
TEST_F(CliTest, ActionRulesHoldOnTheHostsFileSystem) {
  struct Case {
    const char* rule;
    std::string page;
    std::function<void(const fs::path& root)> prepare;
    std::vector<std::string> args;  // after PAGE; "INTO" stands for the folder given
    std::string into;               // relative to root
    int status;
    std::vector<std::string> marked, unmarked;               // relative to the site
    std::vector<std::pair<std::string, std::string>> files;  // relative to root, and contents
    std::vector<std::string> outNames;                       // the names in out, if checked
  };
  const auto none = [](const fs::path&) {};
  const Case cases[] = {
      {"letter case: a name spelled in another case is found and copied in lower case",
       "<img src=\"Pics\\B.gif\"><img src=\"A.GIF\">",
       none,
       {"copy", "INTO", "--files-only"},
       "out",
       0,
       {"Pics/B.gif", "A.GIF"},
       {},
       {{"out/b.gif", "GIF89abc"}, {"out/a.gif", "GIF89"}},
       {"a.gif", "b.gif"}},
      {"letter case: kept on request",
       "<img src=\"Pics\\B.gif\">",
       none,
       {"copy", "INTO", "--files-only", "--keep-case"},
       "out",
       0,
       {"Pics/B.gif"},
       {},
       {{"out/B.gif", "GIF89abc"}},
       {"B.gif"}},
      {"read-only: a read-only file in the folder is not replaced",
       "<img src=\"a.gif\"><img src=\"next.html\">",
       [](const fs::path& r) {
         WriteFile(r / "out/a.gif", "kept");
         MakeReadOnly(r / "out/a.gif");
       },
       {"copy", "INTO", "--files-only"},
       "out",
       1,
       {"next.html"},
       {"a.gif"},
       {{"out/a.gif", "kept"}, {"out/next.html", ReadFile(root / "site/next.html")}},
       {"a.gif", "next.html"}},
      {"read-only: a move copies a read-only source and keeps it",
       "<img src=\"a.gif\"><img src=\"next.html\">",
       [](const fs::path& r) { MakeReadOnly(r / "site/a.gif"); },
       {"move", "INTO", "--files-only", "--shared", "--linked-pages", "--yes"},
       "out",
       1,
       {"next.html"},
       {"a.gif"},
       {{"out/a.gif", "GIF89"}, {"site/a.gif", "GIF89"}},
       {"a.gif", "next.html"}},
      {"same file: the folder holds a source under another spelling",
       "<img src=\"a.gif\"><img src=\"Pics\\B.gif\">",
       none,
       {"move", "INTO", "--files-only", "--shared", "--yes"},
       "SITE/PICS",
       1,
       {"a.gif"},
       {"Pics/B.gif"},
       {{"site/pics/b.gif", "GIF89abc"}, {"site/pics/a.gif", "GIF89"}},
       {}},
      {"a directory where a file would go is left alone",
       "<img src=\"a.gif\"><img src=\"next.html\">",
       [](const fs::path& r) { fs::create_directory(r / "out/a.gif"); },
       {"copy", "INTO", "--files-only"},
       "out",
       1,
       {"next.html"},
       {"a.gif"},
       {{"out/next.html", ReadFile(root / "site/next.html")}},
       {"a.gif", "next.html"}},
      {"a file this run wrote is not replaced by another of the same name",
       "<img src=\"a.gif\"><img src=\"pics\\a.gif\">",
       [](const fs::path& r) { WriteFile(r / "site/pics/a.gif", "the other a"); },
       {"move", "INTO", "--files-only", "--shared", "--yes"},
       "out",
       1,
       {"a.gif"},
       {"pics/a.gif"},
       {{"out/a.gif", "GIF89"}, {"site/pics/a.gif", "the other a"}},
       {"a.gif"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    Reset();
    WriteFile(root / "site/rules.htm", c.page);
    c.prepare(root);
    std::vector<std::string> args = {c.args[0], In(site, "rules.htm")};
    for (std::size_t i = 1; i < c.args.size(); ++i) {
      args.push_back(c.args[i] == "INTO" ? In(Utf8(root), c.into) : c.args[i]);
    }
    args.push_back("--json");
    const Result r = Run(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const auto& rel : c.marked) {
      EXPECT_NE(r.out.find("\"entry\": \"*" + Json(In(site, rel)) + "\""), std::string::npos)
          << rel << "\n"
          << r.out;
    }
    for (const auto& rel : c.unmarked) {
      EXPECT_NE(r.out.find("\"path\": \"" + Json(In(site, rel)) + "\""), std::string::npos)
          << rel << "\n"
          << r.out;
    }
    for (const auto& [rel, contents] : c.files) {
      EXPECT_EQ(ReadFile(root / PathOf(rel)), contents) << rel;
    }
    if (!c.outNames.empty()) {
      EXPECT_EQ(Names("out"), c.outNames);
    }
  }
}

// Where letter case tells folders apart, the files go into the folder chosen, not into a sibling
// spelled as the re-cased destination.
TEST_F(CliTest, FilesLandInTheChosenFolderWhateverItsCase) {
  if (!HostTellsCaseApart(root)) {
    GTEST_SKIP() << "this host's names ignore letter case: no folders differ by case alone";
  }
  for (const char* keep : {"--keep-case", "--json"}) {
    fs::remove_all(root / "w");
    for (const char* sibling : {"w/Chosen", "w/chosen", "w/CHOSEN"}) {
      fs::create_directories(root / sibling);
      WriteFile(root / sibling / "a.gif", "sibling's own");
    }
    const Result r = Run({"copy", In(site, "index.htm"), Utf8(root / "w/Chosen"), keep});
    EXPECT_EQ(r.status, 1) << r.err;  // gone.gif
    EXPECT_EQ(ReadFile(root / "w/Chosen/a.gif"), "GIF89") << keep;
    EXPECT_EQ(ReadFile(root / "w/chosen/a.gif"), "sibling's own") << keep;
    EXPECT_EQ(ReadFile(root / "w/CHOSEN/a.gif"), "sibling's own") << keep;
    EXPECT_TRUE(fs::exists(root / "w/Chosen/index.htm")) << keep;
  }
}

TEST_F(CliTest, TheOwnDirectoryIsRefusedWithAReason) {
  for (const std::string& into : {site, site + static_cast<char>(fs::path::preferred_separator),
                                  In(site, "./pics/.."), In(Utf8(root), "SITE")}) {
    const Result r = Run({"copy", In(site, "index.htm"), into});
    EXPECT_EQ(r.status, 1) << into;
    EXPECT_NE(r.err.find("own directory"), std::string::npos) << into << r.err;
    EXPECT_EQ(r.out.find("*"), std::string::npos) << into;
  }
}

// A page that is there but cannot be reached or read is not called missing: the CLI says that it
// cannot be read, and why, and exits with 1.
TEST_F(CliTest, APageThatCannotBeReadSaysWhy) {
  if (!tarvolin::clitest::CanRunUnprivileged()) {
    GTEST_SKIP() << "this host has no permission bits and symbolic links to test so";
  }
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
    const Result r{
        tarvolin::clitest::RunProgramUnprivileged(TARVOLIN_CLI, {"scan", c.page}, root), {}, {}};
    EXPECT_EQ(r.status, c.status) << c.page << r.err;
    EXPECT_EQ(r.err, c.err) << c.page;
    EXPECT_TRUE(r.out.empty()) << c.page;
  }
  fs::permissions(root / "locked", fs::perms::owner_all | fs::perms::group_all);
}

// The check of files other pages use fails closed: another page that cannot be read, or a folder
// that cannot be listed, keeps the page's files, and the exit status tells that not all was done.
TEST_F(CliTest, WhatTheSharedCheckCannotReadKeepsTheFiles) {
  if (!tarvolin::clitest::CanRunUnprivileged()) {
    GTEST_SKIP() << "this host has no permission bits to test so";
  }
  const fs::path folder = root / "r";
  const fs::perms open = fs::perms::all;
  const fs::perms unlistable = fs::perms::owner_all | fs::perms::others_write |
                               fs::perms::others_exec | fs::perms::group_write |
                               fs::perms::group_exec;
  struct Case {
    const char* what;
    fs::perms folderPerms;
    fs::perms otherPerms;
    std::string unread;
  };
  const Case cases[] = {
      {"another page", open, fs::perms::none, (folder / "other.htm").string()},
      {"the folder", unlistable, fs::perms::owner_read | fs::perms::others_read,
       folder.string() + "/"},
  };
  for (const Case& c : cases) {
    fs::create_directory(folder);
    std::ofstream(folder / "index.htm") << "<img src=\"a.gif\">\n";
    std::ofstream(folder / "other.htm") << "<img src=\"a.gif\">\n";
    std::ofstream(folder / "a.gif") << "GIF";
    fs::permissions(folder / "other.htm", c.otherPerms);
    fs::permissions(folder, c.folderPerms);
    const Result r{
        tarvolin::clitest::RunProgramUnprivileged(
            TARVOLIN_CLI, {"delete", (folder / "index.htm").string(), "--yes", "--json"}, root),
        {},
        {}};
    fs::permissions(folder, open);
    EXPECT_EQ(r.status, 1) << c.what << r.err;
    EXPECT_TRUE(fs::exists(folder / "a.gif")) << c.what;
    EXPECT_FALSE(fs::exists(folder / "index.htm")) << c.what;
    EXPECT_NE(r.err.find("kept, not checked: could not read " + c.unread), std::string::npos)
        << c.what << r.err;
    EXPECT_NE(r.out.find("\"reason\": \"unchecked\""), std::string::npos) << c.what << r.out;
    fs::permissions(folder / "other.htm", open);
    fs::remove_all(folder);
  }
}

// A line break or another control character in a name or a line cannot split the plain output:
// every line is one of the report's own, and the characters are shown escaped.
TEST_F(CliTest, ControlCharactersAreShownEscaped) {
  const fs::path odd = root / "line\nbreak\x1b[2J";
  std::error_code error;
  if (!fs::create_directory(odd, error) || error) {
    GTEST_SKIP() << "this host allows no control characters in a name";
  }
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
  if (!HostTellsCaseApart(root)) {
    GTEST_SKIP() << "this host's names ignore letter case: \"Site\" is the page's folder";
  }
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
  const tarvolin::clitest::UnreadableFile page(root);
  const Result r = Run({"scan", Utf8(page.path())});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "error: Cannot open file " + Utf8(page.path()) + "\n  Reason: " + page.reason() + "\n");
}

// Several pages in one scan: each has the report its own scan gives, in their order, and the exit
// status is the worst of theirs; a page that cannot be analysed is told and the next follows.
TEST_F(CliTest, SeveralPagesAreScannedInTurn) {
  const std::string index = In(site, "index.htm"), next = In(site, "next.html"),
                    missing = In(site, "missing.htm");
  const Result alone[] = {Run({"scan", index, "--json"}), Run({"scan", next, "--json"})};
  const Result both = Run({"scan", index, next, "--json"});
  EXPECT_EQ(both.status, 0) << both.err;
  ASSERT_EQ(both.objects.size(), 2u) << both.out;
  EXPECT_EQ(both.objects[0], alone[0].json);
  EXPECT_EQ(both.objects[1], alone[1].json);
  EXPECT_EQ(both.objects[0].at("page"), index);
  EXPECT_EQ(both.objects[1].at("page"), next);

  // The plain reports one after the other, an empty line between them.
  EXPECT_EQ(Run({"scan", index, next}).out,
            Run({"scan", index}).out + "\n" + Run({"scan", next}).out);

  const Result withMissing = Run({"scan", missing, index, "--json"});
  EXPECT_EQ(withMissing.status, 2);
  ASSERT_EQ(withMissing.objects.size(), 1u) << withMissing.out;
  EXPECT_EQ(withMissing.objects[0], alone[0].json);
  EXPECT_EQ(withMissing.err,
            "tarvolin-cli: " + missing + ": no such file (or not a regular file)\n" + alone[0].err);

  const tarvolin::clitest::UnreadableFile unreadable(root);
  const Result withUnreadable = Run({"scan", index, Utf8(unreadable.path()), next, "--json"});
  EXPECT_EQ(withUnreadable.status, 1);
  EXPECT_EQ(withUnreadable.objects.size(), 2u) << withUnreadable.out;
  EXPECT_EQ(Run({"scan", Utf8(unreadable.path()), missing, "--quiet"}).status, 2);
}

// --from reads the pages one a line from a file or, as "-", from standard input, after those the
// command line names; an empty list or one that cannot be read is a usage error.
TEST_F(CliTest, PagesComeFromAListOrStandardInput) {
  const std::string index = In(site, "index.htm"), next = In(site, "next.html");
  const auto pagesOf = [](const Result& r) {
    std::vector<std::string> pages;
    for (const auto& object : r.objects) {
      pages.push_back(object.at("page").get<std::string>());
    }
    return pages;
  };
  const Result piped = Run({"scan", "--from", "-", "--json"}, {}, index + "\r\n\n" + next + "\n");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(pagesOf(piped), (std::vector<std::string>{index, next}));
  const Result shortened = Run({"scan", "--json", "--fr=-", next}, {}, index);
  EXPECT_EQ(pagesOf(shortened), (std::vector<std::string>{next, index}));

  WriteFile(root / "pages.txt", next + "\n" + index + "\n");
  const Result listed = Run({"scan", index, "--from", Utf8(root / "pages.txt"), "--json"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(pagesOf(listed), (std::vector<std::string>{index, next, index}));

  WriteFile(root / "empty.txt", "\n\n");
  for (const std::string& list : {Utf8(root / "empty.txt"), Utf8(root / "absent.txt")}) {
    const Result refused = Run({"scan", "--from", list});
    EXPECT_EQ(refused.status, 2) << list;
    EXPECT_EQ(refused.out, "") << list;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  }
  EXPECT_EQ(Run({"scan", "--from", "-"}).status, 2);  // standard input empty
}

// Into the page's own folder through another letter case or a link: the bytes of every file are
// still in some file afterwards (b.gif may move from pics/ into the folder itself).
class CliOntoTheSources : public CliTest {
 protected:
  std::multiset<std::string> Everything() const {
    std::multiset<std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(root / "site")) {
      if (entry.is_regular_file()) {
        contents.insert(ReadFile(entry.path()));
      }
    }
    return contents;
  }

  void ExpectNothingLost(const std::string& into) {
    const auto before = Everything();
    for (const char* command : {"copy", "move"}) {
      const Result r = Run({command, In(site, "index.htm"), into, "--yes"});
      EXPECT_EQ(r.status, 1) << command << " " << into;
      for (const auto& contents : before) {
        EXPECT_NE(Everything().count(contents), 0u)
            << command << " " << into << " lost " << contents;
      }
    }
    EXPECT_EQ(ReadFile(root / "site/index.htm"),
              ReadFile(fs::path(TARVOLIN_FIXTURES) / "cli_site/index.htm"));
  }
};

TEST_F(CliOntoTheSources, ThroughAnotherLetterCaseLoseNothing) {
  ExpectNothingLost(In(Utf8(root), "SITE"));
}

TEST_F(CliOntoTheSources, ThroughALinkLoseNothing) {
  std::error_code error;
  fs::create_directory_symlink(root / "site", root / "link", error);
  if (error || !fs::is_directory(root / "link")) {
    GTEST_SKIP() << "symbolic links cannot be made here";
  }
  ExpectNothingLost(Utf8(root / "link"));
}

TEST_F(CliTest, MoveAndDeleteWithYes) {
  Result r = Run({"move", In(site, "index.htm"), out, "--files-only", "--linked-pages", "--yes"});
  EXPECT_EQ(r.status, 1) << r.err;  // gone.gif
  EXPECT_FALSE(fs::exists(root / "site/a.gif"));
  EXPECT_FALSE(fs::exists(root / "site/pics/b.gif"));
  EXPECT_EQ(ReadFile(root / "out/b.gif"), "GIF89abc");
  EXPECT_TRUE(fs::exists(root / "out/next.html"));
  EXPECT_TRUE(fs::exists(root / "site/index.htm"));

  r = Run({"delete", In(site, "index.htm"), "--page-only", "--yes"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(root / "site/index.htm"));
  EXPECT_TRUE(fs::exists(root / "site/exts.txt"));
}

TEST_F(CliTest, EmptyFileListIsExplained) {
  WriteFile(root / "site/plain.htm", "no references here");
  const Result r = Run({"copy", In(site, "plain.htm"), out, "--files-only"});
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
    saved = Utf8(root / "saved");
    page = In(saved, "site/Page.html");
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
      EXPECT_EQ(files[i].first, In(folder, kFiles[i])) << scan;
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
  const Result again = Run({"scan", In(out, "site/Page.html"), "--web-paths"});
  EXPECT_EQ(again.status, 0) << again.err;
  ExpectEveryFileIn(out, again.out);
  for (const auto& file : kFiles) {
    EXPECT_EQ(ReadFile(PathOf(In(out, file))), ReadFile(PathOf(In(saved, file)))) << file;
  }
  EXPECT_EQ(ReadFile(root / "out/site/Page.html"), ReadFile(PathOf(page)));
}

TEST_F(SavedPageTest, AMoveWithKeepFoldersLeavesNoEmptyFolderBehind) {
  std::ofstream(root / "saved/notes.txt") << "not the page's";
  // shared/banner.png lies outside the page's folder: --outside takes it along; about.html is a
  // page of its own: --linked-pages takes it along.
  const Result r = Run(
      {"move", page, out, "--web-paths", "--keep-folders", "--outside", "--linked-pages", "--yes"});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_FALSE(fs::exists(root / "saved/site"));  // Page_files and the page's folder: emptied
  EXPECT_FALSE(fs::exists(root / "saved/shared"));
  EXPECT_TRUE(fs::exists(root / "saved/notes.txt"));
  const Result again = Run({"scan", In(out, "site/Page.html"), "--web-paths"});
  ExpectEveryFileIn(out, again.out);
}

// Flat, the copy finds its files only with --rewrite: the copied page and its style sheet then
// name the copies beside them, and standard error and the JSON tell how many names changed.
TEST_F(SavedPageTest, AFlatCopyWithRewriteFindsItsFiles) {
  const std::string original = ReadFile(PathOf(page));
  const Result off = Run({"copy", page, out, "--web-paths", "--keep-case"});
  EXPECT_EQ(off.status, 0) << off.err;
  EXPECT_NE(off.err.find("Копия страницы не найдёт скопированных с ней файлов: "),
            std::string::npos)
      << off.err;
  EXPECT_EQ(ReadFile(root / "out/Page.html"), original);

  const Result r = Run({"copy", page, out, "--web-paths", "--keep-case", "--rewrite", "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Ссылок переписано в копиях: "), std::string::npos) << r.err;
  EXPECT_GT(r.json.value("rewritten", 0), 0) << r.out;
  for (const auto& entry : r.json["files"]) {
    EXPECT_TRUE(entry["rewritten"].is_number()) << entry;
  }
  EXPECT_EQ(ReadFile(PathOf(page)), original);
  const Result again = Run({"scan", In(out, "Page.html"), "--web-paths"});
  const auto files = Files(again.out);
  ASSERT_EQ(files.size(), kFiles.size()) << again.out;
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    EXPECT_EQ(files[i].first, In(out, kFiles[i].substr(kFiles[i].rfind('/') + 1))) << again.out;
    EXPECT_NE(files[i].second.rfind("? ", 0), 0u) << files[i].first;
  }
}

TEST_F(SavedPageTest, TheNewOptionsBelongToTheirCommands) {
  const std::vector<std::vector<std::string>> refused = {
      {"scan", page, "--keep-folders"},
      {"delete", page, "--keep-folders", "--yes"},
      {"scan", page, "--rewrite"},
      {"delete", page, "--rewrite", "--yes"},
  };
  for (const auto& args : refused) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << args[2];
    EXPECT_TRUE(fs::exists(PathOf(page)));
  }
  const Result help = Run({"--help"});
  EXPECT_NE(help.out.find("--web-paths"), std::string::npos);
  EXPECT_NE(help.out.find("--keep-folders"), std::string::npos);
  EXPECT_NE(help.out.find("--rewrite"), std::string::npos);
  const Result deleted = Run({"delete", page, "--page-only", "--web-paths", "--yes"});
  EXPECT_EQ(deleted.status, 0) << deleted.err;
  EXPECT_FALSE(fs::exists(PathOf(page)));
}

// Pages as installed manuals have them: a Sphinx-like manual whose theme imports its basic sheet
// and names fonts and pictures, and a help page whose base lies two folders up.
class UsedSiteTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    fs::copy(fs::path(TARVOLIN_FIXTURES) / "used_site", root / "used", fs::copy_options::recursive);
    used = Utf8(root / "used");
  }

  // The existing files of a JSON scan, each with the file name of the sheet that named it.
  static std::vector<std::pair<std::string, std::string>> Existing(const nlohmann::json& json) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& file : json["files"]) {
      if (file["exists"].get<bool>()) {
        files.emplace_back(file["path"].get<std::string>(),
                           file["via"].is_null()
                               ? ""
                               : Utf8(PathOf(file["via"]["sheet"].get<std::string>()).filename()));
      }
    }
    return files;
  }

  std::string used;
};

TEST_F(UsedSiteTest, StyleSheetsAndTheBaseGiveEveryFileAndNoWords) {
  const std::string manual = In(used, "manual/index.html");
  const Result r = Run({"scan", manual, "--web-paths", "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {In(used, "manual/_static/pygments.css"), ""},
      {In(used, "manual/_static/theme.css"), ""},
      {In(used, "manual/_static/doctools.js"), ""},
      {In(used, "manual/_images/logo.png"), ""},
      {In(used, "manual/_static/basic.css"), "theme.css"},
      {In(used, "manual/_static/fonts/lato-normal.woff2"), "theme.css"},
      {In(used, "manual/_static/fonts/lato-normal.woff"), "theme.css"},
      {In(used, "manual/_images/header.png"), "theme.css"},
      {In(used, "manual/_static/file.png"), "basic.css"}};
  EXPECT_EQ(Existing(r.json), expected) << r.out;
  // The only missing entry is the linked index page, no word of the text.
  ASSERT_EQ(r.json["files"].size(), expected.size() + 1) << r.out;
  EXPECT_EQ(r.json["files"][3]["path"], In(used, "manual/genindex.html"));
  // A sheet's file names the page line of the sheet, and the sheet's own line.
  EXPECT_EQ(r.json["files"][6]["line"], 6);
  EXPECT_EQ(r.json["files"][6]["via"]["line"], 7);

  const Result help =
      Run({"scan", In(used, "help/text/shared/page.html"), "--web-paths", "--json"});
  EXPECT_EQ(Existing(help.json), (std::vector<std::pair<std::string, std::string>>{
                                     {In(used, "help/help.css"), ""},
                                     {In(used, "help/media/icon.png"), ""},
                                     {In(used, "help/media/bg.png"), "help.css"}}))
      << help.out;

  // Without web paths the JSON is what it always was: no sheet is read, and words are names.
  const Result off = Run({"scan", manual, "--json"});
  EXPECT_FALSE(off.json["files"][0].contains("via")) << off.out;
  EXPECT_NE(off.out.find("os.execv()"), std::string::npos) << off.out;
  EXPECT_EQ(off.out.find("theme.css"), std::string::npos) << off.out;
}

// Copies made with folders kept find every file in the destination, as the originals do.
TEST_F(UsedSiteTest, CopiesWithKeepFoldersFindTheirFiles) {
  for (const std::string page : {"manual/index.html", "help/text/shared/page.html"}) {
    SetUp();  // a fresh copy of the sites and an empty out folder
    const std::string top = page.substr(0, page.find('/'));
    const Result original = Run({"scan", In(used, page), "--web-paths", "--json"});
    const Result copy = Run(
        {"copy", In(used, page), out, "--web-paths", "--keep-folders", "--keep-case", "--quiet"});
    // genindex.html is missing in the manual.
    EXPECT_EQ(copy.status, top == "manual" ? 1 : 0) << page << copy.err;
    const Result again =
        Run({"scan", In(out, page.substr(top.size() + 1)), "--web-paths", "--json"});
    auto files = Existing(original.json);
    for (auto& file : files) {
      file.first = In(out, file.first.substr(In(used, top).size() + 1));
    }
    EXPECT_EQ(Existing(again.json), files) << page << again.out;
  }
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
       {"copy", In(site, "index.htm"), out},
       In(site, "gone.gif") + " — нет такого файла или папки"},
      {"read-only destination",
       [&] {
         WriteFile(PathOf(In(out, "a.gif")), "old");
         MakeReadOnly(PathOf(In(out, "a.gif")));
       },
       {"copy", In(site, "index.htm"), out},
       In(site, "a.gif") + " — в папке назначения файл только для чтения"},
      // The page names a file of the destination by its absolute path, in the program's form.
      {"the same file",
       [&] {
         WriteFile(PathOf(In(out, "x.gif")), "x");
         std::string name = In(out, "x.gif");
         std::replace(name.begin(), name.end(), '/', '\\');
         WriteFile(PathOf(In(site, "same.htm")), "<img src=\"" + name + "\">");
       },
       {"copy", In(site, "same.htm"), out},
       In(out, "x.gif") + " — это тот же самый файл"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Готово !\nОбработано: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\n" + c.told + "\n"), std::string::npos) << r.err;
    RemoveAll(root / "out");
    fs::create_directories(root / "out");
  }
}

// The page names ..\..\thesis.doc, and Pics\photo.jpg behind a folder link to a folder beside its
// own: a delete leaves both and names them, unless --outside takes them along. Where no folder
// link can be made, the page names the climbing name alone.
TEST_F(CliTest, FilesOutsideThePagesFolderAreLeftUnlessAsked) {
  for (const bool along : {false, true}) {
    SCOPED_TRACE(along);
    RemoveAll(root / "o");
    fs::copy(fs::path(TARVOLIN_FIXTURES) / "outside_site", root / "o", fs::copy_options::recursive);
    const fs::path home = root / "o" / "home" / "site";
    const std::string h = Utf8(home);
    std::string left = "\n  " + In(h, "../../thesis.doc") + "\n";
    std::error_code error;
    fs::create_directory_symlink(fs::path("..") / "elsewhere", home / "pics", error);
    const bool linked = !error && fs::exists(home / "pics" / "photo.jpg", error);
    if (linked) {
      left += "  " + In(h, "Pics/photo.jpg") + "\n";
    } else {
      std::string page = ReadFile(home / "page.htm");
      page.erase(page.find("<img src=\"Pics"), page.find("</body>") - page.find("<img src=\"Pics"));
      WriteFile(home / "page.htm", page);
    }
    std::vector<std::string> args = {"delete", Utf8(home / "page.htm"), "--yes"};
    if (along) {
      args.push_back("--outside");
    }
    const Result r = Run(args);
    EXPECT_EQ(r.status, along ? 0 : 1) << r.err;
    EXPECT_EQ(fs::exists(root / "o" / "thesis.doc"), !along);
    EXPECT_EQ(fs::exists(root / "o" / "home" / "elsewhere" / "photo.jpg"), !along || !linked);
    EXPECT_FALSE(fs::exists(home / "logo.gif"));
    EXPECT_EQ(r.err.find("left alone, outside the page's folder (--outside takes them along):" +
                         left) != std::string::npos,
              !along)
        << r.err;
  }
}

// Three pages share style.css and logo.gif: moving one keeps them for the others, unless
// --shared.
TEST_F(CliTest, FilesOtherPagesUseAreKeptUnlessAsked) {
  for (const bool along : {false, true}) {
    SCOPED_TRACE(along);
    RemoveAll(root / "s");
    RemoveAll(root / "out");
    fs::create_directories(root / "out");
    fs::copy(fs::path(TARVOLIN_FIXTURES) / "shared_site", root / "s");
    const std::string s = Utf8(root / "s");
    std::vector<std::string> args = {"move", In(s, "index.htm"), out, "--yes"};
    if (along) {
      args.push_back("--shared");
    }
    const Result r = Run(args);
    EXPECT_EQ(r.status, along ? 0 : 1) << r.err;
    EXPECT_TRUE(fs::exists(root / "out" / "index.jpg"));
    EXPECT_EQ(fs::exists(root / "s" / "style.css"), !along);
    EXPECT_EQ(fs::exists(root / "s" / "logo.gif"), !along);
    for (const char* file : {"style.css", "logo.gif"}) {
      const std::string kept = "\n  " + In(s, file) + "  used by a.htm b.HTML\n";
      EXPECT_EQ(r.err.find(kept) != std::string::npos, !along) << r.err;
    }
    EXPECT_EQ(r.err.find("kept, other pages use them (--shared takes them along):\n") !=
                  std::string::npos,
              !along)
        << r.err;
    if (!along) {
      const Result scan = Run({"scan", In(s, "a.htm")});
      EXPECT_EQ(scan.out.find("? "), std::string::npos) << scan.out;
    }
  }
}

// The sample site's about.html links to its main page index.htm and shows logo.gif, which
// koi8.htm shows too: a move or a delete keeps index.htm, names it and tells why in the JSON,
// unless --linked-pages takes it along. Kept, index.htm is one of the pages that use logo.gif.
TEST_F(CliTest, LinkedPagesAreKeptUnlessAsked) {
  struct Case {
    std::vector<std::string> args;  // after PAGE
    bool along;
  };
  const Case cases[] = {
      {{"delete", "--yes", "--json"}, false},
      {{"delete", "--yes", "--json", "--linked-pages"}, true},
      {{"move", "OUT", "--yes", "--json"}, false},
      {{"move", "OUT", "--yes", "--json", "--linked-pages"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.along ? " --linked-pages" : ""));
    RemoveAll(root / "sample");
    RemoveAll(root / "out");
    fs::create_directories(root / "out");
    fs::copy(fs::path(TARVOLIN_SAMPLES) / "site", root / "sample", fs::copy_options::recursive);
    const std::string s = Utf8(root / "sample");
    std::vector<std::string> args = {c.args[0], In(s, "about.html")};
    for (std::size_t i = 1; i < c.args.size(); ++i) {
      args.push_back(c.args[i] == "OUT" ? out : c.args[i]);
    }
    const Result r = Run(args);
    EXPECT_EQ(r.status, 1) << r.err;  // logo.gif stays for the other pages
    EXPECT_FALSE(fs::exists(root / "sample/about.html"));
    EXPECT_TRUE(fs::exists(root / "sample/logo.gif"));
    EXPECT_EQ(fs::exists(root / "sample/index.htm"), !c.along);
    if (c.args[0] == "move") {
      EXPECT_EQ(fs::exists(root / "out/index.htm"), c.along);
    }
    EXPECT_EQ(r.err.find("kept, linked pages (--linked-pages takes them along):\n  " +
                         In(s, "index.htm") + "\n") != std::string::npos,
              !c.along)
        << r.err;
    const std::string users = c.along ? "koi8.htm" : "index.htm koi8.htm";
    EXPECT_NE(r.err.find("\n  " + In(s, "logo.gif") + "  used by " + users + "\n"),
              std::string::npos)
        << r.err;
    const auto& files = r.json.at("files");
    ASSERT_EQ(files.size(), 2u) << r.out;
    EXPECT_EQ(files[0].at("reason"), "shared");
    EXPECT_EQ(files[1].at("path"), In(s, "index.htm"));
    EXPECT_EQ(files[1].at("entry"), (c.along ? "*" : "") + In(s, "index.htm"));
    EXPECT_EQ(files[1].at("handled"), c.along);
    EXPECT_EQ(files[1].at("reason"),
              c.along ? nlohmann::json(nullptr) : nlohmann::json("linked-page"));
  }
}

// Names of any character: the page, its folder, the files it names with web paths and the
// destination hold them; scan shows them as they are, and copy, move, delete and the trash handle
// them.
TEST_F(CliTest, NamesOfAnyCharacterPassThroughEveryCommand) {
  const auto trash = tarvolin::clitest::OwnTrashIn(root / "home");
  const std::string names[] = {
      "café", "Ελληνικά αβγ", "ёлка-їжак", "日本語", "😀", "e\xCC\x81t", "a b%c",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The page names its files as a browser writes them: ' ' and '%' escaped.
    std::string written;
    for (const char c : name) {
      written += c == ' ' ? std::string("%20") : c == '%' ? std::string("%25") : std::string(1, c);
    }
    const fs::path dir = root / PathOf(name);
    fs::create_directories(dir / "pics");
    fs::create_directories(root / "out" / PathOf(name));
    const std::string contents = "<meta charset=\"utf-8\">\n<p>" + name + "</p><img src=\"" +
                                 written + ".gif\">\n<img src=\"pics/" + written + ".png\">\n";
    WriteFile(dir / PathOf(name + ".htm"), contents);
    WriteFile(dir / PathOf(name + ".gif"), "GIF");
    WriteFile(dir / "pics" / PathOf(name + ".png"), "PNG!");
    const std::string page = In(Utf8(dir), name + ".htm");
    const std::string dest = In(out, name);

    Result r = Run({"scan", page, "--web-paths", "--json", "--text"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.json["page"], page);
    ASSERT_EQ(r.json["files"].size(), 2u) << r.out;
    EXPECT_EQ(r.json["files"][0]["path"], In(Utf8(dir), name + ".gif"));
    EXPECT_EQ(r.json["files"][1]["path"], In(Utf8(dir), "pics/" + name + ".png"));
    EXPECT_EQ(r.json["files"][0]["exists"], true);
    EXPECT_EQ(r.json["files"][1]["bytes"], 4);
    EXPECT_NE(r.out.find("<p>" + name + "</p>"), std::string::npos) << r.out;
    r = Run({"scan", page, "--web-paths"});
    EXPECT_NE(r.out.find("  " + In(Utf8(dir), name + ".gif") + "    0.003   -> [1]\n"),
              std::string::npos)
        << r.out;

    r = Run({"copy", page, dest, "--web-paths", "--keep-folders"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(PathOf(In(dest, name + ".htm"))), contents);
    EXPECT_EQ(ReadFile(PathOf(In(dest, name + ".gif"))), "GIF");
    EXPECT_EQ(ReadFile(PathOf(In(dest, "pics/" + name + ".png"))), "PNG!");

    const fs::path moved = root / "moved" / PathOf(name);
    fs::create_directories(moved);
    r = Run({"move", page, Utf8(moved), "--web-paths", "--keep-folders", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / PathOf(name + ".htm")));
    EXPECT_FALSE(fs::exists(dir / "pics"));  // emptied by the move
    EXPECT_EQ(ReadFile(moved / "pics" / PathOf(name + ".png")), "PNG!");

    r = Run({"delete", In(dest, name + ".htm"), "--web-paths", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Names("out/" + name), std::vector<std::string>{"pics"});
    EXPECT_TRUE(fs::is_empty(PathOf(In(dest, "pics"))));

    r = Run({"delete", In(Utf8(moved), name + ".htm"), "--web-paths", "--yes", "--trash"},
            trash ? trash->environment : tarvolin::clitest::Environment{});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(moved / PathOf(name + ".gif")));
    EXPECT_FALSE(fs::exists(moved / "pics" / PathOf(name + ".png")));
    if (trash) {
      EXPECT_EQ(ReadFile(trash->files / PathOf(name + ".png")), "PNG!");
      EXPECT_TRUE(fs::exists(trash->info / PathOf(name + ".htm.trashinfo")));
    }
  }
}

// The files leave the site for the trash, and where the host's trash can be looked into, they
// are there whole with the record of where they were.
TEST_F(CliTest, DeleteWithTrashPutsTheFilesIntoTheTrash) {
  const auto trash = tarvolin::clitest::OwnTrashIn(root / "home");
  const std::string page = ReadFile(root / "site/index.htm");
  const Result r = Run({"delete", In(site, "index.htm"), "--trash", "--linked-pages", "--yes"},
                       trash ? trash->environment : tarvolin::clitest::Environment{});
  EXPECT_EQ(r.status, 1) << r.err;  // gone.gif
  for (const char* file : {"index.htm", "a.gif", "pics/b.gif", "next.html"}) {
    EXPECT_FALSE(fs::exists(root / "site" / file)) << file;
  }
  EXPECT_TRUE(fs::exists(root / "site/exts.txt"));  // not the page's
  if (!trash) {
    GTEST_SKIP() << "this host's trash cannot be looked into by the test";
  }
  EXPECT_EQ(ReadFile(trash->files / "index.htm"), page);
  EXPECT_EQ(ReadFile(trash->files / "b.gif"), "GIF89abc");
  EXPECT_TRUE(fs::exists(trash->info / "index.htm.trashinfo"));
  EXPECT_TRUE(fs::exists(trash->info / "next.html.trashinfo"));
}

// On a terminal the file work shows a progress line on standard error, rewritten in place, or as
// lines of their own where TERM is dumb; --quiet silences it.
TEST_F(CliTest, ProgressOnATerminalUnlessQuiet) {
  const std::vector<std::string> copy = {"copy", In(site, "index.htm"), out, "--files-only"};
  const tarvolin::clitest::Environment english = {{"LC_ALL", "C"}, {"TERM", "xterm"}};
  const auto shown = tarvolin::clitest::RunOnTerminal(TARVOLIN_CLI, copy, root, english);
  if (!shown) {
    GTEST_SKIP() << "this host's tests have no terminal to run the program on";
  }
  // The speed depends on the machine: it is there or not, as the clock had moved.
  const std::string speed = "(, [0-9]+\\.[0-9] MB/s)?";
  EXPECT_TRUE(std::regex_search(*shown, std::regex("\rcopying: 0 of 4 files, 0\\.0 of 0\\.0 MB" +
                                                   speed + "(, [0-9:]+ left)?\x1b\\[K")))
      << *shown;
  EXPECT_TRUE(std::regex_search(
      *shown, std::regex("\rcopying: 4 of 4 files, 0\\.0 of 0\\.0 MB" + speed + "\x1b\\[K\r\n")))
      << *shown;

  const tarvolin::clitest::Environment dumb = {{"LC_ALL", "C"}, {"TERM", "dumb"}};
  const auto plain = tarvolin::clitest::RunOnTerminal(TARVOLIN_CLI, copy, root, dumb);
  EXPECT_TRUE(std::regex_search(
      *plain, std::regex("(^|\n)copying: 0 of 4 files, 0\\.0 of 0\\.0 MB" + speed + "\r\n")))
      << *plain;
  EXPECT_TRUE(std::regex_search(
      *plain, std::regex("\ncopying: 4 of 4 files, 0\\.0 of 0\\.0 MB" + speed + "\r\n")))
      << *plain;
  EXPECT_EQ(plain->find("\x1b"), std::string::npos) << *plain;
  // The terminal ends each line with "\r\n"; no other "\r" takes a line back to its start.
  EXPECT_FALSE(std::regex_search(*plain, std::regex("\r[^\n]"))) << *plain;

  const tarvolin::clitest::Environment russian = {
      {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ru_RU.UTF-8"}, {"TERM", "dumb"}};
  const auto inRussian = tarvolin::clitest::RunOnTerminal(TARVOLIN_CLI, copy, root, russian);
  EXPECT_NE(inRussian->find("копирование: файлы 4 из 4, 0.0 из 0.0 МБ"), std::string::npos)
      << *inRussian;

  std::vector<std::string> quiet = copy;
  quiet.push_back("--quiet");
  EXPECT_EQ(tarvolin::clitest::RunOnTerminal(TARVOLIN_CLI, quiet, root, english)->find("copying"),
            std::string::npos);
}

// The program's own texts (the usage, its errors) follow the locale, the first of LC_ALL,
// LC_MESSAGES and LANG that is set; the reports and the window's texts in them stay as they are.
TEST_F(CliTest, ItsOwnTextsAreRussianUnderARussianLocale) {
  const tarvolin::clitest::Environment russian = {
      {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ru_RU.UTF-8"}};
  const tarvolin::clitest::Environment russianMessages = {
      {"LC_ALL", ""}, {"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "C"}};
  const tarvolin::clitest::Environment english = {{"LC_ALL", "C.UTF-8"}, {"LANG", "ru_RU.UTF-8"}};
  const std::string index = In(site, "index.htm"), missing = In(site, "missing.htm");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string english, russian;  // what standard error says
  } cases[] = {
      {{"scan", index, "--bogus"},
       2,
       "tarvolin-cli: unknown option --bogus (see --help)\n",
       "tarvolin-cli: неизвестный параметр --bogus (см. --help)\n"},
      {{"scan", missing},
       2,
       "tarvolin-cli: " + missing + ": no such file (or not a regular file)\n",
       "tarvolin-cli: " + missing + ": нет такого файла (или это не обычный файл)\n"},
      {{"move", index, out},
       2,
       "tarvolin-cli: standard input is not a terminal: confirm with --yes\n",
       "tarvolin-cli: стандартный ввод не терминал: подтвердите с --yes\n"},
      {{"copy", index, site, "--quiet"},
       1,
       "the destination is the page's own directory: nothing was done\n",
       "папка назначения — папка самой страницы: ничего не сделано\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    for (const auto& [env, err] : {std::pair{english, c.english}, std::pair{russian, c.russian},
                                   std::pair{russianMessages, c.russian}}) {
      const Result r = Run(c.args, env);
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.err, err);
    }
  }
  EXPECT_EQ(Run({"--help"}, russian).out.rfind("Использование:\n", 0), 0u);
  EXPECT_EQ(Run({"--help"}, english).out.rfind("Usage:\n", 0), 0u);
  // The reports are the same in either language.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"scan", index}, {"scan", index, "--json"}}) {
    const Result inRussian = Run(args, russian), inEnglish = Run(args, english);
    EXPECT_EQ(inRussian.out, inEnglish.out);
    EXPECT_EQ(inRussian.err, inEnglish.err);
  }
}

}  // namespace
