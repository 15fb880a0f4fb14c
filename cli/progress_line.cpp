#include "cli/progress_line.h"

#include <cstdio>

namespace tarvolin::cli {
namespace {

std::string Megabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
  return text;
}

}  // namespace

std::string ProgressLine::Text(const std::string& verb, const ActionProgress& progress) {
  return verb + ": " + std::to_string(progress.filesDone) + " of " +
         std::to_string(progress.filesTotal) + " files, " + Megabytes(progress.bytesDone) + " of " +
         Megabytes(progress.bytesTotal) + " MB";
}

void ProgressLine::Show(const ActionProgress& progress) {
  if (!enabled_) {
    return;
  }
  const auto now = now_();
  const bool end = progress.current.empty();
  if (shown_ && !end && now - last_ < kInterval) {
    return;
  }
  // Back to the line's start, the new text, and the rest of the old one cleared.
  out_ << '\r' << Text(verb_, progress) << "\x1b[K" << std::flush;
  shown_ = true;
  last_ = now;
}

void ProgressLine::Finish() {
  if (shown_) {
    out_ << '\n' << std::flush;
    shown_ = false;
  }
}

}  // namespace tarvolin::cli
