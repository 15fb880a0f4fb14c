// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/progress_rate.h"

#include <cmath>

#include "analysis/page_summary.h"
#include "platform/code_page.h"

namespace tarvolin {

// Keeps a short queue of timed byte counts and derives the speed, the time left and their text
// from it. Times must be added in rising order, as the front is taken for the oldest sample and
// the back for the newest. TimeLeft rests on BytesPerSecond, and RateText joins the two, leaving
// out what has no value.
void ProgressRate::Add(Clock::time_point at, std::uint64_t bytesDone) {
  if (!start_) {
    start_ = at;
  }
  samples_.push_back({at, bytesDone});
  // The oldest sample kept is the last one at least kWindow old, so that the window is whole.
  while (samples_.size() > 2 && samples_[1].at <= at - kWindow) {
    samples_.pop_front();
  }
}

std::optional<double> ProgressRate::BytesPerSecond() const {
  // The settling time runs from the first Add, so dropping old samples does not start it again.
  // The size is tested first because back() needs a sample.
  if (samples_.size() < 2 || samples_.back().at - *start_ < kSettled) {
    return std::nullopt;
  }
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  const std::chrono::duration<double> elapsed = last.at - first.at;
  // A byte count that went down would wrap round in the unsigned subtraction below.
  if (elapsed.count() <= 0 || last.bytes < first.bytes) {
    return std::nullopt;
  }
  return static_cast<double>(last.bytes - first.bytes) / elapsed.count();
}

std::optional<std::chrono::seconds> ProgressRate::TimeLeft(std::uint64_t bytesTotal) const {
  const std::optional<double> speed = BytesPerSecond();
  if (!speed || *speed <= 0) {
    return std::nullopt;
  }
  const std::uint64_t done = samples_.back().bytes;
  const std::uint64_t left = bytesTotal > done ? bytesTotal - done : 0;
  // Rounded up, so that unfinished work does not show 0: 10 bytes at 4 a second take 2.5 s, told
  // as 3.
  return std::chrono::seconds(
      static_cast<std::chrono::seconds::rep>(std::ceil(static_cast<double>(left) / *speed)));
}

namespace {

std::string TwoDigits(long long value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string DurationText(std::chrono::seconds duration) {
  const long long total = duration.count() < 0 ? 0 : duration.count();
  const long long hours = total / 3600;
  // 7623 s make 127 whole minutes, of which 7 remain beside the 2 hours: "2 ч 07 мин", the seconds
  // dropped.
  const long long minutes = total / 60 % 60;
  const long long seconds = total % 60;
  if (hours > 0) {
    return std::to_string(hours) + " ч "_w + TwoDigits(minutes) + " мин"_w;
  }
  if (minutes > 0) {
    return std::to_string(minutes) + " мин "_w + TwoDigits(seconds) + " с"_w;
  }
  return std::to_string(seconds) + " с"_w;
}

std::string RateText(const ProgressRate& rate, std::uint64_t bytesTotal) {
  const std::optional<double> speed = rate.BytesPerSecond();
  if (!speed) {
    return {};
  }
  std::string text =
      "Скорость: "_w + SizeInUnits(static_cast<std::uint64_t>(std::llround(*speed))) + "/с"_w;
  if (const auto left = rate.TimeLeft(bytesTotal)) {
    text += " · осталось: "_w + DurationText(*left);
  }
  return text;
}

}  // namespace tarvolin
