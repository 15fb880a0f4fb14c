// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of tarvolin-cli: messages go to standard error, confirmations are asked on the
// terminal (or answered by --yes), and the save dialog answers with the destination directory.
// A console has no sounds, no wait cursor and no open dialog.
#pragma once

#include <string>

#include "platform/desktop.h"

namespace tarvolin::cli {

class TerminalDesktop : public Questions, public FileDialogs {
 public:
  // destinationDir: program path of the directory the save dialog "chooses". quiet keeps the
  // messages and the information to itself; errors and questions still go out.
  TerminalDesktop(std::string destinationDir, bool assumeYes, bool quiet = false)
      : destinationDir_(std::move(destinationDir)), assumeYes_(assumeYes), quiet_(quiet) {}

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  int Choose(const std::string& text, const std::array<std::string, 3>& buttons,
             int defaultButton) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  void ShowException(const std::string& text) override;
  std::optional<std::string> OpenDialog(const std::string& fileName) override;
  std::optional<std::string> SaveDialog(const std::string& fileName, SaveTarget target) override;

 private:
  std::string destinationDir_;
  bool assumeYes_;
  bool quiet_;
};

}  // namespace tarvolin::cli
