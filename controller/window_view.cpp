// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/window_view.h"

namespace tarvolin {

namespace {

// Takes the progress and never asks the work to stop.
class UnshownProgress : public ProgressReport {
 public:
  void Show(const ActionProgress& /*progress*/) override {}
  bool StopAsked() const override { return false; }
};

}  // namespace

void WindowView::RunCheckWithProgress(const std::function<void(ProgressReport& report)>& work) {
  RunBeside([&work] {
    UnshownProgress report;
    work(report);
  });
}

}  // namespace tarvolin
