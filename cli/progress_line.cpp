// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress_line.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "cli/language.h"

namespace tarvolin::cli {
namespace {

std::string Megabytes(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", bytes / 1e6);
  return text;
}

// "0:07", "12:30", "1:02:03": whole seconds, rounded up.
std::string Duration(double seconds) {
  // Rounding up before the split carries properly: 59.2 becomes 60 and prints "1:00", never
  // "0:60".
  const auto total = static_cast<long long>(std::ceil(seconds));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  }
  return text;
}

}  // namespace

// A null term counts as in place; only the exact value "dumb" selects plain lines.
ProgressLine::Style ProgressLine::StyleFor(const char* term) {
  return term != nullptr && std::string_view(term) == "dumb" ? Style::kPlainLines : Style::kInPlace;
}

std::string ProgressLine::Text(const std::string& verb, const ActionProgress& progress,
                               std::chrono::steady_clock::duration elapsed) {
  std::string text = verb + ": " +
                     Fill(Tr("%1 of %2 files, %3 of %4 MB", "файлы %1 из %2, %3 из %4 МБ"),
                          {std::to_string(progress.filesDone), std::to_string(progress.filesTotal),
                           Megabytes(static_cast<double>(progress.bytesDone)),
                           Megabytes(static_cast<double>(progress.bytesTotal))});
  const double seconds = std::chrono::duration<double>(elapsed).count();
  // The first Show passes an elapsed time of zero, so its line ends here. Past this point speed is
  // above zero and can be divided by.
  if (seconds <= 0 || progress.bytesDone == 0) {
    return text;
  }
  const double speed = static_cast<double>(progress.bytesDone) / seconds;
  text += ", " + Fill(Tr("%1 MB/s", "%1 МБ/с"), {Megabytes(speed)});
  // The estimate assumes the average speed so far holds: 30 of 90 MB done in 10 s gives 3 MB/s and
  // "0:20" left.
  if (!progress.current.empty() && progress.bytesTotal > progress.bytesDone) {
    const double left = static_cast<double>(progress.bytesTotal - progress.bytesDone) / speed;
    text += ", " + Fill(Tr("%1 left", "осталось %1"), {Duration(left)});
  }
  return text;
}

void ProgressLine::Show(const ActionProgress& progress) {
  if (!enabled_) {
    return;
  }
  const auto now = now_();
  // The clock starts at the first report, not at construction, so time before it doesn't lower the
  // speed.
  if (!started_) {
    start_ = now;
    started_ = true;
  }
  const bool end = progress.current.empty();
  const auto interval = style_ == Style::kPlainLines ? kPlainInterval : kInterval;
  // The first report and one with an empty current file are printed regardless of the interval, so
  // the final totals aren't lost. Others that come too early are dropped, not queued.
  if (shown_ && !end && now - last_ < interval) {
    return;
  }
  if (style_ == Style::kPlainLines) {
    out_ << Text(verb_, progress, now - start_) << '\n' << std::flush;
  } else {
    // Back to the line's start, the new text, and the rest of the old one cleared.
    out_ << '\r' << Text(verb_, progress, now - start_) << "\x1b[K" << std::flush;
  }
  shown_ = true;
  last_ = now;
}

// Ends the line that in-place style leaves open; plain lines already end in a newline. Clearing
// shown_ makes a second call harmless and lets the next Show print at once, though start_ is kept.
void ProgressLine::Finish() {
  if (shown_ && style_ == Style::kInPlace) {
    out_ << '\n' << std::flush;
  }
  shown_ = false;
}

}  // namespace tarvolin::cli
