// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_desktop.h"

#include <iostream>

#include "cli/language.h"
#include "platform/code_page.h"
#include "util/path_parts.h"

namespace tarvolin::cli {
namespace {

// text is program text; the prefix is UTF-8 already.
void Say(const std::string& text, const char* prefix = "") {
  std::cerr << prefix << Utf8FromProgramText(text) << '\n';
}

}  // namespace

void TerminalDesktop::ShowMessage(const std::string& text) {
  if (!quiet_) {
    Say(text);
  }
}
void TerminalDesktop::Information(const std::string& text) {
  if (!quiet_) {
    Say(text);
  }
}
void TerminalDesktop::Error(const std::string& text) {
  Say(text, Tr("error: ", "ошибка: "));
}
// A second line (the reason) is indented under the first.
void TerminalDesktop::ShowException(const std::string& text) {
  std::string said = text;
  for (auto at = said.find('\n'); at != std::string::npos; at = said.find('\n', at + 3)) {
    said.insert(at + 1, "  ");
  }
  Say(said, Tr("error: ", "ошибка: "));
}

bool TerminalDesktop::Confirm(const std::string& text) {
  if (assumeYes_) {
    return true;
  }
  std::cerr << Utf8FromProgramText(text) << Tr(" [y/N] ", " [д/Н] ") << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    return false;
  }
  // English answers are taken in either language.
  for (const char* yes : {"y", "Y", "yes", "ok", "OK", "д", "Д", "да", "Да"}) {
    if (answer == yes) {
      return true;
    }
  }
  return false;
}

// An answer names a button by its number or by the start of its caption; --yes, and an answer
// that names none, take the default button, an ended input the last one, which cancels.
int TerminalDesktop::Choose(const std::string& text, const std::array<std::string, 3>& buttons,
                            int defaultButton) {
  if (assumeYes_) {
    return defaultButton;
  }
  std::cerr << Utf8FromProgramText(text) << '\n';
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    std::cerr << (i == 0 ? "" : ", ") << i + 1 << " " << Utf8FromProgramText(buttons[i])
              << (static_cast<int>(i) == defaultButton ? Tr(" (default)", " (по умолчанию)") : "");
  }
  std::cerr << ": " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    return 2;
  }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (answer == std::to_string(i + 1) ||
        (!answer.empty() && Utf8FromProgramText(buttons[i]).rfind(answer, 0) == 0)) {
      return static_cast<int>(i);
    }
  }
  return defaultButton;
}

std::optional<std::string> TerminalDesktop::OpenDialog(const std::string& /*fileName*/) {
  return std::nullopt;
}

// Only the directory of the chosen name is used; the page keeps its own name.
std::optional<std::string> TerminalDesktop::SaveDialog(const std::string& fileName,
                                                       SaveTarget /*target*/) {
  std::string chosen = destinationDir_;
  if (!chosen.empty() && chosen.back() != '\\') {
    chosen += '\\';
  }
  return chosen + std::string(FileNamePart(fileName));
}

}  // namespace tarvolin::cli
