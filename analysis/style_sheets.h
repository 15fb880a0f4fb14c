// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The style sheets a page uses, read for the files they name in turn.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/file_ref_extractor.h"
#include "analysis/window_state.h"
#include "platform/file_system.h"

namespace tarvolin {

// Style sheets import each other up to this depth below the page.
inline constexpr int kMaxSheetDepth = 16;

// Whether a path names a style sheet: the extension CSS, any letter case.
bool IsStyleSheetName(std::string_view path);

// Turns every comment of a style sheet (/* ... */) into spaces, line breaks kept, so that what
// it names is no reference; a "/*" inside a quoted string opens none.
void BlankCssComments(std::string& text);
void BlankCssComments(std::span<char> text);

// A style sheet as the web file step reads it: comments blanked, and read as UTF-8 when it
// starts with the byte-order mark or is valid UTF-8 with characters beyond ASCII.
struct SheetText {
  TextLines lines;
  UnheldColumns unheld;
};

// Reads the style sheet at path; false when it cannot be read.
bool ReadStyleSheet(FileSystem& fs, const std::string& path, SheetText& sheet);

// Style sheets read ahead on the thread that answers for the page's files, while the page is
// still being read, up to kMaxBytes of their text; FollowStyleSheets takes them from here.
class SheetShelf {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  // With extensions, the list FollowStyleSheets searches the sheets for: a sheet in which none of
  // them occurs names no file, and is kept without its text.
  explicit SheetShelf(FileSystem& fs, const TextLines* extensions = nullptr)
      : fs_(fs), extensions_(extensions) {}

  // Reads the file at path when it is a style sheet and the shelf has room.
  void ReadAhead(const std::string& path);
  // Moves the sheet read ahead for path into sheet; false when there is none.
  bool Take(const std::string& path, SheetText& sheet);

 private:
  FileSystem& fs_;
  const TextLines* extensions_;
  std::optional<ExtensionSearches> searches_;  // of extensions_, made by the first sheet read
  std::unordered_map<std::string, SheetText> sheets_;
  std::size_t bytes_ = 0;
};

// Reads every listed style sheet that exists (as its facts tell) for the files it names,
// resolved against its own folder, and lists those behind the others, each once; the sheets it
// names are read in turn, down to kMaxSheetDepth below the page. Each entry names the page line
// of the first sheet of its chain, and tells the sheet and its line (NamedVia). A file named
// relatively by a sheet that the page names relatively counts as named relatively. The sheets
// on the shelf, when one is given, are not read again.
void FollowStyleSheets(WindowState& state, PageFiles& files, ExtensionSearches& searches,
                       FileSystem& fs, SheetShelf* shelf = nullptr);

// The files the style sheet at sheet names, and those that the sheets it imports name, as
// FollowStyleSheets lists them under the extension list of settings.
std::vector<std::string> FilesNamedBySheet(const WindowState& settings, const std::string& sheet,
                                           FileSystem& fs);

}  // namespace tarvolin
