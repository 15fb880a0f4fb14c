// A desktop that shows nothing and answers the save dialog with a fixed name.
#pragma once

#include "platform/desktop.h"

namespace tarvolin::bench {

class QuietDesktop : public Desktop {
 public:
  std::string saveAnswer;

  void Beep(int) override {}
  void SetWaitCursor(bool) override {}
  void ShowMessage(const std::string&) override {}
  bool Confirm(const std::string&) override { return true; }
  void Information(const std::string&) override {}
  void Error(const std::string&) override {}
  void ShowException(const std::string&) override {}
  std::optional<std::string> OpenDialog(const std::string&) override { return std::nullopt; }
  std::optional<std::string> SaveDialog(const std::string&) override { return saveAnswer; }
  int StartFile(const std::string&) override { return kStartNoAssociation; }
};

}  // namespace tarvolin::bench
