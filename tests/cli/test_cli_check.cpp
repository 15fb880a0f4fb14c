// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tarvolin-cli check on a copy of the fixture folder_site: pages sharing a style sheet and
// pictures, two of them missing, a page in a subfolder and a file that no page names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/cli/cli_host.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// u8string() returns std::u8string in C++20, which does not convert to std::string, so the bytes
// are copied one by one. path.string() would use the host's narrow encoding on Windows, where a
// name could come out in other bytes than UTF-8.
std::string Utf8(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// base and a relative path written with '/', joined in the host's form.
std::string In(const std::string& base, std::string rel) {
  // rel is taken by value, so the replacement works on a copy. On Windows "sub/page.htm" becomes
  // "sub\page.htm"; on POSIX the separator is '/' already and nothing changes. The cast is there
  // because the separator is a wchar_t on Windows.
  std::replace(rel.begin(), rel.end(), '/', static_cast<char>(fs::path::preferred_separator));
  return base + static_cast<char>(fs::path::preferred_separator) + rel;
}

// Parses the output of a --json run line by line, each line being a JSON document of its own. A
// line that is not JSON, a blank one too, makes parse throw and so fails the test. Empty output
// gives an empty vector, so callers check for that before they take back().
std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

// Gives each test a fresh copy of the fixture, because some of them move or delete pages and must
// not touch the source tree.
class CliCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs going on at the same time apart, and the test name keeps the tests
    // of one run apart.
    root = fs::temp_directory_path() /
           ("tarvolin-check-" + std::to_string(tarvolin::clitest::ProcessId()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::error_code ignored;
    // A killed run may have left a folder of the same name. The error_code form does not throw,
    // while the calls below do, so a copy that fails stops the test before its body runs.
    fs::remove_all(root, ignored);
    fs::create_directories(root);
    fs::copy(fs::path(TARVOLIN_FIXTURES) / "folder_site", root / "site",
             fs::copy_options::recursive);
    // Kept as UTF-8 text because it goes into the arguments and is compared with the paths the
    // program prints.
    site = Utf8(root / "site");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // Runs the program without a file for standard input; the test that pipes a list calls
  // RunProgram itself.
  tarvolin::clitest::Result Run(const std::vector<std::string>& args) const {
    return tarvolin::clitest::RunProgram(TARVOLIN_CLI, args, root);
  }

  // Holds the copy in "site" and, beside it, what the tests add ("out", "list", "stdin"), so that
  // these do not turn up as files of the site.
  fs::path root;
  std::string site;
};

TEST_F(CliCheckTest, PrintsEachPagesMissingFilesThenTheSummary) {
  // Without --web-paths the picture named in the style sheet is not counted, which leaves two
  // missing files. sub/page.htm then misses nothing: it counts among the 3 pages but gets no lines
  // of its own.
  const auto r = Run({"check", site});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, In(site, "about.htm") + "\n  " + In(site, "gone.jpg") + "    line 5\n" +
                       In(site, "index.html") + "\n  " + In(site, "missing.gif") +
                       "    line 4\n"
                       "pages: 3, files named: 11, missing: 2 (2 different files), pages with "
                       "missing files: 2\n");
}

TEST_F(CliCheckTest, JsonLinesGiveEveryPageThenTheSummary) {
  const auto r = Run({"check", site, "--json", "--orphans", "--web-paths"});
  EXPECT_EQ(r.status, 1) << r.err;
  const auto lines = JsonLines(r.out);
  // Three pages and the summary. ASSERT stops here if a line is lacking, since the indexing below
  // has no bounds check.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines[0].at("page"), In(site, "about.htm"));
  EXPECT_EQ(lines[1].at("page"), In(site, "index.html"));
  EXPECT_EQ(lines[2].at("page"), In(site, "sub/page.htm"));
  // The style sheet all of them use names a picture that is not there.
  const nlohmann::json viaSheet = {{"path", In(site, "nowhere.png")},
                                   {"line", 1},
                                   {"via", {{"sheet", In(site, "style.css")}, {"line", 3}}}};
  // A file the page names itself has a null "via"; one reached through a style sheet tells the
  // sheet and the line in it. nlohmann::json makes an object of a braced list whose elements are
  // all pairs starting with a string.
  EXPECT_EQ(lines[0].at("missing"),
            nlohmann::json::array(
                {{{"path", In(site, "gone.jpg")}, {"line", 5}, {"via", nullptr}}, viaSheet}));
  EXPECT_EQ(lines[2].at("missing"), nlohmann::json::array({viaSheet}));
  EXPECT_TRUE(lines[2].at("error").is_null());
  const auto& summary = lines[3].at("summary");
  EXPECT_EQ(summary.at("pages"), 3);
  // Counted per page: about.htm misses 2, sub/page.htm 1, and index.html the other 2, which makes
  // 5. The different files are 3: gone.jpg, missing.gif and nowhere.png, the last shared by the
  // pages.
  EXPECT_EQ(summary.at("missing"), 5);
  EXPECT_EQ(summary.at("missingFiles"), 3);
  EXPECT_EQ(summary.at("pagesWithMissing"), 3);
  EXPECT_EQ(summary.at("unreadPages"), 0);
  // back.png is no orphan here, because with --web-paths the names in the style sheet count as
  // uses. Without that option it is listed too, as a later test shows.
  EXPECT_EQ(summary.at("orphans"), nlohmann::json::array({In(site, "Page_files/orphan.gif")}));
}

TEST_F(CliCheckTest, DepthPagesAndExitStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::size_t pages;
  };
  // Depth 0 stays in the top folder and finds 2 pages of the 3. The folder sub alone has one page
  // with nothing missing, hence status 0 in that case.
  const std::vector<Case> cases = {
      {{"check", site, "--depth", "0", "--json"}, 1, 2},
      {{"check", In(site, "sub"), "--json"}, 0, 1},
      {{"check", In(site, "sub/page.htm"), In(site, "index.html"), "--json"}, 1, 2},
      // A folder and a page of it: the page once.
      {{"check", site, In(site, "index.html"), "--json"}, 1, 3},
      // The options as getopt_long reads them: a value after "=", a shortened name, "--".
      {{"--dep=0", "check", "--j", "--", site}, 1, 2},
  };
  for (const Case& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
    const auto lines = JsonLines(r.out);
    // back() on an empty vector is undefined, so the test has to stop here when nothing was
    // printed.
    ASSERT_FALSE(lines.empty()) << c.args.back();
    EXPECT_EQ(lines.back().at("summary").at("pages"), c.pages) << c.args.back();
  }
  // The first element spells out its type because the type of the braced list is deduced from it;
  // the inner braces alone have none.
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"check"},
                                                {"check", In(site, "nothing-here")},
                                                {"check", site, "--depth", "-1"},
                                                {"check", site, "--yes"},
                                                {"check", site, "--depth=two"}}) {
    const auto r = Run(wrong);
    // Status 2 is a refused command line or a path that is not there, apart from 1 for missing
    // files. The message goes to standard error and standard output stays empty.
    EXPECT_EQ(r.status, 2) << wrong.back();
    EXPECT_THAT(r.err, HasSubstr("tarvolin-cli: ")) << wrong.back();
    EXPECT_TRUE(r.out.empty());
  }
}

TEST_F(CliCheckTest, OrphansWithoutWebPathsIncludeWhatOnlyTheStyleSheetNames) {
  // --quiet silences the orphans as well, but the status still reports the missing files.
  const auto r = Run({"check", site, "--orphans", "--quiet"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.empty());
  const auto text = Run({"check", site, "--orphans"});
  EXPECT_THAT(text.out, HasSubstr("files no page names: 2\n  " + In(site, "back.png") + "\n  " +
                                  In(site, "Page_files/orphan.gif") + "\n"));
}

TEST_F(CliCheckTest, AFolderReachedAgainByALinkIsWalkedOnce) {
  std::error_code error;
  // A relative link target is resolved from the folder holding the link, so sub/up leads back to
  // site. A walk that followed it blindly would go round through sub/up/sub/up.
  fs::create_directory_symlink("..", root / "site" / "sub" / "up", error);
  // Windows may refuse symbolic links to an ordinary user, which says nothing about the program,
  // so the test is skipped.
  if (error) {
    GTEST_SKIP() << "no symbolic link to a folder here: " << error.message();
  }
  const auto r = Run({"check", site, "--json"});
  const auto lines = JsonLines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().at("summary").at("pages"), 3);
}

// Actions on a set of pages of the same fixture.
TEST_F(CliCheckTest, AMoveOfTwoPagesTakesWhatOnlyTheyUse) {
  const std::string out = Utf8(root / "out");
  fs::create_directories(root / "out");
  const auto r =
      Run({"move", In(site, "index.html"), In(site, "about.htm"), out, "--yes", "--json"});
  EXPECT_EQ(r.status, 1) << r.err;  // two files are missing
  const auto json = nlohmann::json::parse(r.out);
  // Handled are the two pages and used.gif. The total of 7 adds two shared files, which stay, and
  // two missing ones.
  EXPECT_EQ(json.at("handled"), 3);
  EXPECT_EQ(json.at("total"), 7);
  std::map<std::string, std::string> reasons;
  for (const auto& entry : json.at("entries")) {
    // A null reason, stored as an empty string, marks an entry that was moved. The map makes the
    // comparison below independent of the order of the entries.
    reasons[entry.at("path")] = entry.at("reason").is_null() ? "" : entry.at("reason");
  }
  EXPECT_EQ(reasons, (std::map<std::string, std::string>{{In(site, "style.css"), "shared"},
                                                         {In(site, "logo.gif"), "shared"},
                                                         {In(site, "missing.gif"), "missing"},
                                                         {In(site, "Page_files/used.gif"), ""},
                                                         {In(site, "gone.jpg"), "missing"},
                                                         {In(site, "index.html"), ""},
                                                         {In(site, "about.htm"), ""}}));
  EXPECT_THAT(r.err, HasSubstr("pages outside the set use them"));
  // used.gif lands right beside the pages, without its folder Page_files.
  for (const char* moved : {"used.gif", "index.html", "about.htm"}) {
    EXPECT_TRUE(fs::exists(root / "out" / moved)) << moved;
  }
  EXPECT_FALSE(fs::exists(root / "site" / "Page_files" / "used.gif"));
  EXPECT_TRUE(fs::exists(root / "site" / "style.css"));
  EXPECT_TRUE(fs::exists(root / "site" / "logo.gif"));
}

TEST_F(CliCheckTest, PagesFromAFileAndOnePageAsBefore) {
  // Binary mode keeps the line ends as written: one CRLF, an empty line and one LF, which the
  // reading of the list must cope with. The temporary stream closes the file at the end of the
  // statement, before the program opens it.
  std::ofstream(root / "list", std::ios::binary) << Utf8(root / "site" / "index.html") << "\r\n\n"
                                                 << Utf8(root / "site" / "about.htm") << "\n";
  const auto deleted = Run({"delete", "--from", Utf8(root / "list"), "--yes", "--shared"});
  EXPECT_EQ(deleted.status, 1) << deleted.err;
  EXPECT_THAT(deleted.out, HasSubstr("pages:\n  *" + In(site, "index.html") + "\n  *" +
                                     In(site, "about.htm") + "\n"));
  EXPECT_FALSE(fs::exists(root / "site" / "style.css"));  // --shared takes it along
  // --shared takes the files other pages use, not those pages themselves.
  EXPECT_TRUE(fs::exists(root / "site" / "sub" / "page.htm"));

  // One page is the command it always was: its analysis printed as scan prints it.
  fs::create_directories(root / "out");
  const auto one = Run({"copy", In(site, "sub/page.htm"), Utf8(root / "out")});
  // rfind with position 0 can match at the start alone, so this is a test for a prefix.
  EXPECT_EQ(one.out.rfind("page: *" + In(site, "sub/page.htm") + "\n", 0), 0u) << one.out;

  // The list from standard input, the options shortened and after "=".
  std::ofstream(root / "stdin", std::ios::binary)
      << Utf8(root / "site" / "sub" / "page.htm") << "\n";
  // The shortened names stand for --from, --yes, --json and --page-only; "-" as the list means
  // standard input, fed from the file written above.
  const auto piped = tarvolin::clitest::RunProgram(
      TARVOLIN_CLI, {"delete", "--fr=-", "--y", "--j", "--page-o"}, root, {}, root / "stdin");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(nlohmann::json::parse(piped.out).at("pages"),
            nlohmann::json::array({In(site, "sub/page.htm")}));
  EXPECT_FALSE(fs::exists(root / "site" / "sub" / "page.htm"));

  // Refusals of different kinds, all with status 2: --rewrite with two pages, a list that does not
  // exist, and a set with a page that is not there.
  for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
           {"copy", In(site, "sub/page.htm"), In(site, "index.html"), Utf8(root / "out"),
            "--rewrite"},
           {"delete", "--from", Utf8(root / "no-list"), "--yes"},
           {"copy", In(site, "sub/page.htm"), In(site, "nothing.htm"), Utf8(root / "out")}}) {
    const auto r = Run(wrong);
    EXPECT_EQ(r.status, 2) << wrong.back() << r.err;
  }
}

TEST_F(CliCheckTest, HelpTellsTheCheck) {
  const auto r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, HasSubstr("tarvolin-cli check FOLDER|PAGE..."));
}

}  // namespace
