// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gathered_names.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "analysis/page_loader.h"
#include "util/text.h"

namespace tarvolin {

std::string_view FileStepText(std::string_view line) {
  return CutSpaces(line.substr(0, kLineReadLimit));
}

bool WebPathsReadOtherwise(std::string_view line, bool nameWebLike) {
  return nameWebLike || line.size() > kLineReadLimit;
}

NameGatherer::NameGatherer(const WindowState& state, bool webLines)
    : state_(state), webLines_(webLines), searches_(state.extensions) {}

void NameGatherer::Gather(std::size_t from, std::size_t to, const std::atomic<bool>& stop,
                          GatheredNames& out) {
  if (searches_.Empty()) {
    return;
  }
  for (std::size_t j = from; j < to && !stop.load(std::memory_order_relaxed); ++j) {
    const std::string_view line = state_.pageText[j];
    bool webLike = false;
    std::uint32_t occurrence = 0;
    ForEachFileStepName(searches_, line, [&](std::string_view name) {
      const auto [seen, added] = out.names.Insert(name);
      if (added) {
        *seen = {static_cast<std::uint32_t>(j), occurrence, LooksLikeWebName(name)};
      }
      webLike = webLike || seen->webLike;
      ++occurrence;
      return true;
    });
    if (webLines_ && WebPathsReadOtherwise(line, webLike)) {
      out.webLines.push_back(j);
    }
  }
}

std::vector<std::size_t> LineRanges(const TextLines& text, std::size_t parts) {
  std::vector<std::size_t> starts{0};
  const std::size_t count = text.Count();
  const std::size_t bytes = text.Buffer().size();
  std::size_t line = 0;
  for (std::size_t r = 1; r < parts; ++r) {
    line = text.LineAt(bytes / parts * r, line);
    if (line > starts.back() && line < count) {
      starts.push_back(line);
    }
  }
  starts.push_back(count);
  return starts;
}

namespace {

// Set once, waited for by other threads. (The standard latch is not used: its wait never
// returns in some Windows builds of the standard library.)
class Event {
 public:
  void Set() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      set_ = true;
    }
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return set_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

// One range of lines: gathered, then the steps of its first names prepared.
struct Range {
  Range(const WindowState& state, bool webLines) : gatherer(state, webLines) {}

  NameGatherer gatherer;
  GatheredNames gathered;  // its names are read by the ranges behind once held is reached
  Event held;              // every name of the range is gathered
  std::exception_ptr failure;
  std::thread thread;
};

// Gathers range r, and once the ranges before it hold their names, prepares the step of each of
// its names that none of them holds.
void ReadyRange(std::vector<std::unique_ptr<Range>>& ranges, std::size_t r,
                const std::vector<std::size_t>& starts, const std::atomic<bool>& stop,
                std::string_view pageDir, const std::function<void(GatheredNames&)>& beside) {
  Range& range = *ranges[r];
  {
    // Set however the gathering ends: the ranges behind wait for it.
    struct Held {
      Event& held;
      ~Held() { held.Set(); }
    } held{range.held};
    range.gatherer.Gather(starts[r], starts[r + 1], stop, range.gathered);
  }
  for (std::size_t before = 0; before < r; ++before) {
    ranges[before]->held.Wait();
  }
  const auto heldBefore = [&](std::string_view name, std::size_t hash) {
    return std::any_of(ranges.begin(), ranges.begin() + static_cast<std::ptrdiff_t>(r),
                       [&](const auto& before) {
                         return before->gathered.names.FindHashed(name, hash) != nullptr;
                       });
  };
  std::vector<NameStep>& steps = range.gathered.steps;
  range.gathered.names.ForEachEntry(
      [&](std::string_view name, std::size_t hash, GatheredNames::Name& found) {
        if (!stop.load(std::memory_order_relaxed) && !heldBefore(name, hash)) {
          found.step = static_cast<std::uint32_t>(steps.size());
          PrepareName(steps.emplace_back(), pageDir, name);
        }
      });
  if (beside && !stop.load(std::memory_order_relaxed)) {
    beside(range.gathered);
  }
}

}  // namespace

void GatherInRanges(const WindowState& state, bool webLines, std::size_t parts,
                    const std::function<bool(GatheredNames&)>& take,
                    const std::function<void(GatheredNames&)>& beside) {
  const std::vector<std::size_t> starts = LineRanges(state.pageText, parts);
  const std::string_view pageDir = state.PageDir;
  std::atomic<bool> stop{false};
  std::vector<std::unique_ptr<Range>> ranges;
  for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
    ranges.push_back(std::make_unique<Range>(state, webLines));
  }
  // The threads are joined however the taking ends.
  struct Joined {
    std::vector<std::unique_ptr<Range>>& ranges;
    std::atomic<bool>& stop;
    ~Joined() {
      stop = true;
      for (const auto& range : ranges) {
        if (range->thread.joinable()) {
          range->thread.join();
        }
      }
    }
  } joined{ranges, stop};
  for (std::size_t r = 1; r < ranges.size(); ++r) {
    try {
      ranges[r]->thread = std::thread([&, r, in = ranges[r].get()] {
        try {
          ReadyRange(ranges, r, starts, stop, pageDir, beside);
        } catch (...) {
          in->failure = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      break;  // the rest are gathered here, in their turn
    }
  }
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    Range& range = *ranges[r];
    if (range.thread.joinable()) {
      range.thread.join();
      if (range.failure) {
        std::rethrow_exception(range.failure);
      }
    } else {
      ReadyRange(ranges, r, starts, stop, pageDir, beside);
    }
    const bool goOn = take(range.gathered);
    range.gathered.steps = {};  // taken; its names stay for the ranges behind
    if (!goOn) {
      return;
    }
  }
}

}  // namespace tarvolin
