// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The speed of file work and the time it has left, from the bytes done as they are reported.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace tarvolin {

class ProgressRate {
 public:
  using Clock = std::chrono::steady_clock;

  // The speed is measured over the last kWindow of reports, so that it follows a change between
  // large and small files within seconds.
  static constexpr auto kWindow = std::chrono::seconds(5);
  // Nothing is told before the work has run this long: the first few files say little.
  static constexpr auto kSettled = std::chrono::seconds(1);

  // bytesDone of the work at the time at.
  void Add(Clock::time_point at, std::uint64_t bytesDone);

  // Bytes a second; nothing until the work has run kSettled, or while no time has passed.
  std::optional<double> BytesPerSecond() const;
  // The time left for bytesTotal at the present speed; nothing without a speed, or while
  // nothing moves.
  std::optional<std::chrono::seconds> TimeLeft(std::uint64_t bytesTotal) const;

 private:
  struct Sample {
    Clock::time_point at;
    std::uint64_t bytes;
  };
  std::optional<Clock::time_point> start_;
  std::deque<Sample> samples_;
};

// "12 с", "4 мин 05 с", "2 ч 07 мин".
std::string DurationText(std::chrono::seconds duration);

// "Скорость: 7,2 МБ/с · осталось: 4 мин 05 с", program text; empty without a speed. With a speed
// and nothing that moves, the speed alone.
std::string RateText(const ProgressRate& rate, std::uint64_t bytesTotal);

}  // namespace tarvolin
