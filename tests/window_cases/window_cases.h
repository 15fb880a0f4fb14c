// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests that hold for every window of the program, whatever draws it: a table of
// cases written against a WindowDriver, which each window implements with its own toolkit's
// events (Qt's events, Win32's messages). The commands behind them are the controller's, so the
// same case shows that both windows forward the same input to the same command and show its
// result.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/window_state.h"
#include "controller/window_controller.h"
#include "platform/code_page.h"
#include "platform/desktop.h"
#include "platform/host_path.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/fake_folder_lister.h"
#include "tests/fakes/scripted_desktop.h"
#include "util/text.h"

namespace tarvolin::testing {

// The failures of one case, with where each was found.
class CaseCheck {
 public:
  // Records the failure and lets the case run on, so one run can report several. Code after a
  // failed check must therefore not rely on what was checked.
  void Fail(const std::string& what, const char* file, int line) {
    failures.push_back(std::string(file) + ":" + std::to_string(line) + ": " + what);
  }
  // The two sides may have different types as long as == and Printed take them. The message is put
  // together only when they differ.
  template <typename A, typename B>
  void Equal(const A& actual, const B& expected, const char* what, const char* file, int line) {
    if (!(actual == expected)) {
      std::ostringstream out;
      out << what << "\n  actual:   " << Printed(actual) << "\n  expected: " << Printed(expected);
      Fail(out.str(), file, line);
    }
  }

  // Filled in the order the checks failed; empty when none did.
  std::vector<std::string> failures;

 private:
  // Program text is shown in UTF-8, so that a failure reads.
  static std::string Printed(const std::string& text) { return "\"" + Cp1251ToUtf8(text) + "\""; }
  // Without this overload the general template would be the better match for a pointer and would
  // write the bytes out without turning them into UTF-8.
  static std::string Printed(const char* text) { return Printed(std::string(text)); }
  template <typename T>
  static std::string Printed(const std::vector<T>& items) {
    std::string out = "{";
    for (const T& item : items) {
      // The text is longer than its opening brace from the second item on, which is when a comma
      // is due, as in {"a", "b"}. Each item goes through Printed again, so strings are quoted and
      // recoded here too.
      out += (out.size() > 1 ? ", " : "") + Printed(item);
    }
    return out + "}";
  }
  // Scoped enumerations have no stream output, so an enumerator is shown by its number; a bool
  // comes out as 1 or 0.
  template <typename T>
  static std::string Printed(const T& value) {
    std::ostringstream out;
    if constexpr (std::is_enum_v<T>) {
      out << static_cast<int>(value);
    } else {
      out << value;
    }
    return out.str();
  }
};

// Both macros expect a CaseCheck named check in scope. They are macros so that the file, the line
// and the wording of the condition come from the place of use.
#define CASE_CHECK(condition) \
  ((condition) ? void() : check.Fail("failed: " #condition, __FILE__, __LINE__))
// The preprocessor splits arguments at commas outside parentheses, braces not counting, so an
// expected list of two or more items has to stand in parentheses. A list with one item needs none.
#define CASE_CHECK_EQ(actual, expected) \
  check.Equal((actual), (expected), #actual " == " #expected, __FILE__, __LINE__)

// The lists of the first page of the notebook.
enum class List { kInfo, kFiles };
// The keys of the main menu's shortcuts.
enum class Key { kF4, kCtrlR, kF5 };
// The items of the main menu and the pop-up menu by the form's names.
enum class Item { kN3, kN4, kN5, kN11, kN13, kN7, kN8 };

// What the About box showed while it was up.
struct AboutSeen {
  // False until a driver has seen the box, so a box that does not appear fails the case instead of
  // passing with empty texts.
  bool shown = false;
  bool ownerBlocked = false;  // the main window took no input meanwhile
  std::string title, product, version, recursionNote, folderNote;
};

// One window under test, over the fixture's file system and desktop. Texts are program text
// (Windows-1251), paths program paths; the driver turns them into what its toolkit takes.
class WindowDriver {
 public:
  // Lets a driver be destroyed through a pointer to this interface.
  virtual ~WindowDriver() = default;

  // Creates the window, which restores the state from the files in the main folder, and shows it.
  virtual void Open() = 0;
  // Closes it as the user does: the state goes into the state files.
  virtual void Close() = 0;
  // Gives the cases direct access to the state behind the window, both to check it and to set it
  // up without going through input. A case that closes and opens the window asks again afterwards.
  virtual WindowController& Controller() = 0;

  // The cases look at the result in the very next statement, so a driver must return only after
  // the command has run to its end, dialogs included. The same goes for the other methods that
  // send input.
  virtual void Press(Key key) = 0;
  virtual void Choose(Item item) = 0;
  // The pop-up menu of the file list on the row under the mouse, and its item.
  virtual void RightClickAndChoose(int row, Item item) = 0;
  // Selecting a row in one list also selects the row of the same number in the other, or clears
  // the selection there when it has no such row.
  virtual void ClickRow(List list, int row) = 0;
  // The Down key in the file list.
  virtual void PressDownInFileList() = 0;
  // The row counted from 0, or -1 when none is selected.
  virtual int SelectedRow(List list) = 0;
  virtual int RowCount(List list) = 0;
  virtual std::string Row(List list, int row) = 0;
  // Drops the files (program paths) on the window; false when it refused them.
  virtual bool Drop(const std::vector<std::string>& paths) = 0;

  // The text a control shows: Edit1, Memo1 to Memo4 and CheckReport, the page of the folder check
  // (lines ended by '\n'), Label4, Label5.
  virtual std::string Text(const std::string& control) = 0;
  virtual void ClickActionChoice(Action action) = 0;
  virtual void ClickCharsetChoice(Charset charset) = 0;
  // The number of the chosen Action, to be compared with the enumerator cast to int.
  virtual int ActionChoice() = 0;
  // The number of the chosen Charset, or -1 while none is chosen, as before a page is loaded.
  virtual int CharsetChoice() = 0;
  // Whether the action choice is drawn red with white text.
  virtual bool ActionChoiceRed() = 0;
  virtual void ClickCheckBox(const std::string& control) = 0;
  virtual bool Checked(const std::string& control) = 0;
  virtual void ClickButton1() = 0;
  // Replaces the extension list with the lines typed, Enter between them.
  virtual void TypeExtensions(const std::vector<std::string>& lines) = 0;
  virtual Tab ShownTab() = 0;
  virtual void FocusList(List list) = 0;
  // Whether Label2, the pop-up menu's hint, shows.
  virtual bool MenuHintShown() = 0;
  // Triggers "?", looks at the box and closes it with Enter.
  virtual AboutSeen ShowAbout() = 0;
};

// The fixture of a case: a page of three files in an in-memory file system with its folders,
// which a case hands to the controller when it needs them, and a desktop that answers from a
// script.
struct CaseFixture {
  // The folder lister is built on the file system, so fs has to be declared before it: members are
  // initialised from top to bottom and destroyed in the reverse order.
  std::unique_ptr<FakeFileSystem> fs = std::make_unique<FakeFileSystem>();
  std::unique_ptr<FakeFolderLister> folders = std::make_unique<FakeFolderLister>(*fs);
  std::unique_ptr<ScriptedDesktop> desktop = std::make_unique<ScriptedDesktop>();
};

// Ends with a backslash because the cases append the names of state files directly to it.
inline const std::string kCaseMainDir = "\\prog\\";
inline const std::string kCasePage = "\\site\\index.htm";

// Names three files, in the order in which the cases expect them as rows: logo.gif, next.html,
// photo.jpg. The neighbouring literals are joined into one before the suffix _w is applied, so it
// covers the whole page and not only the lines that carry it.
inline std::string CaseSitePage() {
  return "<html><head><meta content=\"text/html; charset=windows-1251\"></head>\r\n"
         "<body><h1>Заголовок страницы</h1>\r\n"_w
         "<img src=\"logo.gif\"> <a href=\"next.html\">Дальше</a>\r\n"_w
         "<img src=\"photo.jpg\">\r\n"
         "</body></html>\r\n";
}

inline void SetUpCaseFixture(CaseFixture& fixture) {
  FakeFileSystem& fs = *fixture.fs;
  fs.AddDirectory(kCaseMainDir);
  fs.AddFile(kCasePage, CaseSitePage());
  // With the 13 bytes of next.html and the 3 of photo.jpg the files add up to 1516 bytes, the 1,5
  // КБ that the cases expect in Label5.
  fs.AddFile("\\site\\logo.gif", std::string(1500, 'g'));
  fs.AddFile("\\site\\next.html", "<html></html>");
  fs.AddFile("\\site\\photo.jpg", "jpg");
}

// The dialogs, boxes and starts the desktop was asked for, in order.
inline std::vector<std::string> Asked(const std::vector<std::string>& log) {
  std::vector<std::string> asked;
  for (const std::string& line : log) {
    for (const char* kind : {"message ", "information ", "error ", "exception ", "confirm ",
                             "choose ", "open ", "save ", "start "}) {
      // Searching backwards from position 0 can match only at the very start of the line, so the
      // word inside a message or path does not count.
      if (line.rfind(kind, 0) == 0) {
        asked.push_back(line);
        break;
      }
    }
  }
  return asked;
}

// The function gets the window, its fixture and the place for failures as arguments, so a case
// keeps no state of its own between runs.
struct WindowCase {
  const char* name;
  std::function<void(WindowDriver& window, CaseFixture& fixture, CaseCheck& check)> run;
};

// A case is named by its name in a test's output.
inline void PrintTo(const WindowCase& windowCase, std::ostream* out) {
  *out << windowCase.name;
}

// Builds the table anew on each call. The helpers below are local to this function while the cases
// outlive it, so the cases that use them capture them by copy.
inline std::vector<WindowCase> WindowCases() {
  using F = CaseFixture;
  // The answer has to be queued before the key is pressed, because the dialog asks for it while
  // the command runs.
  const auto loadSitePage = [](WindowDriver& window, F& fixture) {
    fixture.desktop->openAnswers.push_back(kCasePage);
    window.Press(Key::kF4);
  };
  // Reads the rows back from the window and not from the state, so it shows what the user would
  // see.
  const auto rows = [](WindowDriver& window, List list) {
    std::vector<std::string> shown;
    for (int row = 0; row < window.RowCount(list); ++row) {
      shown.push_back(window.Row(list, row));
    }
    return shown;
  };
  // Writes the two lists straight into the state, without a page or files on the disk. The cases
  // count on ShowTab to bring the window up to date and to make the lists the visible page.
  const auto setLists = [](WindowDriver& window, std::vector<std::string> files,
                           std::vector<std::string> info) {
    window.Controller().State().fileList = std::move(files);
    window.Controller().State().fileInfo = std::move(info);
    window.Controller().ShowTab(Tab::kFiles);
  };
  return {
      {"startShowsTheRestoredState",
       [](WindowDriver& window, F&, CaseCheck& check) {
         // The fixture's main folder holds no state files, so this case sees what the program
         // starts with when there is nothing to restore.
         window.Open();
         CASE_CHECK_EQ(window.ShownTab(), Tab::kPageText);
         const std::string extensions = window.Text("Memo4");
         CASE_CHECK(extensions.find("GIF\n") != std::string::npos);
         CASE_CHECK(extensions.find("HTML\n") != std::string::npos);
         // No page has been read, so neither charset is chosen.
         CASE_CHECK_EQ(window.CharsetChoice(), -1);
         CASE_CHECK_EQ(window.ActionChoice(), static_cast<int>(Action::kCopy));
         CASE_CHECK(!window.ActionChoiceRed());
         CASE_CHECK(!window.MenuHintShown());
         CASE_CHECK(window.Checked("CheckBox1"));
         CASE_CHECK(window.Checked("CheckBox5"));
       }},
      {"f4OpensThePageAndShowsItBeforeTheMessage",
       [=](WindowDriver& window, F& fixture, CaseCheck& check) {
         window.Open();
         loadSitePage(window, fixture);
         // The first entry is "open " with nothing behind it: there is no earlier page to preset
         // the dialog with. The list also fixes the order, the dialog first and one message at the
         // end.
         CASE_CHECK_EQ(
             Asked(fixture.desktop->log),
             (std::vector<std::string>{"open ", "message Загрузка страницы завершилась"_w}));
         CASE_CHECK_EQ(window.Text("Edit1"), ShownPath(kCasePage));
         CASE_CHECK_EQ(rows(window, List::kFiles),
                       (std::vector<std::string>{ShownPath("\\site\\logo.gif"),
                                                 ShownPath("\\site\\next.html"),
                                                 ShownPath("\\site\\photo.jpg")}));
         CASE_CHECK_EQ(window.RowCount(List::kInfo), 3);
         CASE_CHECK(window.Text("Memo1").find("Заголовок страницы"_w) != std::string::npos);
         const WindowState& state = window.Controller().State();
         // Both lists must hold something, or the two comparisons below would also pass with empty
         // memos.
         CASE_CHECK(state.links.Count() > 0 && state.pageLinks.Count() > 0);
         CASE_CHECK_EQ(window.Text("Memo2"), state.links.Joined("\n"));
         CASE_CHECK_EQ(window.Text("Memo3"), state.pageLinks.Joined("\n"));
         CASE_CHECK_EQ(window.ShownTab(), Tab::kPageText);
         CASE_CHECK_EQ(window.CharsetChoice(), static_cast<int>(Charset::kWindows));
         CASE_CHECK_EQ(window.Text("Label5"),
                       "Файлов: 3 · нет на диске: 0 · 1,5 КБ · отмечено «*»: 0"_w);
         // F4 again presets the dialog with the page.
         fixture.desktop->openAnswers.push_back(std::nullopt);
         // An empty optional stands for a dialog that was cancelled. The path the dialog was
         // preset with is still in the log.
         window.Press(Key::kF4);
         CASE_CHECK_EQ(Asked(fixture.desktop->log).back(), "open " + kCasePage);
       }},
      {"ctrlRReadsThePageAgain",
       [=](WindowDriver& window, F& fixture, CaseCheck& check) {
         window.Open();
         loadSitePage(window, fixture);
         // Replaces the page on the disk after it was loaded, so the single row below can come
         // only from a second reading.
         fixture.fs->AddFile(kCasePage, "<img src=\"photo.jpg\">\r\n");
         window.Press(Key::kCtrlR);
         CASE_CHECK_EQ(rows(window, List::kFiles),
                       std::vector<std::string>{ShownPath("\\site\\photo.jpg")});
         CASE_CHECK_EQ(window.ShownTab(), Tab::kPageText);
       }},
      {"f5CopiesAndMarksWhatWasCopied",
       [=](WindowDriver& window, F& fixture, CaseCheck& check) {
         fixture.fs->AddDirectory("\\out");
         window.Open();
         loadSitePage(window, fixture);
         // Drops the lines of the loading, so that the comparison below starts with the save
         // dialog.
         fixture.desktop->log.clear();
         fixture.desktop->saveAnswers.push_back("\\out\\index.htm");
         window.Press(Key::kF5);
         CASE_CHECK_EQ(Asked(fixture.desktop->log),
                       (std::vector<std::string>{"save " + kCasePage, "message Готово !"_w}));
         for (const char* copied : {"\\out\\index.htm", "\\out\\logo.gif", "\\out\\photo.jpg"}) {
           CASE_CHECK(fixture.fs->Has(copied));
         }
         // The star goes in front of the path and marks an entry as done, for the page as well as
         // for the files.
         CASE_CHECK_EQ(window.Text("Edit1"), "*" + ShownPath(kCasePage));
         CASE_CHECK_EQ(window.Row(List::kFiles, 0), "*" + ShownPath("\\site\\logo.gif"));
         CASE_CHECK_EQ(window.ShownTab(), Tab::kFiles);
         // The same count and size as before the copying, so the stars do not disturb the
         // measuring; only the number of marked entries goes from 0 to 3.
         CASE_CHECK_EQ(window.Text("Label5"),
                       "Файлов: 3 · нет на диске: 0 · 1,5 КБ · отмечено «*»: 3"_w);
       }},
      {"theMenusActOnTheirScope",
       [=](WindowDriver& window, F& fixture, CaseCheck& check) {
         window.Open();
         struct Scope {
           Item item;
           SaveTarget target;
           std::string dir;
         };
         // The two items are each other's opposite: kN4 copies index.htm without logo.gif, kN5
         // copies logo.gif without index.htm. Each round has a folder of its own, so the first
         // cannot leave files behind for the second.
         for (const Scope& scope : {Scope{Item::kN4, SaveTarget::kFile, "\\out4\\"},
                                    Scope{Item::kN5, SaveTarget::kFolder, "\\out5\\"}}) {
           // Cuts the final backslash, "\\out4\\" becoming "\\out4".
           fixture.fs->AddDirectory(scope.dir.substr(0, scope.dir.size() - 1));
           // Loading again gives the second round a list without the marks of the first.
           loadSitePage(window, fixture);
           fixture.desktop->saveTargets.clear();
           fixture.desktop->saveAnswers.push_back(scope.dir + "index.htm");
           window.Choose(scope.item);
           CASE_CHECK_EQ(fixture.desktop->saveTargets, std::vector<SaveTarget>{scope.target});
           CASE_CHECK_EQ(fixture.fs->Has(scope.dir + "index.htm"),
                         scope.target == SaveTarget::kFile);
           CASE_CHECK_EQ(fixture.fs->Has(scope.dir + "logo.gif"),
                         scope.target == SaveTarget::kFolder);
         }
       }},
      {"clearAllKeepsTheExtensionsAndOptions",
       [=](WindowDriver& window, F& fixture, CaseCheck& check) {
         window.Open();
         loadSitePage(window, fixture);
         // Moves the choice away from copying, so that its return to kCopy after the clearing can
         // be seen.
         window.ClickActionChoice(Action::kDelete);
         const std::string extensions = window.Text("Memo4");
         window.Choose(Item::kN11);
         for (const char* memo : {"Memo1", "Memo2", "Memo3", "Edit1", "Label5"}) {
           CASE_CHECK_EQ(window.Text(memo), std::string());
         }
         CASE_CHECK_EQ(window.RowCount(List::kFiles), 0);
         CASE_CHECK_EQ(window.RowCount(List::kInfo), 0);
         CASE_CHECK_EQ(window.ActionChoice(), static_cast<int>(Action::kCopy));
         CASE_CHECK(!window.ActionChoiceRed());
         CASE_CHECK_EQ(window.CharsetChoice(), -1);
         CASE_CHECK_EQ(window.Text("Memo4"), extensions);
         CASE_CHECK(window.Checked("CheckBox1"));
         // The loading and the beep of the delete choice have left lines behind. After this, the
         // empty log shows that F5 without a page asks and reports nothing at all.
         fixture.desktop->log.clear();
         window.Press(Key::kF5);
         CASE_CHECK(fixture.desktop->log.empty());
       }},
      {"charsetChoiceRecodesAndBack",
       [=](WindowDriver& window, F& fixture, CaseCheck& check) {
         window.Open();
         loadSitePage(window, fixture);
         const std::string shown = window.Text("Memo1");
         const std::vector<std::string> loaded = window.Controller().State().pageText.Lines();
         // Recoding text that already is in the chosen charset would garble it, so a click on the
         // current choice must leave the lines alone.
         window.ClickCharsetChoice(Charset::kWindows);  // already chosen: no change
         CASE_CHECK_EQ(window.Controller().State().pageText.Lines(), loaded);
         window.ClickCharsetChoice(Charset::kKoi8r);
         std::string koi = loaded[1];
         WinToKoiText(koi);
         CASE_CHECK_EQ(std::string(window.Controller().State().pageText[1]), koi);
         // The memo shows the recoded bytes as they are, as if they were Windows-1251, and does
         // not translate them back.
         CASE_CHECK(window.Text("Memo1").find(koi) != std::string::npos);
         CASE_CHECK_EQ(window.CharsetChoice(), static_cast<int>(Charset::kKoi8r));
         window.ClickCharsetChoice(Charset::kWindows);
         CASE_CHECK_EQ(window.Text("Memo1"), shown);
       }},
      {"deleteChoiceIsRedAndBeeps",
       [](WindowDriver& window, F& fixture, CaseCheck& check) {
         window.Open();
         window.ClickActionChoice(Action::kDelete);
         CASE_CHECK_EQ(window.Controller().State().action, Action::kDelete);
         // The whole log is compared here, not only what Asked keeps, because the beep is the
         // point.
         CASE_CHECK_EQ(fixture.desktop->log, std::vector<std::string>{"beep 0"});
         CASE_CHECK(window.ActionChoiceRed());
         window.ClickActionChoice(Action::kMove);
         CASE_CHECK_EQ(window.Controller().State().action, Action::kMove);
         // Still the one line from before: choosing to move makes no sound.
         CASE_CHECK_EQ(fixture.desktop->log.size(), std::size_t{1});
         CASE_CHECK(!window.ActionChoiceRed());
       }},
      {"listsSelectTogether",
       [=](WindowDriver& window, F&, CaseCheck& check) {
         window.Open();
         setLists(window, {"\\a.gif", "\\b.gif", "\\c.gif"},
                  {"1   -> [1]", "2   -> [2]", "3   -> [3]"});
         // The pairing is tried from each list in turn, with a different row each time, so that a
         // selection left over from the step before would show.
         window.ClickRow(List::kInfo, 1);
         CASE_CHECK_EQ(window.SelectedRow(List::kFiles), 1);
         window.ClickRow(List::kFiles, 0);
         CASE_CHECK_EQ(window.SelectedRow(List::kInfo), 0);
         // The key goes to the control with the focus, so the file list must have it first. Down
         // then leads from row 0 to row 1 and takes the other list along.
         window.FocusList(List::kFiles);
         window.PressDownInFileList();
         CASE_CHECK_EQ(window.SelectedRow(List::kFiles), 1);
         CASE_CHECK_EQ(window.SelectedRow(List::kInfo), 1);
       }},
      {"removeFromTheListKeepsThePairsInStep",
       [=](WindowDriver& window, F&, CaseCheck& check) {
         window.Open();
         // Three files but only two info rows, so the last file has no partner.
         setLists(window, {"\\a.gif", "\\b.gif", "\\c.gif"}, {"1   -> [1]", "2   -> [2]"});
         window.ClickRow(List::kInfo, 0);
         window.ClickRow(List::kFiles, 2);  // no info row to go with it
         // The selection of row 0 must not stay behind, or the lists would point at different
         // files.
         CASE_CHECK_EQ(window.SelectedRow(List::kInfo), -1);
         // The right button opens the menu on the selected entry and selects nothing.
         window.RightClickAndChoose(0, Item::kN8);
         // The menu was opened over row 0, yet the selected row 2 is the one removed.
         CASE_CHECK_EQ(window.Controller().State().fileList,
                       (std::vector<std::string>{"\\a.gif", "\\b.gif"}));
         window.ClickRow(List::kInfo, 0);
         CASE_CHECK_EQ(window.SelectedRow(List::kFiles), 0);
         // Again the mouse is on another row than the selection: \a.gif at row 0 goes, and its
         // info row with it, so that "2   -> [2]" stays beside \b.gif.
         window.RightClickAndChoose(1, Item::kN8);
         CASE_CHECK_EQ(window.Controller().State().fileList, std::vector<std::string>{"\\b.gif"});
         CASE_CHECK_EQ(window.Controller().State().fileInfo,
                       std::vector<std::string>{"2   -> [2]"});
         CASE_CHECK_EQ(rows(window, List::kFiles), std::vector<std::string>{ShownPath("\\b.gif")});
         // With nothing selected the command must do nothing, so the last entry survives.
         window.Choose(Item::kN8);  // the removal took the selection with it
         CASE_CHECK_EQ(window.Controller().State().fileList.size(), std::size_t{1});
       }},
      {"startOpensTheSelectedFile",
       [=](WindowDriver& window, F& fixture, CaseCheck& check) {
         window.Open();
         // The second entry carries a mark and spaces on both sides, as an entry in the list may.
         // The path that is started has neither.
         setLists(window, {"\\site\\index.htm", " *\\site\\logo.gif ", "\\site\\gone.gif"},
                  {"0.001   -> [1]", "1.500   -> [2]", "?   -> [3]"});
         window.Choose(Item::kN7);  // nothing selected
         CASE_CHECK(Asked(fixture.desktop->log).empty());
         window.ClickRow(List::kFiles, 1);
         // The menu opens over row 2 while row 1 is selected, and the selected file is the one
         // started.
         window.RightClickAndChoose(2, Item::kN7);
         CASE_CHECK_EQ(Asked(fixture.desktop->log),
                       std::vector<std::string>{"start \\site\\logo.gif"});
         // The fixture has no gone.gif, so the user is told that the file is missing and nothing
         // is started.
         window.ClickRow(List::kFiles, 2);
         window.Choose(Item::kN7);
         CASE_CHECK_EQ(
             Asked(fixture.desktop->log).back(),
             "information Такой файл = \""_w + ShownPath("\\site\\gone.gif") + "\" не найден !"_w);
       }},
      {"aNewPageStartsWithoutASelection",
       [=](WindowDriver& window, F& fixture, CaseCheck& check) {
         window.Open();
         loadSitePage(window, fixture);
         window.ClickRow(List::kFiles, 1);
         CASE_CHECK_EQ(window.SelectedRow(List::kFiles), 1);
         // The same page again, so the list has as many rows as before and a kept selection would
         // still fit. It must be cleared all the same, in both lists.
         loadSitePage(window, fixture);
         CASE_CHECK_EQ(window.SelectedRow(List::kFiles), -1);
         CASE_CHECK_EQ(window.SelectedRow(List::kInfo), -1);
       }},
      {"hintShowsWhileTheFileListHasTheFocus",
       [](WindowDriver& window, F&, CaseCheck& check) {
         window.Open();
         window.Controller().ShowTab(Tab::kFiles);
         // Showing the page of the lists does not give the file list the focus, so the hint is
         // still hidden.
         CASE_CHECK(!window.MenuHintShown());
         window.FocusList(List::kFiles);
         CASE_CHECK(window.MenuHintShown());
         window.FocusList(List::kInfo);
         CASE_CHECK(!window.MenuHintShown());
       }},
      {"dropLoadsAPageOnlyAndTheFirstFileOnly",
       [](WindowDriver& window, F& fixture, CaseCheck& check) {
         fixture.fs->AddFile("\\site\\page.HTML", CaseSitePage());
         // The text file has the content of a page, so it is turned down by its name and not by
         // what is in it. The capitals in page.HTML show that the extension may be written either
         // way.
         fixture.fs->AddFile("\\site\\notes.txt", CaseSitePage());
         window.Open();
         window.Controller().ShowTab(Tab::kFiles);
         // The page comes second here and is ignored, because with a text file in front the drop
         // loads nothing. The window still accepts the drop and goes to the first page of the
         // notebook.
         CASE_CHECK(window.Drop({"\\site\\notes.txt", kCasePage}));
         CASE_CHECK_EQ(window.ShownTab(), Tab::kPageText);
         CASE_CHECK(Asked(fixture.desktop->log).empty());
         CASE_CHECK_EQ(window.Text("Edit1"), std::string());
         // A page that does not exist is passed over without a message.
         CASE_CHECK(window.Drop({"\\site\\missing.htm"}));
         CASE_CHECK(Asked(fixture.desktop->log).empty());
         CASE_CHECK(window.Drop({"\\site\\page.HTML", "\\site\\notes.txt"}));
         CASE_CHECK_EQ(Asked(fixture.desktop->log),
                       std::vector<std::string>{"message Загрузка страницы завершилась"_w});
         CASE_CHECK_EQ(window.Text("Edit1"), ShownPath("\\site\\page.HTML"));
         CASE_CHECK_EQ(window.RowCount(List::kFiles), 3);
         // The wait cursor has to be taken back once the loading is over.
         CASE_CHECK(!fixture.desktop->waitCursor);
       }},
      {"aDropOfSeveralPagesActsOnAllOfThem",
       [](WindowDriver& window, F& fixture, CaseCheck& check) {
         fixture.fs->AddFile("\\site\\page.HTML", "<img src=\"logo.gif\">\r\n");
         fixture.fs->AddDirectory("\\out");
         window.Open();
         window.Controller().SetFolders(*fixture.folders);
         // The answers are queued before the drop, since the question and the save dialog come up
         // while it is being handled.
         fixture.desktop->confirmAnswers = {true};
         fixture.desktop->saveAnswers = {"\\out\\index.htm"};
         CASE_CHECK(window.Drop({kCasePage, "\\site\\page.HTML"}));
         const std::vector<std::string> asked = Asked(fixture.desktop->log);
         // The question, one save dialog and the closing message: two pages do not lead to two
         // dialogs.
         CASE_CHECK_EQ(asked.size(), std::size_t{3});
         // A failed check does not end the case, so the list is tested for being empty before its
         // first entry is touched.
         CASE_CHECK(!asked.empty() &&
                    asked[0].starts_with("confirm " + "Перетащено HTML-страниц: 2."_w));
         CASE_CHECK(!asked.empty() && asked.back() == "message Готово !"_w);
         // The name answered in the dialog serves the first page; the second goes into the same
         // folder under its own name.
         for (const char* copied :
              {"\\out\\index.htm", "\\out\\page.HTML", "\\out\\logo.gif", "\\out\\photo.jpg"}) {
           CASE_CHECK(fixture.fs->Has(copied));
         }
         // The pages were worked through without being loaded into the window.
         CASE_CHECK_EQ(window.Text("Edit1"), std::string());
         CASE_CHECK_EQ(window.ShownTab(), Tab::kFiles);
       }},
      {"checkFolderShowsItsReportOnAPageOfItsOwn",
       [](WindowDriver& window, F& fixture, CaseCheck& check) {
         fixture.fs->AddFile("\\site\\sub\\broken.htm", "<img src=\"gone.gif\">\r\n");
         window.Open();
         // The controller needs a folder lister before it can walk a folder, so this comes before
         // the command is chosen.
         window.Controller().SetFolders(*fixture.folders);
         fixture.desktop->folderAnswers = {"\\site\\"};
         window.Choose(Item::kN13);
         CASE_CHECK_EQ(window.ShownTab(), Tab::kCheck);
         // The three pages are index.htm, next.html and sub\broken.htm. index.htm names three
         // files that exist, next.html none and broken.htm one that does not, which gives 4 named
         // and 1 missing.
         CASE_CHECK_EQ(window.Text("CheckReport"),
                       "Папка: "_w + ShownPath("\\site\\") + "\n\n" +
                           ShownPath("\\site\\sub\\broken.htm") + "\n  " +
                           ShownPath("\\site\\sub\\gone.gif") + "    строка 0\n"_w +
                           "страниц: 3, названо файлов: 4, нет: 1 (1 разных файлов), "
                           "страниц с отсутствующими файлами: 1\n"_w);
         window.Controller().ShowTab(Tab::kFiles);
         CASE_CHECK_EQ(window.ShownTab(), Tab::kFiles);
         // The folder dialog is cancelled this time. The shown page must not change, and the
         // earlier report must still be there.
         fixture.desktop->folderAnswers = {std::nullopt};
         window.Choose(Item::kN13);
         CASE_CHECK_EQ(window.ShownTab(), Tab::kFiles);
         CASE_CHECK(
             window.Text("CheckReport").starts_with("Папка: "_w + ShownPath("\\site\\") + "\n"));
       }},
      {"noDropsWhenTheStateCouldNotBeRead",
       [](WindowDriver& window, F& fixture, CaseCheck& check) {
         fixture.fs->AddFile(kCaseMainDir + "~LFiles1.~~~", "1.500   -> [2]\r\n");
         // The file is there but cannot be read, which is not the same as a first start without
         // state files.
         fixture.fs->unreadable.insert(kCaseMainDir + "~LFiles1.~~~");
         window.Open();
         CASE_CHECK(!window.Drop({kCasePage}));
         CASE_CHECK_EQ(window.Text("Edit1"), std::string());
         // The one line comes from the start; the refused drop adds none.
         CASE_CHECK_EQ(fixture.desktop->log.size(), std::size_t{1});
       }},
      {"theUsersEditsAreWhatTheCommandsUse",
       [=](WindowDriver& window, F& fixture, CaseCheck& check) {
         fixture.fs->AddFile(kCasePage, "<img src=\"Logo.GIF\"> <img src=\"photo.jpg\">\r\n");
         fixture.fs->AddFile("\\site\\Logo.GIF", "gif");
         fixture.fs->AddDirectory("\\out");
         window.Open();
         // Typed before the page is loaded, because the extensions decide which files get into the
         // list: photo.jpg is left out.
         window.TypeExtensions({"gif"});
         window.ClickCheckBox("CheckBox1");  // lower case off
         loadSitePage(window, fixture);
         CASE_CHECK_EQ(rows(window, List::kFiles),
                       std::vector<std::string>{ShownPath("\\site\\Logo.GIF")});
         fixture.desktop->saveAnswers.push_back("\\out\\index.htm");
         window.Press(Key::kF5);
         // With lower case switched off the copy keeps the capitals of the name.
         CASE_CHECK(fixture.fs->Has("\\out\\Logo.GIF"));
         // The list is still as the user typed it, in small letters, after it has been used by two
         // commands.
         CASE_CHECK_EQ(window.Controller().State().extensions.Lines(),
                       std::vector<std::string>{"gif"});
         CASE_CHECK(!window.Controller().State().lowerCaseNames);
       }},
      {"button1AddsTheExtensionsOfTodaysPages",
       [](WindowDriver& window, F&, CaseCheck& check) {
         window.Open();
         window.TypeExtensions({"gif", ".Svg"});
         window.ClickButton1();
         // The two typed lines stay in front, just as they were written, and .Svg gets no second
         // entry in capitals. Fifteen extensions follow them, 17 lines in all.
         const std::vector<std::string> expected = {"gif",  ".Svg",  "JS",  "MJS",  "WEBP", "AVIF",
                                                    "WOFF", "WOFF2", "TTF", "OTF",  "EOT",  "MP4",
                                                    "WEBM", "OGG",   "PDF", "JSON", "XML"};
         CASE_CHECK_EQ(window.Controller().State().extensions.Lines(), expected);
         CASE_CHECK(window.Text("Memo4").find("WOFF2\n") != std::string::npos);
       }},
      {"optionBoxesAreTheStatesSettings",
       [](WindowDriver& window, F&, CaseCheck& check) {
         window.Open();
         window.Controller().ShowTab(Tab::kSettings);
         // Pairs each box with the member of the state it stands for, so one loop can test all
         // four. A new option needs only another row here.
         const std::vector<std::pair<const char*, bool WindowState::*>> boxes = {
             {"CheckBox3", &WindowState::webPaths},
             {"CheckBox4", &WindowState::keepFolders},
             {"CheckBox5", &WindowState::useTrash},
             {"CheckBox6", &WindowState::rewriteCopies}};
         for (const auto& [box, option] : boxes) {
           const bool before = window.Checked(box);
           window.ClickCheckBox(box);
           CASE_CHECK_EQ(window.Controller().State().*option, !before);
           // Now the other direction: the state is set back by hand and ShowState has to bring the
           // box along.
           window.Controller().State().*option = before;
           window.Controller().ShowState();
           CASE_CHECK_EQ(window.Checked(box), before);
         }
       }},
      {"aboutBoxIsModal",
       [](WindowDriver& window, F&, CaseCheck& check) {
         window.Open();
         // Opens the box and closes it again in one call; what it showed is left in the returned
         // record.
         const AboutSeen seen = window.ShowAbout();
         CASE_CHECK(seen.shown);
         CASE_CHECK(seen.ownerBlocked);
         CASE_CHECK_EQ(seen.title, "Краткая информация"_w);
         CASE_CHECK_EQ(seen.product, std::string("Tarvolin"));
         CASE_CHECK_EQ(seen.version, "Version  1.02  от  15.12.1998,  GPL-3.0-or-later"_w);
         CASE_CHECK(seen.recursionNote.find("\"входящие\""_w) != std::string::npos);
         // The note names the main folder the controller works with, in the form in which paths
         // are shown.
         CASE_CHECK(seen.folderNote.find(ShownPath(kCaseMainDir)) != std::string::npos);
         // The box has gone and the window takes commands again.
         window.Choose(Item::kN11);
         CASE_CHECK_EQ(window.Text("Edit1"), std::string());
       }},
      {"closeSavesTheEditsForTheNextStart",
       [=](WindowDriver& window, F& fixture, CaseCheck& check) {
         window.Open();
         loadSitePage(window, fixture);
         // These edits come after the loading and no command uses them, so closing the window is
         // what has to collect them from the controls.
         window.TypeExtensions({"gif", "jpg"});
         window.ClickCheckBox("CheckBox1");
         window.ClickCharsetChoice(Charset::kKoi8r);
         // A copy and not a reference, because it must outlast the closing. It holds the text
         // already recoded to KOI8-R.
         const std::vector<std::string> text = window.Controller().State().pageText.Lines();
         window.Close();
         window.Open();
         // Taken only after the second Open, so it is the state read back from the files.
         const WindowState& restored = window.Controller().State();
         CASE_CHECK_EQ(restored.extensions.Lines(), (std::vector<std::string>{"gif", "jpg"}));
         CASE_CHECK(!restored.lowerCaseNames);
         CASE_CHECK(!window.Checked("CheckBox1"));
         CASE_CHECK_EQ(restored.charset, Charset::kKoi8r);
         CASE_CHECK_EQ(window.CharsetChoice(), static_cast<int>(Charset::kKoi8r));
         // The text comes back in the charset it was saved in. Recoding it once more on loading
         // would make it differ here.
         CASE_CHECK_EQ(restored.pageText.Lines(), text);
         CASE_CHECK_EQ(window.Text("Edit1"), ShownPath(kCasePage));
         CASE_CHECK_EQ(window.RowCount(List::kFiles), 3);
       }},
      {"manyEntriesShowAtOnce",
       [=](WindowDriver& window, F&, CaseCheck& check) {
         window.Open();
         std::vector<std::string> files;
         std::vector<std::string> info;
         // Large enough that a window which handles rows one at a time would be noticeably slow.
         // No files stand behind the names, so only the showing is exercised.
         for (int i = 0; i < 100'000; ++i) {
           files.push_back("\\site\\file" + std::to_string(i) + ".gif");
           info.push_back("0.000   -> [" + std::to_string(i) + "]");
         }
         setLists(window, std::move(files), std::move(info));
         CASE_CHECK_EQ(window.RowCount(List::kFiles), 100'000);
         // The last row, 99'999 counting from 0, shows that the end of the list was filled in too.
         CASE_CHECK_EQ(window.Row(List::kFiles, 99'999), ShownPath("\\site\\file99999.gif"));
         // The pairing of the two lists has to work at this size as well.
         window.ClickRow(List::kInfo, 0);
         CASE_CHECK_EQ(window.SelectedRow(List::kFiles), 0);
       }},
  };
}

}  // namespace tarvolin::testing
