// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/progress_throttle.h"

namespace tarvolin {

// Shows the first report, the last, whose current is empty, and others at least kProgressEvery
// apart.
bool ProgressThrottle::operator()(const ActionProgress& progress) {
  const auto now = now_();
  const bool last = progress.current.empty();
  if (last || !told_ || now - *told_ >= kProgressEvery) {
    told_ = now;
    report_.Show(progress);
  }
  // Asked on each call, even when nothing is shown.
  return !report_.StopAsked();
}

}  // namespace tarvolin
