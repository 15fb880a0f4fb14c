// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The line on a terminal that tells how far a copy, move or delete is, with its speed and the time
// left: rewritten in place at most ten times a second, or, on a terminal that cannot go back to a
// line's start (TERM=dumb), printed as a line of its own at most once a second.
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
  enum class Style { kInPlace, kPlainLines };

  static constexpr std::chrono::milliseconds kInterval{100};
  static constexpr std::chrono::milliseconds kPlainInterval{1000};

  // verb names the work ("copying"); a line that is not enabled prints nothing.
  ProgressLine(std::ostream& out, bool enabled, std::string verb, Style style = Style::kInPlace,
               Clock now = std::chrono::steady_clock::now)
      : out_(out), enabled_(enabled), verb_(std::move(verb)), style_(style), now_(std::move(now)) {}

  // The style for a terminal of this TERM (null when it is not set).
  static Style StyleFor(const char* term);

  // Whether the line is shown at all.
  bool Enabled() const { return enabled_; }

  // The callback of the file work: it never cancels.
  ProgressCallback Callback() {
    return [this](const ActionProgress& progress) {
      Show(progress);
      return true;
    };
  }

  // Shows the progress when the last showing is long enough ago, and always the end of the work.
  // The first call starts the clock of the speed.
  void Show(const ActionProgress& progress);

  // Ends the line once anything was shown, so that what follows starts on a line of its own.
  void Finish();

  // "copying: 12 of 500 files, 1.2 of 48.0 MB, 3.4 MB/s, 0:12 left", in the run's language: the
  // speed once some bytes are done in some time, the time left while bytes remain.
  static std::string Text(const std::string& verb, const ActionProgress& progress,
                          std::chrono::steady_clock::duration elapsed);

 private:
  std::ostream& out_;
  bool enabled_;
  std::string verb_;
  Style style_;
  Clock now_;
  bool started_ = false;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_{};
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace tarvolin::cli
