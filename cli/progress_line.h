// The line on a terminal that tells how far a copy, move or delete is, rewritten in place at most
// ten times a second.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "actions/action_runner.h"

namespace tarvolin::cli {

class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::chrono::milliseconds kInterval{100};

  // verb names the work ("copying"); a line that is not enabled prints nothing.
  ProgressLine(std::ostream& out, bool enabled, std::string verb,
               Clock now = std::chrono::steady_clock::now)
      : out_(out), enabled_(enabled), verb_(std::move(verb)), now_(std::move(now)) {}

  // The callback of the file work: it never cancels.
  ProgressCallback Callback() {
    return [this](const ActionProgress& progress) {
      Show(progress);
      return true;
    };
  }

  // Shows the progress when the last showing is long enough ago, and always the end of the work.
  void Show(const ActionProgress& progress);

  // Ends the line once anything was shown, so that what follows starts on a line of its own.
  void Finish();

  // "copying: 12 of 500 files, 1.2 of 48.0 MB"
  static std::string Text(const std::string& verb, const ActionProgress& progress);

 private:
  std::ostream& out_;
  bool enabled_;
  std::string verb_;
  Clock now_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace tarvolin::cli
