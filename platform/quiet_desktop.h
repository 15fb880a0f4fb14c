// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop that shows nothing: every confirmation is answered OK, a question of three answers
// with its default button, the dialogs answer with fixed names, and errors go to standard error.
// For programs that run the core without a person, such as the benchmarks and the screenshot
// program.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/desktop.h"

namespace tarvolin {

class QuietDesktop : public Desktop {
 public:
  std::optional<std::string> openAnswer;
  std::optional<std::string> saveAnswer;

  void Beep(Sound /*sound*/) override {}
  void SetWaitCursor(bool /*on*/) override {}
  void ShowMessage(const std::string& /*text*/) override {}
  bool Confirm(const std::string& /*text*/) override { return true; }
  int Choose(const std::string& /*text*/, const std::array<std::string, 3>& /*buttons*/,
             int defaultButton) override {
    return defaultButton;
  }
  void Information(const std::string& /*text*/) override {}
  void Error(const std::string& text) override {
    std::fprintf(stderr, "error: %s\n", text.c_str());
  }
  void ShowException(const std::string& text) override { Error(text); }
  std::optional<std::string> OpenDialog(const std::string& /*fileName*/) override {
    return openAnswer;
  }
  std::optional<std::string> SaveDialog(const std::string& /*fileName*/,
                                        SaveTarget /*target*/) override {
    return saveAnswer;
  }
  bool OpenFile(const std::string& /*path*/) override { return false; }
};

}  // namespace tarvolin
