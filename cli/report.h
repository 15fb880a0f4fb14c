// What tarvolin-cli prints of the window state, as plain text or as one JSON object.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "actions/action_result.h"
#include "analysis/window_state.h"
#include "platform/file_system.h"

namespace tarvolin::cli {

// What the JSON tells of a file-list entry beyond its path and info entry. exists and bytes are
// taken right after the analysis, before an action can move or delete the file; destination and
// reason tell what the action did.
struct FileFacts {
  bool exists = false;                     // the info entry has no "? " mark
  std::optional<std::int64_t> bytes;       // in bytes the size the info entry shows in kilobytes
  std::optional<std::string> destination;  // the copy the action wrote, a program path
  std::string_view reason;                 // ReasonWord of an entry not handled; empty else
  const NamedVia* via = nullptr;           // with web paths: the style sheet that named it
  std::optional<std::size_t> rewritten;    // with --rewrite: the references its copy changed
};

// What the action did with each entry of the file list; with the rewriting, the references
// that the page's copy changed go to pageRewritten.
void NoteOutcomes(const ActionResult& result, std::vector<FileFacts>& facts,
                  std::optional<std::size_t>* pageRewritten = nullptr);

// The facts of every entry of the file list, in its order. The sizes are measured again: the
// analysis keeps only their text.
std::vector<FileFacts> MeasureFiles(const WindowState& state, FileSystem& fs);

void PrintText(std::ostream& out, const WindowState& state, bool withText);
// With pageRewritten the object tells it as "rewritten", and each entry of files its own.
void PrintJson(std::ostream& out, const WindowState& state, const std::vector<FileFacts>& facts,
               bool withText, std::optional<std::size_t> pageRewritten = std::nullopt);

}  // namespace tarvolin::cli
