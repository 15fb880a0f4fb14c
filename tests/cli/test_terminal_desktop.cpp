// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console desktop of tarvolin-cli: how a question of three answers is put on standard error
// and how the line typed back is read, and what its save dialog answers.
#include "cli/terminal_desktop.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "platform/code_page.h"

namespace tarvolin::cli {
namespace {

const std::array<std::string, 3> kButtons = {"Оставить"_w, "Всё равно"_w, "Отмена"_w};

// Standard input holds the given text and standard error is caught while the object lives.
class Console {
 public:
  explicit Console(const std::string& input)
      : in_(input), oldIn_(std::cin.rdbuf(in_.rdbuf())), oldErr_(std::cerr.rdbuf(err_.rdbuf())) {}
  ~Console() {
    std::cin.rdbuf(oldIn_);
    std::cerr.rdbuf(oldErr_);
  }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  std::string Said() const { return err_.str(); }

 private:
  std::istringstream in_;
  std::ostringstream err_;
  std::streambuf* oldIn_;
  std::streambuf* oldErr_;
};

TEST(TerminalDesktop, AnAnswerNamesAButtonByItsNumberOrTheStartOfItsCaption) {
  const struct {
    const char* input;
    int chosen;
  } cases[] = {
      {"1\n", 0}, {"2\n", 1}, {"3\n", 2},     {"Ост\n", 0}, {"Всё\n", 1}, {"Отмена\n", 2},
      {"\n", 1},  {"4\n", 1}, {"maybe\n", 1}, {"", 2},  // the input ended: nobody can answer, so
                                                        // the question is cancelled
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Console console(c.input);
    TerminalDesktop desktop("C:\\Out", false);
    EXPECT_EQ(desktop.Choose("Эти файлы также используются страницами:"_w, kButtons, 1), c.chosen);
    EXPECT_EQ(console.Said(),
              "Эти файлы также используются страницами:\n"
              "1 Оставить, 2 Всё равно (default), 3 Отмена: ");
  }
}

TEST(TerminalDesktop, YesTakesTheDefaultButtonWithoutAsking) {
  Console console("3\n");
  TerminalDesktop desktop("C:\\Out", true);
  EXPECT_EQ(desktop.Choose("?", kButtons, 0), 0);
  EXPECT_TRUE(desktop.Confirm("?"));
  EXPECT_EQ(console.Said(), "");
}

// Whatever the dialog is for, it answers with the destination folder and the page's own name.
TEST(TerminalDesktop, TheSaveDialogAnswersWithTheDestinationFolder) {
  for (const SaveTarget target : {SaveTarget::kFile, SaveTarget::kFolder}) {
    EXPECT_EQ(TerminalDesktop("C:\\Out", false).SaveDialog("D:\\Site\\Index.htm", target),
              "C:\\Out\\Index.htm");
    EXPECT_EQ(TerminalDesktop("C:\\", false).SaveDialog("Index.htm", target), "C:\\Index.htm");
  }
}

}  // namespace
}  // namespace tarvolin::cli
