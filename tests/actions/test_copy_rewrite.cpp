// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/copy_rewrite.h"

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actions/action_runner.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "platform/code_page.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "util/text.h"

namespace tarvolin {
namespace {

// Checks how the names inside a copied page are rewritten so that the copy finds its files. The
// first half calls the functions directly: Check finds the references of a page text, rewrites
// them with a lookup made from Files and compares the new text and both counts. The second half
// loads a page from an in-memory file system and runs whole copies and moves, to see when the
// rewriting happens, what the result reports and what stays on the disk when it fails.
TextLines Extensions() {
  TextLines extensions{DefaultExtensions(), true};
  AddMissingWebExtensions(extensions);
  return extensions;
}

// The files of a run: copied ones by their source, the others that exist where they are.
struct Files {
  Files(std::map<std::string, std::string> copied = {}, std::vector<std::string> kept = {})
      : copies(std::move(copied)), inPlace(std::move(kept)) {}

  // From the source path to the path of its copy.
  std::map<std::string, std::string> copies;
  std::vector<std::string> inPlace;

  // The returned function keeps a pointer to this object, so the object has to outlive it; Check
  // uses it while its case is alive.
  TargetOf Lookup() const {
    return [this](const std::string& path) {
      // Names in a page often differ from the file in letter case, so both sides are compared in
      // upper case.
      const std::string key = UpCased(path);
      // Copies are looked up first: a file that is both copied and in place is named by its copy.
      for (const auto& [source, copy] : copies) {
        if (UpCased(source) == key) {
          return ReferenceTarget{ReferenceTarget::Kind::kCopied, copy};
        }
      }
      for (const std::string& file : inPlace) {
        if (UpCased(file) == key) {
          return ReferenceTarget{ReferenceTarget::Kind::kInPlace, file};
        }
      }
      // Neither copied nor found: the name then stays in the page as it was written.
      return ReferenceTarget{};
    };
  }
};

// The chosen folder is the same in every case; copyPath tells where below it the page lies.
constexpr char kChosen[] = "D:\\copy\\";

struct Case {
  const char* what;
  std::string page;
  // Chooses between the classic rule for names and the one for web paths, with its URLs, escapes
  // and base.
  bool webPaths;
  Files files;
  std::string copyPath;  // where the page's copy lies
  std::string expected;
  // Counts places in the page, while missed counts files: a file named twice adds two here and one
  // there.
  std::size_t rewritten;
  std::size_t missed;  // copied files the unchanged copy would not find
};

void Check(const Case& c) {
  // The page is taken to lie in C:\site\, so its relative names start there.
  const ReferenceSpans spans = FindPageReferences(c.page, "C:\\site\\", Extensions(), c.webPaths);
  const RewrittenCopy copy = RewriteCopy(c.page, spans, c.copyPath, kChosen, c.files.Lookup());
  EXPECT_EQ(copy.contents, c.expected) << c.what;
  EXPECT_EQ(copy.rewritten, c.rewritten) << c.what;
  EXPECT_EQ(copy.copiesMissed, c.missed) << c.what;
}

TEST(RewriteCopy, ClassicNamesPointAtTheCopiesOrTheOriginals) {
  const Case cases[] = {
      {"a flat copy, letter case lowered, a name twice on one line",
       "<body background=\"pics\\photo.png\">\r\n<img src=\"pics\\Map.PNG\"><a "
       "href=\"pics\\Map.PNG\">\r\n",
       false,
       {{{"C:\\site\\pics\\photo.png", "D:\\copy\\photo.png"},
         {"C:\\site\\pics\\Map.PNG", "D:\\copy\\map.png"}}},
       "D:\\copy\\index.htm",
       "<body background=\"photo.png\">\r\n<img src=\"map.png\"><a href=\"map.png\">\r\n",
       3,
       2},
      {"folders kept: nothing changes",
       "<img src=\"pics\\a.gif\">\n",
       false,
       {{{"C:\\site\\pics\\a.gif", "D:\\copy\\pics\\a.gif"}}},
       "D:\\copy\\index.htm",
       "<img src=\"pics\\a.gif\">\n",
       0,
       0},
      {"a file not copied is named where it is, a missing one as written",
       "<img src=\"shared.gif\"> <img src=\"gone.gif\">\n",
       false,
       {{}, {"C:\\site\\shared.gif"}},
       "D:\\copy\\index.htm",
       "<img src=\"C:\\site\\shared.gif\"> <img src=\"gone.gif\">\n",
       1,
       0},
      {"an absolute name of a copied file becomes relative",
       "<img src=\"C:\\lib\\a.gif\">\n",
       false,
       {{{"C:\\lib\\a.gif", "D:\\copy\\a.gif"}}},
       "D:\\copy\\index.htm",
       "<img src=\"a.gif\">\n",
       1,
       1},
      {"a name the rule reads inside another one",
       "<img src=\"A.gifB\\b.gif\">\n",
       false,
       {{{"C:\\site\\B\\b.gif", "D:\\copy\\b.gif"}}},
       "D:\\copy\\index.htm",
       "<img src=\"A.gifb.gif\">\n",
       1,
       1},
      {"the copy lies deeper than a file",
       "<img src=\"a.gif\">\n",
       false,
       {{{"C:\\site\\a.gif", "D:\\copy\\a.gif"}}},
       "D:\\copy\\sub\\index.htm",
       "<img src=\"..\\a.gif\">\n",
       1,
       1},
  };
  for (const Case& c : cases) {
    Check(c);
  }
}

TEST(RewriteCopy, WebNamesKeepTheirStyle) {
  const Case cases[] = {
      {"a file: URL of a copied file becomes relative, its query stays",
       "<script src=\"file:///C:/lib/jq.js?v=1\"></script>\n",
       true,
       {{{"C:\\lib\\jq.js", "D:\\copy\\jq.js"}}},
       "D:\\copy\\index.htm",
       "<script src=\"jq.js?v=1\"></script>\n",
       1,
       1},
      {"spaces, % and & are written escaped",
       "<img src='Page_files/my%20photo.jpg#x'><img src=\"a&amp;b.png\"><img src=\"100%25.png\">",
       true,
       {{{"C:\\site\\Page_files\\my photo.jpg", "D:\\copy\\my photo.jpg"},
         {"C:\\site\\a&b.png", "D:\\copy\\x\\a&b.png"},
         {"C:\\site\\100%.png", "D:\\copy\\100%.png"}}},
       "D:\\copy\\index.htm",
       "<img src='my%20photo.jpg#x'><img src=\"x/a%26b.png\"><img src=\"100%25.png\">",
       2,
       2},
      {"quotes of both kinds in names",
       "<img src='it\"s.png'><img src=\"it's.png\">",
       true,
       {{{"C:\\site\\it\"s.png", "D:\\copy\\f\\it\"s.png"},
         {"C:\\site\\it's.png", "D:\\copy\\f\\it's.png"}}},
       "D:\\copy\\index.htm",
       "<img src='f/it\"s.png'><img src=\"f/it's.png\">",
       2,
       2},
      {"a pair of quotes of the other kind is escaped",
       "<img src=\"a'b'c.png\">",
       true,
       {{{"C:\\site\\a'b'c.png", "D:\\copy\\f\\a'b'c.png"}}},
       "D:\\copy\\index.htm",
       "<img src=\"f/a%27b%27c.png\">",
       1,
       1},
      {"quotes of character references stay, escapes of UTF-8 stay escapes",
       "<div style=\"background:url(&quot;i/t.png&quot;)\"><img src=\"%D0%B6.png\"><img "
       "src=\"&#1078;.png\">",
       true,
       {{{"C:\\site\\i\\t.png", "D:\\copy\\t.png"}, {"C:\\site\\ж.png"_w, "D:\\copy\\к\\ж.png"_w}}},
       "D:\\copy\\index.htm",
       "<div style=\"background:url(&quot;t.png&quot;)\"><img "
       "src=\"%D0%BA/%D0%B6.png\"><img src=\"к/ж.png\">"_w,
       3,
       2},
      {"backslashes where the page writes them",
       "<img src=\"pics\\a.png\">",
       true,
       {{{"C:\\site\\pics\\a.png", "D:\\copy\\img\\a.png"}}},
       "D:\\copy\\index.htm",
       "<img src=\"img\\a.png\">",
       1,
       1},
      {"a file not copied as a file: URL",
       "<img src=\"../shared/a b.png\">",
       true,
       {{}, {"C:\\shared\\a b.png"}},
       "D:\\copy\\index.htm",
       "<img src=\"file:///C:/shared/a%20b.png\">",
       1,
       0},
      {"a base outside the copy names the copy's folder",
       "<base href=\"../../\">\n<img src=\"site/a.png\"><a href=\"site/x.html#y\">",
       true,
       {{{"C:\\site\\a.png", "D:\\copy\\a.png"}}},
       "D:\\copy\\index.htm",
       "<base href=\"./\">\n<img src=\"a.png\"><a href=\"site/x.html#y\">",
       2,
       1},
      {"a base that holds in the copy stays",
       "<base href=\"../\">\n<img src=\"site/a.png\">",
       true,
       {{{"C:\\site\\a.png", "D:\\copy\\in\\site\\a.png"}}},
       "D:\\copy\\in\\x\\index.htm",
       "<base href=\"../\">\n<img src=\"site/a.png\">",
       0,
       0},
  };
  for (const Case& c : cases) {
    Check(c);
  }
}

TEST(RewriteCopy, NewNamesInThePagesOwnCodePage) {
  // KOI8-R: the name is written back in KOI8-R; UTF-8: in UTF-8.
  std::string koi = "<meta charset=koi8-r>\n<img src=\"Ёлки\\Шар.gif\">\n"_w;
  std::string koiExpected = "<meta charset=koi8-r>\n<img src=\"Шар.gif\">\n"_w;
  // The literals are Windows-1251 and are converted in place, the expected page as well, so Check
  // compares KOI8-R bytes with KOI8-R bytes.
  WinToKoiText(koi);
  WinToKoiText(koiExpected);
  const std::string utf8 = Cp1251ToUtf8("<meta charset=utf-8><img src=\"Ёлки/Шар.gif\">"_w);
  // A name beyond Windows-1251: café.png, as the program text holds it.
  const std::string cafe = ProgramTextFromUtf8("caf\u00e9.png").value();
  // What is written depends on the page's encoding and on the old name's style: a UTF-8 page gets
  // é as a character, while a Windows-1251 page, which has no such letter, keeps it as the escapes
  // %C3%A9.
  const Case cases[] = {
      {"UTF-8 with a name beyond Windows-1251",
       "<meta charset=utf-8><img src=\"img/caf\u00e9.png\">",
       true,
       {{{"C:\\site\\img\\" + cafe, "D:\\copy\\" + cafe}}},
       "D:\\copy\\index.htm",
       "<meta charset=utf-8><img src=\"caf\u00e9.png\">",
       1,
       1},
      {"the same name percent-encoded in a Windows-1251 page",
       "<img src=\"img/caf%C3%A9.png\">",
       true,
       {{{"C:\\site\\img\\" + cafe, "D:\\copy\\" + cafe}}},
       "D:\\copy\\index.htm",
       "<img src=\"caf%C3%A9.png\">",
       1,
       1},
      {"KOI8-R",
       koi,
       false,
       {{{"C:\\site\\Ёлки\\Шар.gif"_w, "D:\\copy\\Шар.gif"_w}}},
       "D:\\copy\\index.htm",
       koiExpected,
       1,
       1},
      {"Windows-1251 with web paths",
       "<img src=\"Ёлки/Шар.gif\">"_w,
       true,
       {{{"C:\\site\\Ёлки\\Шар.gif"_w, "D:\\copy\\шар.gif"_w}}},
       "D:\\copy\\index.htm",
       "<img src=\"шар.gif\">"_w,
       1,
       1},
      {"UTF-8",
       utf8,
       true,
       {{{"C:\\site\\Ёлки\\Шар.gif"_w, "D:\\copy\\ш\\Шар.gif"_w}}},
       "D:\\copy\\index.htm",
       Cp1251ToUtf8("<meta charset=utf-8><img src=\"ш/Шар.gif\">"_w),
       1,
       1},
  };
  for (const Case& c : cases) {
    Check(c);
  }
}

}  // namespace
}  // namespace tarvolin

namespace tarvolin::testing {
namespace {

using ::testing::HasSubstr;

// A page loaded from the in-memory file system and copied or moved with the rewriting on or off.
class RewriteActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs.AddFile("C:\\Site\\index.htm", kPageText);
    fs.AddFile("C:\\Site\\pics\\a.gif", "a bytes");
    fs.AddFile("C:\\Site\\common.gif", "common bytes");
    // This second page makes common.gif a shared file, which a move leaves behind under the
    // default policy of Run.
    fs.AddFile("C:\\Site\\other.htm", "<img src=\"common.gif\">");
    fs.AddDirectory("D:\\Out");
    state.extensions = TextLines{DefaultExtensions(), true};
  }

  // Loads the page anew before the action, so the file list and the page folder come from the
  // loader and not from the test. The default policy leaves the files a move has doubts about
  // where they are.
  ActionResult Run(Action action, bool rewrite, bool webPaths,
                   RemovalPolicy policy = {Settle::kLeave, Settle::kLeave, Settle::kLeave}) {
    state.webPaths = webPaths;
    // Not fatal: the action still runs after a failed load, and the checks of the test then fail
    // too.
    EXPECT_TRUE(ReadPage(state, "C:\\Site\\index.htm", fs).Reached());
    state.rewriteCopies = rewrite;
    state.action = action;
    // Used by a move; a copy does not ask.
    desktop.confirmAnswers = {true};
    desktop.saveAnswers.push_back("D:\\Out\\index.htm");
    return RunAction(state, Scope::kPageAndFiles, fs, desktop, policy);
  }

  // Three names for three fates: a file in a subfolder, one that another page needs too, and one
  // that does not exist.
  static constexpr char kPageText[] =
      "<body background=\"pics\\a.gif\">\r\n<img src=\"common.gif\"><img src=\"gone.gif\">\r\n";
  FakeFileSystem fs;
  ScriptedDesktop desktop;
  WindowState state;
};

TEST_F(RewriteActionTest, ACopyNamesItsCopiesAndTellsHowMany) {
  const ActionResult result = Run(Action::kCopy, true, false);
  // The copy is flat, so pics\a.gif is now a.gif beside the page. common.gif was copied as well
  // and already has the right name, and gone.gif stays as written: one place is rewritten.
  EXPECT_EQ(fs.Contents("D:\\Out\\index.htm"),
            "<body background=\"a.gif\">\r\n<img src=\"common.gif\"><img src=\"gone.gif\">\r\n");
  EXPECT_EQ(fs.Contents("C:\\Site\\index.htm"), kPageText);
  EXPECT_EQ(result.referencesRewritten, 1u);
  // The page is the last entry of a run, so its own count is found at the back.
  EXPECT_EQ(result.entries.back().rewritten, 1u);
  EXPECT_THAT(desktop.log.back(), HasSubstr("Ссылок переписано в копиях: 1."_w));
}

TEST_F(RewriteActionTest, WithoutTheSettingTheCopyStaysAndTheResultTellsWhatItMisses) {
  const ActionResult result = Run(Action::kCopy, false, false);
  EXPECT_EQ(fs.Contents("D:\\Out\\index.htm"), kPageText);
  // The unchanged copy looks for pics\a.gif in D:\Out, where the file is a.gif. common.gif is
  // found, and gone.gif was not copied, so neither is counted.
  EXPECT_EQ(result.copiesMissed, 1u);
  EXPECT_EQ(result.referencesRewritten, 0u);
  EXPECT_THAT(desktop.log.back(),
              HasSubstr("Копия страницы не найдёт скопированных с ней файлов: 1 (их найдёт "
                        "копия с настройкой «Переписывать ссылки в копии»)."_w));
}

// The shared file stays for the other page; the moved page names it where it is.
TEST_F(RewriteActionTest, AMoveThatKeepsASharedFileNamesItWhereItStays) {
  for (const bool webPaths : {false, true}) {
    SCOPED_TRACE(webPaths ? "web paths" : "classic");
    // SetUp ran once before the loop, so each pass starts again from an empty disk and state; the
    // desktop stays, as Run queues the answers it needs.
    TearDown();
    fs = FakeFileSystem();
    state = WindowState();
    SetUp();
    Run(Action::kMove, true, webPaths);
    EXPECT_FALSE(fs.Has("C:\\Site\\index.htm"));
    EXPECT_FALSE(fs.Has("C:\\Site\\pics\\a.gif"));
    // The shared file is not moved, so the page in D:\Out has to name it by its full path, in the
    // style of the rule in use.
    EXPECT_EQ(fs.Contents("C:\\Site\\common.gif"), "common bytes");
    EXPECT_EQ(fs.Contents("D:\\Out\\index.htm"),
              std::string("<body background=\"a.gif\">\r\n<img src=\"") +
                  (webPaths ? "file:///C:/Site/common.gif" : "C:\\Site\\common.gif") +
                  "\"><img src=\"gone.gif\">\r\n");
  }
}

// A copy that cannot be written anew goes whole: no half page, no verbatim copy, and a move keeps
// the page where it was, as it was.
TEST_F(RewriteActionTest, ACopyThatCannotBeRewrittenIsAFailedCopy) {
  // The copies fit; the rewritten page, which names the shared file by its file: URL, does not.
  fs.failAfterBytes = static_cast<std::int64_t>(std::string_view(kPageText).size());
  const ActionResult result = Run(Action::kMove, true, true);
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(result.entries.empty());
  EXPECT_EQ(result.entries.back().reason, EntryReason::kFailed);
  EXPECT_EQ(result.entries.back().status.error, FsError::kNoSpace);
  // No destination is reported, since no copy was left behind.
  EXPECT_FALSE(result.entries.back().destination);
  EXPECT_FALSE(fs.Has("D:\\Out\\index.htm"));
  EXPECT_EQ(fs.Contents("C:\\Site\\index.htm"), kPageText);

  // A copy that replaced a file stays as copied, whole: the file it replaced is gone already.
  TearDown();
  fs = FakeFileSystem();
  state = WindowState();
  desktop = ScriptedDesktop();
  SetUp();
  // The same run again, now with a file in the way that the plain copy replaces before the
  // rewriting fails.
  fs.AddFile("D:\\Out\\index.htm", "an older copy");
  fs.failAfterBytes = static_cast<std::int64_t>(std::string_view(kPageText).size());
  const ActionResult again = Run(Action::kMove, true, true);
  // The entry is a failure although a whole copy lies in D:\Out, and so the move does not delete
  // the page.
  EXPECT_EQ(again.entries.back().reason, EntryReason::kFailed);
  // The page as it was copied, with its old names; neither the older file nor a part of the new
  // text.
  EXPECT_EQ(fs.Contents("D:\\Out\\index.htm"), kPageText);
  EXPECT_EQ(fs.Contents("C:\\Site\\index.htm"), kPageText);
  EXPECT_EQ(result.referencesRewritten, 0u);
}

}  // namespace
}  // namespace tarvolin::testing
