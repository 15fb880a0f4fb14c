// What tarvolin-cli prints of the window state, as plain text or as one JSON object.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "actions/action_result.h"
#include "analysis/window_state.h"

namespace tarvolin::cli {

// What the JSON tells of a file-list entry beyond its path, its info entry and the facts the
// analysis found (WindowState::fileFacts): the style sheet that named it, looked up before an
// action marks the entry, and what the action did.
struct FileNotes {
  std::optional<std::string> destination;  // the copy the action wrote, a program path
  std::string_view reason;                 // ReasonWord of an entry not handled; empty else
  const NamedVia* via = nullptr;           // with web paths: the style sheet that named it
};

// What the action did with each entry of the file list.
void NoteOutcomes(const ActionResult& result, std::vector<FileNotes>& notes);

// The notes of every entry of the file list, in its order, as the analysis left it.
std::vector<FileNotes> NotesOfFiles(const WindowState& state);

void PrintText(std::ostream& out, const WindowState& state, bool withText);
void PrintJson(std::ostream& out, const WindowState& state, const std::vector<FileNotes>& notes,
               bool withText);

}  // namespace tarvolin::cli
