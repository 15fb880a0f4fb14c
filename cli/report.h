// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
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
  std::optional<std::size_t> rewritten;    // with --rewrite: the references its copy changed
};

// What the action did with each entry of the file list; with the rewriting, the references
// that the page's copy changed go to pageRewritten.
void NoteOutcomes(const ActionResult& result, std::vector<FileNotes>& notes,
                  std::optional<std::size_t>* pageRewritten = nullptr);

// The notes of every entry of the file list, in its order, as the analysis left it.
std::vector<FileNotes> NotesOfFiles(const WindowState& state);

void PrintText(std::ostream& out, const WindowState& state, bool withText);

// The version of the JSON the report is written in, its member "format": 2 gives the paths of
// the page and of the files without the mark of a handled entry, and each file's list text.
inline constexpr int kJsonFormat = 2;

// Writes the report of one page as one JSON object on a line of its own (docs/report.schema.json);
// called once per page, it makes JSON Lines. With pageRewritten the object tells it as "rewritten",
// and each entry of files its own.
void PrintJson(std::ostream& out, const WindowState& state, const std::vector<FileNotes>& notes,
               bool withText, std::optional<std::size_t> pageRewritten = std::nullopt);

// A program text as one line of the plain output, in UTF-8, its control characters escaped.
std::string PlainLine(std::string_view programText);
// A program text as a JSON string, quotes included.
std::string JsonText(std::string_view programText);

}  // namespace tarvolin::cli
