// The desktop of tarvolin-cli: messages go to standard error, confirmations are asked on the
// terminal (or answered by --yes), the save dialog answers with the destination directory, and
// a file opens with the program the host associates with it (none on a POSIX console).
#pragma once

#include <string>

#include "platform/desktop.h"

namespace tarvolin::cli {

class TerminalDesktop : public Desktop {
 public:
  // destinationDir: program path of the directory the save dialog "chooses". quiet keeps the
  // messages and the information to itself; errors and questions still go out.
  TerminalDesktop(std::string destinationDir, bool assumeYes, bool quiet = false)
      : destinationDir_(std::move(destinationDir)), assumeYes_(assumeYes), quiet_(quiet) {}

  void Beep(Sound /*sound*/) override {}
  void SetWaitCursor(bool /*on*/) override {}
  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  int Choose(const std::string& text, const std::array<std::string, 3>& buttons,
             int defaultButton) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  void ShowException(const std::string& text) override;
  std::optional<std::string> OpenDialog(const std::string& fileName) override;
  std::optional<std::string> SaveDialog(const std::string& fileName, SaveTarget target) override;
  bool OpenFile(const std::string& path) override;

 private:
  std::string destinationDir_;
  bool assumeYes_;
  bool quiet_;
};

}  // namespace tarvolin::cli
