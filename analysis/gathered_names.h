// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The file names of a page's lines, found on several threads at once before the file list is
// asked about them in order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "analysis/file_ref_extractor.h"
#include "analysis/window_state.h"
#include "util/string_table.h"

namespace tarvolin {

// As the program reads a line for its files: its first 4096 characters, spaces cut.
std::string_view FileStepText(std::string_view line);

// Calls onName(name) with the name around every extension occurrence of the line that the file
// step meets (FileStepText of the line), in the order it meets them; onName returns false to stop.
template <typename OnName>
void ForEachFileStepName(ExtensionSearches& searches, std::string_view line, OnName&& onName) {
  const std::string_view own = FileStepText(line);
  for (const auto& found : searches.Find(own)) {
    if (!onName(NameAround(own.substr(found.pieceStart), found.at - found.pieceStart))) {
      return;
    }
  }
}

// Whether web paths could read the line otherwise, given whether one of its names looks so: so it
// does when it is longer than the file step reads.
bool WebPathsReadOtherwise(std::string_view line, bool nameWebLike);

// What the file step meets in a range of lines, before the file list is asked.
struct GatheredNames {
  static constexpr std::uint32_t kNoStep = UINT32_MAX;
  struct Name {
    std::uint32_t line;
    std::uint32_t occurrence;  // its place among the names of its line
    bool webLike;              // web paths could read it otherwise
    // When no range before this one holds it: its prepared step in steps.
    std::uint32_t step = kNoStep;
  };
  // Each name at its first occurrence in the range, in the order the pass meets them.
  StringTable<Name> names;
  std::vector<NameStep> steps;
  std::vector<std::size_t> webLines;  // when asked for: the lines web paths could read otherwise
  // What the range's own work beside found there (the keys of the files web paths would list).
  std::unordered_set<std::string> webKeys;
};

// Gathers the names of a range of a page's lines.
class NameGatherer {
 public:
  NameGatherer(const WindowState& state, bool webLines);

  // Gathers lines [from, to); stops early, leaving the rest ungathered, once stop is set.
  void Gather(std::size_t from, std::size_t to, const std::atomic<bool>& stop, GatheredNames& out);

 private:
  const WindowState& state_;  // only its text and page folder are read
  bool webLines_;
  ExtensionSearches searches_;
};

// The lines [0, count) of the text cut into at most parts ranges of about equal bytes, as the
// first line of each range and, last, count.
std::vector<std::size_t> LineRanges(const TextLines& text, std::size_t parts);

// Gathers every range of the page's lines, the first on the calling thread and each other on a
// thread of its own (on the calling thread when none can be had); each range then prepares the
// steps of the names that no range before it holds, and hands itself to beside, when given, on
// the same thread. Each range is handed to take on the calling
// thread in order, as soon as it is ready: the names marked first are those the pass has not met
// before. take returns false to stop: the ranges not yet taken are then left as they are.
void GatherInRanges(const WindowState& state, bool webLines, std::size_t parts,
                    const std::function<bool(GatheredNames&)>& take,
                    const std::function<void(GatheredNames&)>& beside = {});

}  // namespace tarvolin
