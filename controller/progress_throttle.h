// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hands the progress of file work to the window at most every kProgressEvery, and always at the
// end: a run of small files reports thousands of times a second.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "actions/action_runner.h"
#include "controller/window_view.h"

namespace tarvolin {

inline constexpr auto kProgressEvery = std::chrono::milliseconds(50);

class ProgressThrottle {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit ProgressThrottle(ProgressReport& report, Clock now = std::chrono::steady_clock::now)
      : report_(report), now_(std::move(now)) {}

  // A ProgressCallback: tells the report when it is time, and answers whether the work goes on.
  bool operator()(const ActionProgress& progress);

 private:
  ProgressReport& report_;
  Clock now_;
  std::optional<std::chrono::steady_clock::time_point> told_;  // the first is always told
};

}  // namespace tarvolin
