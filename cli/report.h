// What tarvolin-cli prints of the window state, as plain text or as one JSON object.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "analysis/window_state.h"
#include "platform/file_system.h"

namespace tarvolin::cli {

// What the JSON tells of a file-list entry beyond its path and info entry. Taken right after the
// analysis, before an action can move or delete the file.
struct FileFacts {
  bool exists = false;                // the info entry has no "? " mark
  std::optional<std::int64_t> bytes;  // in bytes the size the info entry shows in kilobytes
};

// The facts of every entry of the file list, in its order. The sizes are measured again: the
// analysis keeps only their text.
std::vector<FileFacts> MeasureFiles(const WindowState& state, FileSystem& fs);

void PrintText(std::ostream& out, const WindowState& state, bool withText);
void PrintJson(std::ostream& out, const WindowState& state, const std::vector<FileFacts>& facts,
               bool withText);

}  // namespace tarvolin::cli
