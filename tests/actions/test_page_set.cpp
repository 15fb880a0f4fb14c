// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Actions on a set of pages, on the in-memory file system: pages sharing a style sheet and
// pictures, a page outside the set in a subfolder, a file that two pages of the set alone use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "actions/page_set.h"
#include "analysis/default_extensions.h"
#include "platform/host_path.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/fake_folder_lister.h"
#include "tests/fakes/scripted_desktop.h"

namespace tarvolin::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Runs an action on several pages from loading to the changed files, all in memory. Prepare loads
// the set with LoadPageSet and hands it to PrepareSetAction, which takes its answers from the
// scripted desktop and returns an outcome and a plan; tests that look at the resulting files then
// pass the plan to CarryOutAction. Answers and settings have to be in place before Prepare is
// called, because the questions are asked during it.
class PageSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.extensions = TextLines(DefaultExtensions());
    // missing.gif is named here but never added, so a plan can hold an entry whose source does not
    // exist. both.gif is used by this page and about.htm only.
    fs.AddFile("\\site\\index.html",
               "<link href=\"style.css\">\n<img src=\"logo.gif\">\n<img src=\"both.gif\">\n"
               "<img src=\"missing.gif\">\n<a href=\"about.htm\">\n");
    fs.AddFile("\\site\\about.htm",
               "<link href=\"style.css\">\n<img src=\"both.gif\">\n"
               "<img src=\"Page_files\\own.gif\">\n");
    // This page uses style.css and logo.gif through "..", so those two count as shared whenever it
    // is left out of the set.
    fs.AddFile("\\site\\sub\\page.htm",
               "<link href=\"..\\style.css\">\n<img src=\"..\\logo.gif\">\n");
    fs.AddFile("\\site\\style.css", "body {}\n");
    for (const char* picture :
         {"\\site\\logo.gif", "\\site\\both.gif", "\\site\\Page_files\\own.gif"}) {
      fs.AddFile(picture, "GIF");
    }
    fs.AddDirectory("\\out");
  }

  // The loaded pages stay in the member set, which the next call overwrites. A load error is
  // recorded as a failure but does not stop the test, so callers check the outcome themselves.
  PreparedSetAction Prepare(Action action, const std::vector<std::string>& pages,
                            const RemovalPolicy& policy = {}, Scope scope = Scope::kPageAndFiles) {
    set = LoadPageSet(pages, settings, fs);
    EXPECT_EQ(set.error, "");
    return PrepareSetAction(set, action, scope, settings, fs, folders, desktop, policy);
  }

  // The sources of the entries left for the reason.
  static std::vector<std::string> Left(const PreparedSetAction& prepared, EntryReason reason) {
    // Plan order is kept, so ElementsAre on the result also checks the order of the entries.
    std::vector<std::string> left;
    for (const PlannedEntry& entry : prepared.plan.entries) {
      if (entry.leftBecause == reason) {
        left.push_back(entry.source);
      }
    }
    return left;
  }

  // Counts the choice questions in the desktop's log. The log grows until the desktop is replaced,
  // so the count covers every Prepare since then.
  std::size_t Questions() const {
    return static_cast<std::size_t>(
        std::count_if(desktop.log.begin(), desktop.log.end(),
                      [](const std::string& line) { return line.starts_with("choose "); }));
  }

  WindowState settings;
  FakeFileSystem fs;
  // Built from fs, so it has to be declared after it: members are initialised in declaration
  // order.
  FakeFolderLister folders{fs};
  ScriptedDesktop desktop;
  LoadedPageSet set;
};

TEST_F(PageSetTest, AMoveTakesTheFilesOnlyTheSetUsesAndKeepsThoseAPageOutsideUses) {
  // A move needs this confirmation; without it the outcome is kRefused, as EndsEarlyAsOnePageDoes
  // shows.
  desktop.confirmAnswers = {true};
  desktop.saveAnswers = {"\\out\\index.html"};
  desktop.chooseAnswers = {0};  // keep the shared files
  const PreparedSetAction prepared =
      Prepare(Action::kMove, {"\\site\\index.html", "\\site\\about.htm"});
  ASSERT_EQ(prepared.outcome, ActionOutcome::kDone);
  // Every file once, in the order the pages name them, then the pages; about.htm, named by
  // index.html, goes as a page of the set.
  std::vector<std::string> sources;
  for (const PlannedEntry& entry : prepared.plan.entries) {
    sources.push_back(entry.source);
  }
  EXPECT_THAT(sources, ElementsAre("\\site\\style.css", "\\site\\logo.gif", "\\site\\both.gif",
                                   "\\site\\missing.gif", "\\site\\Page_files\\own.gif",
                                   "\\site\\index.html", "\\site\\about.htm"));
  // Runs parallel to plan.entries: five files, then the two pages.
  EXPECT_THAT(prepared.pageEntries, ElementsAre(false, false, false, false, false, true, true));
  EXPECT_EQ(Questions(), 1u);  // one question for the files other pages use
  EXPECT_THAT(Left(prepared, EntryReason::kShared),
              ElementsAre("\\site\\style.css", "\\site\\logo.gif"));
  // An ASSERT, because the next line indexes into the vector.
  ASSERT_EQ(prepared.shared.size(), 2u);
  // Only the page outside the set is listed, although index.html and about.htm use the style sheet
  // too.
  EXPECT_THAT(prepared.shared[0].pages, ElementsAre("\\site\\sub\\page.htm"));

  const ActionResult result = CarryOutAction(prepared.plan, fs);
  // Of the seven entries, two stay as shared and missing.gif has no file to move, which leaves
  // four.
  EXPECT_EQ(result.HandledCount(), 4u);  // both.gif, own.gif and the two pages
  for (const char* moved :
       {"\\out\\both.gif", "\\out\\own.gif", "\\out\\index.html", "\\out\\about.htm"}) {
    EXPECT_TRUE(fs.Has(moved)) << moved;
  }
  EXPECT_FALSE(fs.Has("\\site\\both.gif"));
  EXPECT_FALSE(fs.Has("\\site\\Page_files\\own.gif"));
  EXPECT_TRUE(fs.Has("\\site\\style.css"));
  EXPECT_TRUE(fs.Has("\\site\\logo.gif"));
}

TEST_F(PageSetTest, APageOfTheSetDoesNotKeepAFileAndAPageLeftOutDoes) {
  // With the subfolder's page in the set, nothing outside it uses the style sheet or the logo.
  desktop.confirmAnswers = {true, true};
  // SUB differs in case from the stored path on purpose: the page must still be recognised as a
  // member of the set, or its files would count as shared.
  PreparedSetAction prepared = Prepare(
      Action::kDelete, {"\\site\\index.html", "\\site\\about.htm", "\\site\\SUB\\page.htm"});
  ASSERT_EQ(prepared.outcome, ActionOutcome::kDone);
  EXPECT_EQ(Questions(), 0u);
  EXPECT_THAT(prepared.shared, IsEmpty());
  // Three pages, style.css and three pictures make seven; missing.gif is planned but cannot be
  // handled.
  EXPECT_EQ(CarryOutAction(prepared.plan, fs).HandledCount(), 7u);
  EXPECT_THAT(fs.AllFiles(), IsEmpty());
}

TEST_F(PageSetTest, EachGuardAsksOnceForTheWholeSet) {
  // Adding a file under an existing path replaces the contents from SetUp. Both pages now name
  // next.htm, which must still appear once in the plan.
  fs.AddFile("\\site\\index.html",
             "<img src=\"logo.gif\">\n<img src=\"\\elsewhere\\a.gif\">\n<a href=\"next.htm\">\n");
  fs.AddFile("\\site\\about.htm",
             "<img src=\"\\elsewhere\\b.gif\">\n<a href=\"next.htm\">\n<a href=\"more.htm\">\n");
  fs.AddFile("\\site\\next.htm", "x");
  fs.AddFile("\\site\\more.htm", "x");
  fs.AddFile("\\elsewhere\\a.gif", "GIF");
  fs.AddFile("\\elsewhere\\b.gif", "GIF");
  desktop.confirmAnswers = {true};
  desktop.saveAnswers = {"\\out\\x.htm"};
  desktop.chooseAnswers = {0, 1, 0};  // keep the linked pages, leave the outside ones, keep shared
  const PreparedSetAction prepared =
      Prepare(Action::kMove, {"\\site\\index.html", "\\site\\about.htm"});
  ASSERT_EQ(prepared.outcome, ActionOutcome::kDone);
  // One question each for linked pages, outside files and shared files, even though the first two
  // guards concern two files each.
  EXPECT_EQ(Questions(), 3u);
  EXPECT_THAT(Left(prepared, EntryReason::kLinkedPage),
              ElementsAre("\\site\\next.htm", "\\site\\more.htm"));
  EXPECT_THAT(Left(prepared, EntryReason::kOutside),
              ElementsAre("\\elsewhere\\a.gif", "\\elsewhere\\b.gif"));
  // logo.gif is shared because sub\page.htm, outside the set, still uses it.
  EXPECT_THAT(Left(prepared, EntryReason::kShared), ElementsAre("\\site\\logo.gif"));

  // Cancel at any question cancels the action.
  desktop = ScriptedDesktop();
  desktop.confirmAnswers = {true};
  desktop.saveAnswers = {"\\out\\x.htm"};
  // The first question is answered normally and the second gets 2, the cancel choice, so no third
  // answer is needed.
  desktop.chooseAnswers = {0, 2};
  EXPECT_EQ(Prepare(Action::kMove, {"\\site\\index.html", "\\site\\about.htm"}).outcome,
            ActionOutcome::kRefused);
}

TEST_F(PageSetTest, KeptFoldersAreBelowTheFolderCommonToTheSet) {
  settings.keepFolders = true;
  // No confirmation or choice is scripted: the copy reaches kDone without them, even though
  // index.html, outside the set, also uses some of these files. Only the folder of this answer
  // matters, since no x.htm is expected below.
  desktop.saveAnswers = {"\\out\\x.htm"};
  const PreparedSetAction prepared =
      Prepare(Action::kCopy, {"\\site\\about.htm", "\\site\\sub\\page.htm"});
  ASSERT_EQ(prepared.outcome, ActionOutcome::kDone);
  EXPECT_EQ(prepared.plan.keptCommon, "\\site\\");
  CarryOutAction(prepared.plan, fs);
  for (const char* copy : {"\\out\\about.htm", "\\out\\sub\\page.htm", "\\out\\style.css",
                           "\\out\\both.gif", "\\out\\Page_files\\own.gif", "\\out\\logo.gif"}) {
    EXPECT_TRUE(fs.Has(copy)) << copy;
  }
}

TEST_F(PageSetTest, EndsEarlyAsOnePageDoes) {
  const struct {
    Action action;
    std::string destination;
    ActionOutcome outcome;
  } cases[] = {
      {Action::kCopy, "\\site\\sub\\x.htm", ActionOutcome::kOwnDirectory},
      {Action::kCopy, "", ActionOutcome::kNoDestination},
      {Action::kMove, "\\out\\x.htm", ActionOutcome::kRefused},  // not confirmed
  };
  for (const auto& c : cases) {
    // A fresh desktop per case keeps unused answers from reaching the next one.
    desktop = ScriptedDesktop();
    // An empty destination scripts no answer at all, which stands for a save dialog that yields
    // nothing.
    if (!c.destination.empty()) {
      desktop.saveAnswers = {c.destination};
    }
    const PreparedSetAction prepared =
        Prepare(c.action, {"\\site\\index.html", "\\site\\sub\\page.htm"});
    EXPECT_EQ(prepared.outcome, c.outcome) << c.destination;
  }
  // One missing page gives the whole set an error, even though index.html exists.
  EXPECT_EQ(LoadPageSet({"\\site\\index.html", "\\site\\nothing.htm"}, settings, fs).error,
            "No such file " + ShownPath("\\site\\nothing.htm"));
  // Two spellings of one page are one page.
  EXPECT_EQ(LoadPageSet({"\\site\\index.html", "\\SITE\\INDEX.HTML"}, settings, fs).pages.size(),
            1u);
}

}  // namespace
}  // namespace tarvolin::testing
