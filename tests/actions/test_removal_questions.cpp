// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Before a move or a delete: the linked pages among the files, the files outside the page's folder
// and the files other pages use are asked for; a delete may go into the trash. On the fake file
// system, with pages loaded as the window loads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "actions/action_runner.h"
#include "analysis/entry_texts.h"
#include "analysis/page_loader.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "util/path_parts.h"

namespace tarvolin::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string kSite = "C:\\Users\\Me\\Site\\";
const std::string kPage = kSite + "Index.htm";
const std::string kThesis = "C:\\Users\\Documents\\thesis.doc";
const std::array<std::string, 3> kOutsideButtons = {"Да"_w, "Нет"_w, "Отмена"_w};
const std::array<std::string, 3> kSharedButtons = {"Оставить"_w, "Всё равно"_w, "Отмена"_w};

// The questions about shared files and about linked pages have the same buttons: they are told
// apart by their first words.
const std::string kSharedQuestion = "Эти файлы также используются страницами:\n"_w;
const std::string kLinkedQuestion =
    "Эти файлы — отдельные страницы, на которые ссылается страница:\n"_w;

bool Chose(const std::vector<std::string>& log, const std::string& button) {
  return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return line.rfind("choose ", 0) == 0 && line.find("[" + button + "|") != std::string::npos;
  });
}

// How many questions of the log start with the words.
std::ptrdiff_t Asked(const std::vector<std::string>& log, const std::string& opening) {
  return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
    return line.rfind("choose " + opening, 0) == 0;
  });
}

class RemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.extensions = TextLines({"gif", "css", "doc", "htm", "html"});
    fs.AddDirectory("D:\\Out");
  }

  // A fresh fixture, for the next case of a table.
  void Reset() {
    fs = FakeFileSystem{};
    desktop = ScriptedDesktop{};
    state = WindowState{};
    SetUp();
  }

  void LoadIndex(const std::string& text) {
    fs.AddFile(kPage, text);
    ASSERT_TRUE(LoadPage(state, kPage, fs, desktop, desktop));
    desktop.log.clear();
    fs.calls.clear();
  }

  ActionResult Run(Action action, Scope scope, std::deque<int> answers,
                   const RemovalPolicy& policy = {}) {
    state.action = action;
    desktop.confirmAnswers = {true, true};
    desktop.chooseAnswers = std::move(answers);
    desktop.saveAnswers = {"D:\\Out\\Index.htm"};
    return RunAction(state, scope, fs, desktop, policy);
  }

  // The result of each entry, by its reason word ("" when handled).
  static std::vector<std::string> Words(const ActionResult& result) {
    std::vector<std::string> words;
    for (const auto& entry : result.entries) {
      words.emplace_back(ReasonWord(entry));
    }
    return words;
  }

  FakeFileSystem fs;
  ScriptedDesktop desktop;
  WindowState state;
};

// A page that names a file two folders up.
class OutsideTest : public RemovalTest {
 protected:
  void SetUp() override {
    RemovalTest::SetUp();
    fs.AddFile(kSite + "logo.gif", "logo");
    fs.AddFile(kThesis, "thesis");
    LoadIndex("<img src=\"logo.gif\"><a href=\"..\\..\\Documents\\thesis.doc\">");
    ASSERT_THAT(state.fileList,
                ElementsAre(kSite + "logo.gif", kSite + "..\\..\\Documents\\thesis.doc"));
  }
};

TEST_F(OutsideTest, EachAnswerOfTheQuestion) {
  struct Case {
    const char* what;
    Action action;
    int answer;
    bool thesisStays;
    std::vector<std::string> words;  // file list, then page
  };
  const Case cases[] = {
      {"delete, no: the thesis stays", Action::kDelete, 1, true, {"", "outside", ""}},
      {"delete, yes: it goes too", Action::kDelete, 0, false, {"", "", ""}},
      {"move, no", Action::kMove, 1, true, {"", "outside", ""}},
      {"move, yes", Action::kMove, 0, false, {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs = FakeFileSystem{};
    desktop = ScriptedDesktop{};
    SetUp();
    const ActionResult result = Run(c.action, Scope::kPageAndFiles, {c.answer});
    EXPECT_EQ(result.outcome, ActionOutcome::kDone);
    EXPECT_EQ(Words(result), c.words);
    EXPECT_EQ(fs.Has(kThesis), c.thesisStays);
    EXPECT_FALSE(fs.Has(kSite + "logo.gif"));
    EXPECT_EQ(IsMarked(state.fileList[1]), !c.thesisStays);
    const std::string question = "choose "_w + "Эти файлы лежат вне папки страницы (1):\n"_w +
                                 ShownPath("C:\\Users\\Me\\Site\\..\\..\\Documents\\thesis.doc") +
                                 "\n\n" + "Их тоже "_w +
                                 (c.action == Action::kDelete ? "удалять"_w : "переносить"_w) +
                                 " ? [" + "Да|Нет|Отмена"_w + "] 1";
    EXPECT_EQ(std::count(desktop.log.begin(), desktop.log.end(), question), 1);
    EXPECT_FALSE(Chose(desktop.log, kSharedButtons[0]));
  }
}

TEST_F(OutsideTest, CancelTouchesNothing) {
  const ActionResult result = Run(Action::kDelete, Scope::kPageAndFiles, {2});
  EXPECT_EQ(result.outcome, ActionOutcome::kRefused);
  EXPECT_TRUE(fs.calls.empty());
  EXPECT_TRUE(fs.Has(kThesis) && fs.Has(kSite + "logo.gif") && fs.Has(kPage));
  EXPECT_EQ(desktop.log.back(), "wait off");
}

TEST_F(OutsideTest, CopyAsksNothing) {
  const ActionResult result = Run(Action::kCopy, Scope::kPageAndFiles, {});
  EXPECT_TRUE(result.AllHandled());
  EXPECT_FALSE(Chose(desktop.log, kOutsideButtons[0]));
  EXPECT_EQ(fs.Contents("D:\\Out\\thesis.doc"), "thesis");
}

// A run without a person settles the question by its policy and asks nothing.
TEST_F(OutsideTest, APolicyAnswersInsteadOfAQuestion) {
  ActionResult result = Run(Action::kDelete, Scope::kFilesOnly, {}, {Settle::kLeave, Settle::kAsk});
  EXPECT_EQ(Words(result), (std::vector<std::string>{"", "outside"}));
  EXPECT_TRUE(fs.Has(kThesis));
  EXPECT_TRUE(desktop.chooseAnswers.empty());
  EXPECT_FALSE(Chose(desktop.log, kOutsideButtons[0]));
  EXPECT_THAT(desktop.log.back(), HasSubstr("thesis.doc — "_w + "лежит вне папки страницы"_w));

  result = Run(Action::kDelete, Scope::kFilesOnly, {}, {Settle::kInclude, Settle::kAsk});
  EXPECT_FALSE(fs.Has(kThesis));
  EXPECT_EQ(Words(result), (std::vector<std::string>{"already-handled", ""}));
}

// Other spellings of the page's own folder are inside it: no question at all.
TEST_F(RemovalTest, SpellingsOfThePagesFolderAreInside) {
  fs.AddFile(kSite + "pics\\a.gif", "a");
  fs.AddFile(kSite + "b.gif", "b");
  LoadIndex(
      "<img src=\"pics\\..\\..\\Site\\pics\\a.gif\"><img src=\"c:\\users\\me\\SITE\\B.GIF\">");
  const ActionResult result = Run(Action::kDelete, Scope::kFilesOnly, {});
  EXPECT_TRUE(result.AllHandled());
  EXPECT_FALSE(Chose(desktop.log, kOutsideButtons[0]));
  EXPECT_FALSE(Chose(desktop.log, kSharedButtons[0]));
  // Nothing outside, nothing shared: the run is the one of old, with the checks under the cursor.
  EXPECT_THAT(desktop.log,
              ElementsAre("confirm " + "Вы хотите УДАЛЯТЬ ?"_w, "beep 0",
                          "confirm " + "Последний раз спрашиваю. УДАЛЯЕМ ?"_w, "wait on",
                          "wait off", "wait on", "wait off", "beep 0", "message " + "Готово !"_w));
}

// Three pages share style.css and logo.gif in one folder; a fourth file names logo.gif but is no
// page.
class SharedTest : public RemovalTest {
 protected:
  void SetUp() override {
    RemovalTest::SetUp();
    for (const char* name : {"style.css", "logo.gif", "own.gif", "notes.gif"}) {
      fs.AddFile(kSite + name, name);
    }
    fs.AddFile(kSite + "a.htm", "<link href=\"style.css\"><img src=\"LOGO.GIF\">");
    fs.AddFile(kSite + "b.HTML", "<link href=\".\\style.css\"><img src=\"logo.gif\">");
    fs.AddFile(kSite + "c.xhtml", "<img src=\"pics\\..\\logo.gif\">");
    fs.AddFile(kSite + "d.txt", "<img src=\"own.gif\"><img src=\"notes.gif\">");
    fs.AddFile(kSite + "sub\\e.htm", "<img src=\"..\\own.gif\">");  // not in the folder itself
    LoadIndex("<link href=\"style.css\"><img src=\"logo.gif\"><img src=\"own.gif\">");
  }
};

TEST_F(SharedTest, KeepIsTheDefaultAndTheOtherPagesKeepTheirFiles) {
  const ActionResult result = Run(Action::kMove, Scope::kPageAndFiles, {0});
  // The list holds logo.gif, own.gif, style.css (the extension list's order), then the page.
  EXPECT_EQ(Words(result), (std::vector<std::string>{"shared", "", "shared", ""}));
  EXPECT_TRUE(fs.Has(kSite + "style.css") && fs.Has(kSite + "logo.gif"));
  EXPECT_FALSE(fs.Has(kSite + "own.gif"));
  EXPECT_FALSE(fs.Has(kPage));
  const std::string question = "choose "_w + "Эти файлы также используются страницами:\n"_w +
                               ShownPath(kSite + "logo.gif") + " — a.htm, b.HTML, c.xhtml\n"_w +
                               ShownPath(kSite + "style.css") + " — a.htm, b.HTML\n\n"_w +
                               "«Оставить» — не трогать их, «Всё равно» — переносить и их. ["_w +
                               "Оставить|Всё равно|Отмена"_w + "] 0";
  EXPECT_EQ(std::count(desktop.log.begin(), desktop.log.end(), question), 1);

  for (const char* other : {"a.htm", "b.HTML", "c.xhtml"}) {
    WindowState page;
    page.extensions = state.extensions;
    ASSERT_TRUE(LoadPage(page, kSite + other, fs, desktop, desktop));
    for (const std::string& info : page.fileInfo) {
      EXPECT_EQ(info.rfind("? ", 0), std::string::npos) << other << " lost a file";
    }
  }
}

TEST_F(SharedTest, AllTheSameTakesThemAlongAndCancelTakesNothing) {
  ActionResult result = Run(Action::kDelete, Scope::kFilesOnly, {2});
  EXPECT_EQ(result.outcome, ActionOutcome::kRefused);
  EXPECT_TRUE(fs.Has(kSite + "own.gif"));
  EXPECT_TRUE(std::none_of(fs.calls.begin(), fs.calls.end(),
                           [](const std::string& call) { return call.rfind("read", 0) != 0; }));

  result = Run(Action::kDelete, Scope::kFilesOnly, {1});
  EXPECT_TRUE(result.AllHandled());
  EXPECT_FALSE(fs.Has(kSite + "style.css") || fs.Has(kSite + "logo.gif"));
}

// The check fails closed: a page it cannot read, or a folder it cannot list, may name any file,
// so the files no page it read names are kept unless the person takes them along all the same.
TEST_F(SharedTest, WhatTheCheckCannotReadKeepsTheFilesUnchecked) {
  struct Case {
    const char* what;
    std::function<void(FakeFileSystem&)> fault;
    std::string unread;
    std::vector<std::string> words;  // logo.gif, own.gif, style.css, the page
  };
  const Case cases[] = {
      {"another page",
       [](FakeFileSystem& files) { files.unreadable.insert(kSite + "b.HTML"); },
       kSite + "b.HTML",
       {"shared", "unchecked", "shared", ""}},
      {"the folder",
       [](FakeFileSystem& files) { files.unlistable.insert(kSite); },
       kSite,
       {"unchecked", "unchecked", "unchecked", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fault(fs);
    const ActionResult result = Run(Action::kMove, Scope::kPageAndFiles, {0});
    EXPECT_EQ(Words(result), c.words);
    EXPECT_TRUE(fs.Has(kSite + "own.gif"));
    const std::string unreadLine =
        ShownPath(kSite + "own.gif") + " — не прочитать: "_w + ShownPath(c.unread) + "\n"_w;
    EXPECT_EQ(Asked(desktop.log, "Эти файлы, возможно, используются другими страницами:\n"_w), 1);
    EXPECT_THAT(desktop.log, ::testing::Contains(HasSubstr(unreadLine)));
    EXPECT_THAT(ResultMessage(result), HasSubstr(ShownPath(kSite + "own.gif") + " — "_w +
                                                 "не удалось проверить, нужен ли он другим "
                                                 "страницам, оставлен (не прочитать: "_w +
                                                 ShownPath(c.unread) + ")"));
    Reset();
    fs.AddFile(kSite + "own.gif", "own");
    LoadIndex("<img src=\"own.gif\">");
    c.fault(fs);
    EXPECT_TRUE(Run(Action::kDelete, Scope::kFilesOnly, {1}).AllHandled());
    EXPECT_FALSE(fs.Has(kSite + "own.gif"));
    Reset();
    SharedTest::SetUp();
  }
}

// Pages that go along with the action use its files with it, not against it. They are linked
// pages, taken along "all the same".
TEST_F(SharedTest, PagesTheActionRemovesDoNotCount) {
  fs.Remove(kSite + "c.xhtml");
  LoadIndex("<img src=\"logo.gif\"><a href=\"a.htm\"><a href=\"b.html\">");
  const ActionResult result = Run(Action::kDelete, Scope::kFilesOnly, {1});
  EXPECT_TRUE(result.AllHandled()) << desktop.log.back();
  EXPECT_EQ(Asked(desktop.log, kSharedQuestion), 0);
}

TEST_F(SharedTest, APolicyKeepsOrIncludesWithoutAsking) {
  ActionResult result =
      Run(Action::kDelete, Scope::kFilesOnly, {}, {Settle::kLeave, Settle::kLeave});
  EXPECT_EQ(Words(result), (std::vector<std::string>{"shared", "", "shared"}));
  EXPECT_FALSE(Chose(desktop.log, kSharedButtons[0]));
  fs.calls.clear();
  result = Run(Action::kDelete, Scope::kFilesOnly, {}, {Settle::kLeave, Settle::kInclude});
  EXPECT_EQ(Words(result), (std::vector<std::string>{"", "already-handled", ""}));
  // An included check reads no page at all.
  EXPECT_TRUE(std::none_of(fs.calls.begin(), fs.calls.end(), [](const std::string& call) {
    return call == "read " + kSite + "a.htm";
  }));
}

// The page links to two pages of its own beside it, in two letter cases, and names a picture.
class LinkedTest : public RemovalTest {
 protected:
  const std::string kAbout = kSite + "about.html";
  const std::string kNews = kSite + "News.HTM";
  const std::string kLogo = kSite + "logo.gif";

  void SetUp() override {
    RemovalTest::SetUp();
    fs.AddFile(kLogo, "logo");
    fs.AddFile(kAbout, "<p>about</p>");
    fs.AddFile(kNews, "<p>news</p>");
    LoadIndex("<img src=\"logo.gif\"><a href=\"about.html\"><a href=\"News.HTM\">");
    ASSERT_THAT(state.fileList, ElementsAre(kLogo, kAbout, kNews));
  }

  static std::string Question(Action action, const std::vector<std::string>& lines) {
    std::string question = "choose " + kLinkedQuestion;
    for (const std::string& line : lines) {
      question += line + "\n";
    }
    return question + "\n" + "«Оставить» — не трогать их, «Всё равно» — "_w +
           (action == Action::kDelete ? "удалять"_w : "переносить"_w) + " и их. ["_w +
           "Оставить|Всё равно|Отмена"_w + "] 0";
  }
};

TEST_F(LinkedTest, EachAnswerOfTheQuestion) {
  struct Case {
    const char* what;
    Action action;
    int answer;
    bool done;                       // else cancelled before any file was touched
    bool pagesStay;                  // about.html and News.HTM
    std::vector<std::string> words;  // file list, then page
  };
  const Case cases[] = {
      {"delete, keep", Action::kDelete, 0, true, true, {"", "linked-page", "linked-page", ""}},
      {"delete, all the same", Action::kDelete, 1, true, false, {"", "", "", ""}},
      {"delete, cancel", Action::kDelete, 2, false, true, {}},
      {"move, keep", Action::kMove, 0, true, true, {"", "linked-page", "linked-page", ""}},
      {"move, all the same", Action::kMove, 1, true, false, {"", "", "", ""}},
      {"move, cancel", Action::kMove, 2, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    const ActionResult result = Run(c.action, Scope::kPageAndFiles, {c.answer});
    EXPECT_EQ(result.outcome, c.done ? ActionOutcome::kDone : ActionOutcome::kRefused);
    EXPECT_EQ(Words(result), c.words);
    EXPECT_EQ(Asked(desktop.log, kLinkedQuestion), 1);
    EXPECT_EQ(std::count(desktop.log.begin(), desktop.log.end(),
                         Question(c.action, {ShownPath(kAbout), ShownPath(kNews)})),
              1);
    EXPECT_EQ(Asked(desktop.log, kSharedQuestion), 0);
    EXPECT_FALSE(Chose(desktop.log, kOutsideButtons[0]));
    for (const std::string& page : {kNews, kAbout}) {
      EXPECT_EQ(fs.Has(page), c.pagesStay) << page;
      EXPECT_EQ(fs.Has("D:\\Out\\" + std::string(FileNamePart(page))),
                c.action == Action::kMove && !c.pagesStay)
          << page;
    }
    EXPECT_EQ(state.fileList[1] == "*" + kAbout, !c.pagesStay);
    EXPECT_EQ(state.fileList[2] == "*" + kNews, !c.pagesStay);
    EXPECT_NE(fs.Has(kLogo), c.done);
    EXPECT_NE(fs.Has(kPage), c.done);
    if (!c.done) {
      EXPECT_TRUE(std::none_of(fs.calls.begin(), fs.calls.end(), [](const std::string& call) {
        return call.rfind("read ", 0) != 0;
      }));
      EXPECT_EQ(desktop.log.back(), "wait off");
    } else if (c.pagesStay) {
      EXPECT_THAT(desktop.log.back(),
                  HasSubstr("about.html — "_w + "отдельная страница, на неё ссылаются"_w));
    }
  }
}

TEST_F(LinkedTest, CopyAsksNothing) {
  const ActionResult result = Run(Action::kCopy, Scope::kPageAndFiles, {});
  EXPECT_TRUE(result.AllHandled());
  EXPECT_EQ(Asked(desktop.log, kLinkedQuestion), 0);
  EXPECT_EQ(fs.Contents("D:\\Out\\about.html"), "<p>about</p>");
  EXPECT_TRUE(fs.Has(kAbout));
}

// The page itself in its own list (from its menu), a page that is missing and one handled before
// are not pages still to be removed: only about.html is asked about.
TEST_F(LinkedTest, TheQuestionNamesOnlyOtherPagesStillToBeRemoved) {
  LoadIndex(
      "<a href=\"Index.htm\"><img src=\"logo.gif\"><a href=\"gone.htm\"><a href=\"News.HTM\">"
      "<a href=\"about.html\">");
  ASSERT_THAT(state.fileList, ElementsAre(kLogo, kPage, kSite + "gone.htm", kNews, kAbout));
  state.fileList[3] = "*" + kNews;
  const ActionResult result = Run(Action::kDelete, Scope::kFilesOnly, {2});
  EXPECT_EQ(result.outcome, ActionOutcome::kRefused);
  EXPECT_EQ(std::count(desktop.log.begin(), desktop.log.end(),
                       Question(Action::kDelete, {ShownPath(kAbout)})),
            1);
  EXPECT_TRUE(fs.Has(kPage) && fs.Has(kAbout) && fs.Has(kNews));
}

TEST_F(LinkedTest, TheQuestionNamesTenPagesAtMost) {
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "p" + std::to_string(i + 10) + ".htm";
    fs.AddFile(kSite + name, "");
    text += "<a href=\"" + name + "\">";
    if (i < 10) {
      lines.push_back(ShownPath(kSite + name));
    }
  }
  lines.push_back("… и ещё 2"_w);
  LoadIndex(text);
  const ActionResult result = Run(Action::kMove, Scope::kFilesOnly, {0});
  EXPECT_EQ(std::count(desktop.log.begin(), desktop.log.end(), Question(Action::kMove, lines)), 1);
  EXPECT_EQ(std::count_if(
                result.entries.begin(), result.entries.end(),
                [](const EntryOutcome& entry) { return entry.reason == EntryReason::kLinkedPage; }),
            12);
}

// about.html uses logo.gif. Kept, it is one of the pages that stay, and the check of shared files
// keeps logo.gif for it; taken along, it uses nothing against the action.
TEST_F(LinkedTest, AKeptPageKeepsTheFilesItUses) {
  struct Case {
    const char* what;
    std::deque<int> answers;
    int sharedQuestions;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"keep, keep", {0, 0}, 1, {"shared", "linked-page", "linked-page", ""}},
      {"all the same", {1}, 0, {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    fs.AddFile(kAbout, "<img src=\"logo.gif\">");
    const ActionResult result = Run(Action::kMove, Scope::kPageAndFiles, c.answers);
    EXPECT_EQ(Words(result), c.words);
    EXPECT_TRUE(desktop.chooseAnswers.empty());
    const std::string shared = "choose " + kSharedQuestion + ShownPath(kLogo) + " — about.html\n"_w;
    EXPECT_EQ(std::count_if(desktop.log.begin(), desktop.log.end(),
                            [&](const std::string& line) { return line.rfind(shared, 0) == 0; }),
              c.sharedQuestions);
  }
}

// The page links to about.html beside it, which c.htm links to too, and to far.htm outside its
// folder, and it names thesis.doc outside it.
class LinkedElsewhereTest : public RemovalTest {
 protected:
  const std::string kAbout = kSite + "about.html";
  const std::string kFar = kSite + "..\\Other\\far.htm";
  const std::string kThesisNamed = kSite + "..\\..\\Documents\\thesis.doc";

  void SetUp() override {
    RemovalTest::SetUp();
    fs.AddFile(kAbout, "<p>about</p>");
    fs.AddFile("C:\\Users\\Me\\Other\\far.htm", "<p>far</p>");
    fs.AddFile(kThesis, "thesis");
    fs.AddFile(kSite + "c.htm", "<a href=\"about.html\">");
    LoadIndex(
        "<a href=\"about.html\"><a href=\"..\\Other\\far.htm\">"
        "<a href=\"..\\..\\Documents\\thesis.doc\">");
    ASSERT_THAT(state.fileList, ElementsAre(kThesisNamed, kAbout, kFar));
  }
};

// A page is named in one question: the one about linked pages, which tells that far.htm lies
// outside. Whether kept or taken along, neither the question about files outside nor the one
// about shared files names a page again.
TEST_F(LinkedElsewhereTest, APageIsNamedInOneQuestionOnly) {
  struct Case {
    const char* what;
    int answer;  // to the question about linked pages; files outside are left
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"keep", 0, {"outside", "linked-page", "linked-page", ""}},
      {"all the same", 1, {"outside", "", "", ""}},
  };
  const std::string linked = "choose " + kLinkedQuestion + ShownPath(kAbout) + "\n" +
                             ShownPath(kFar) + " — вне папки страницы\n\n"_w +
                             "«Оставить» — не трогать их, «Всё равно» — удалять и их. ["_w +
                             "Оставить|Всё равно|Отмена"_w + "] 0";
  const std::string outside = "choose "_w + "Эти файлы лежат вне папки страницы (1):\n"_w +
                              ShownPath(kThesisNamed) + "\n\n" + "Их тоже удалять ? ["_w +
                              "Да|Нет|Отмена"_w + "] 1";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    const ActionResult result = Run(Action::kDelete, Scope::kPageAndFiles, {c.answer, 1});
    EXPECT_EQ(Words(result), c.words);
    EXPECT_EQ(Asked(desktop.log, ""), 2);
    EXPECT_EQ(std::count(desktop.log.begin(), desktop.log.end(), linked), 1);
    EXPECT_EQ(std::count(desktop.log.begin(), desktop.log.end(), outside), 1);
    EXPECT_EQ(fs.Has(kAbout), c.answer == 0);
    EXPECT_EQ(fs.Has("C:\\Users\\Me\\Other\\far.htm"), c.answer == 0);
    EXPECT_TRUE(fs.Has(kThesis));
  }
}

// A run without a person: each fixed answer holds for every file it concerns, so a file goes
// only when each guard that concerns it lets it go.
TEST_F(LinkedElsewhereTest, APolicyAnswersEachGuardOnItsOwn) {
  struct Case {
    const char* what;
    RemovalPolicy policy;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"all left",
       {Settle::kLeave, Settle::kLeave, Settle::kLeave},
       {"outside", "linked-page", "linked-page", ""}},
      {"linked pages along",
       {Settle::kLeave, Settle::kLeave, Settle::kInclude},
       {"outside", "shared", "outside", ""}},
      {"everything along",
       {Settle::kInclude, Settle::kInclude, Settle::kInclude},
       {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    const ActionResult result = Run(Action::kDelete, Scope::kPageAndFiles, {}, c.policy);
    EXPECT_EQ(Words(result), c.words);
    EXPECT_EQ(Asked(desktop.log, ""), 0);
  }
}

TEST_F(RemovalTest, ADeleteIntoTheTrashLosesNothing) {
  for (const char* name : {"a.gif", "b.gif", "c.gif"}) {
    fs.AddFile(kSite + name, std::string("bytes of ") + name);
  }
  fs.untrashable.insert(kSite + "b.gif");
  LoadIndex("<img src=\"a.gif\"><img src=\"b.gif\"><img src=\"c.gif\">");
  state.useTrash = true;
  const ActionResult result = Run(Action::kDelete, Scope::kPageAndFiles, {});
  EXPECT_EQ(Words(result), (std::vector<std::string>{"", "no-trash", "", ""}));
  EXPECT_EQ(fs.Contents(kSite + "b.gif"), "bytes of b.gif");
  ASSERT_EQ(fs.trash.size(), 3u);
  EXPECT_EQ(fs.trash[0].contents, "bytes of a.gif");
  EXPECT_EQ(fs.trash[2].name, kPage);
  EXPECT_TRUE(std::none_of(fs.calls.begin(), fs.calls.end(),
                           [](const std::string& call) { return call.rfind("delete", 0) == 0; }));
  EXPECT_THAT(desktop.log.back(),
              HasSubstr("b.gif — "_w + "корзина не принимает файл, он не удалён"_w));
}

// The trash is for the delete command; a move removes its sources once their copies are safe.
TEST_F(RemovalTest, AMoveRemovesItsSourcesWhateverTheTrashSetting) {
  fs.AddFile(kSite + "a.gif", "a");
  LoadIndex("<img src=\"a.gif\">");
  state.useTrash = true;
  EXPECT_TRUE(Run(Action::kMove, Scope::kPageAndFiles, {}).AllHandled());
  EXPECT_TRUE(fs.trash.empty());
  EXPECT_EQ(fs.Contents("D:\\Out\\a.gif"), "a");
}

// The file work on another thread: it reports before every file, and a cancel stops it after the
// file in hand; the marks are made afterwards, on the caller's thread.
TEST_F(RemovalTest, ProgressAndCancelOnAnotherThread) {
  std::string text;
  for (int i = 0; i < 6; ++i) {
    const std::string name = "f" + std::to_string(i) + ".gif";
    fs.AddFile(kSite + name, std::string(100 * (i + 1), 'x'));
    text += "<img src=\"" + name + "\">";
  }
  LoadIndex(text);
  state.action = Action::kCopy;
  desktop.saveAnswers = {"D:\\Out\\Index.htm"};
  const PreparedAction prepared = PrepareAction(state, Scope::kFilesOnly, fs, desktop);
  ASSERT_EQ(prepared.outcome, ActionOutcome::kDone);

  std::vector<ActionProgress> seen;
  ActionResult result;
  std::thread worker([&] {
    result = CarryOutAction(prepared.plan, fs, [&](const ActionProgress& progress) {
      seen.push_back(progress);
      return progress.filesDone < 2;  // the cancel comes while the second file is in hand
    });
  });
  worker.join();
  FinishAction(state, result, desktop, desktop);

  ASSERT_EQ(seen.size(), 4u);  // before f0, f1, f2 (refused), and the end
  EXPECT_EQ(seen[0].filesTotal, 6u);
  EXPECT_EQ(seen[0].bytesTotal, 2100u);
  EXPECT_EQ(seen[1].current, kSite + "f1.gif");
  EXPECT_EQ(seen[1].bytesDone, 100u);
  EXPECT_EQ(seen[3].filesDone, 2u);
  EXPECT_EQ(seen[3].bytesDone, 300u);
  EXPECT_TRUE(seen[3].current.empty());
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(Words(result),
            (std::vector<std::string>{"", "", "cancelled", "cancelled", "cancelled", "cancelled"}));
  EXPECT_EQ(state.fileList[1], "*" + kSite + "f1.gif");
  EXPECT_EQ(state.fileList[2], kSite + "f2.gif");
  EXPECT_FALSE(fs.Has("D:\\Out\\f2.gif"));
  EXPECT_THAT(desktop.log.back(), HasSubstr("Действие отменено."_w));
  EXPECT_THAT(desktop.log.back(), HasSubstr("Обработано: 2, не обработано: 4."_w));
}

}  // namespace
}  // namespace tarvolin::testing
