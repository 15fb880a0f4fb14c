// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/style_sheets.h"

#include <optional>

#include "analysis/page_loader.h"
#include "platform/code_page.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {

bool IsStyleSheetName(std::string_view path) {
  return EqualsUpCased(ExtensionPart(path), ".CSS");
}

void BlankCssComments(std::string& text) {
  BlankCssComments(std::span<char>(text));
}

void BlankCssComments(std::span<char> bytes) {
  const std::string_view text(bytes.data(), bytes.size());
  if (text.find("/*") == std::string_view::npos) {
    return;  // most sheets a build tool wrote hold none
  }
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == '\\') {
        ++i;  // an escaped character, the quote too
      } else if (c == quote || c == '\n' || c == '\r') {
        quote = 0;  // a line break ends an unclosed string
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t close = text.find("*/", i + 2);
      const std::size_t end = close == std::string::npos ? text.size() : close + 2;
      for (; i < end; ++i) {
        if (text[i] != '\n' && text[i] != '\r') {
          bytes[i] = ' ';
        }
      }
      --i;
    }
  }
}

namespace {

// The bytes of the style sheet at path, its byte-order mark taken away and its comments blanked;
// utf8 tells whether it is read as UTF-8. False when it cannot be read.
bool ReadSheetBytes(FileSystem& fs, const std::string& path, ByteBuffer& contents, bool& utf8) {
  if (!fs.ReadWholeFileBytes(path, contents, kMaxPageBytes)) {
    return false;
  }
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const bool markedUtf8 = contents.View().starts_with(kByteOrderMark);
  if (markedUtf8) {
    contents.EraseFront(kByteOrderMark.size());
  }
  utf8 = markedUtf8 || IsMultibyteUtf8(contents.View());
  BlankCssComments(contents.Bytes());
  return true;
}

// The lines of such bytes; false when they make more lines than a text takes.
bool SplitSheet(ByteBuffer contents, bool utf8, SheetText& sheet) {
  std::optional<TextLines> lines = TextLines::FromFileText(std::move(contents), kMaxTextLines);
  if (!lines) {
    return false;
  }
  sheet.lines = std::move(*lines);
  sheet.unheld = {};
  if (utf8) {
    ReadAsUtf8(sheet.lines, sheet.unheld);
  }
  return true;
}

}  // namespace

bool ReadStyleSheet(FileSystem& fs, const std::string& path, SheetText& sheet) {
  ByteBuffer contents;
  bool utf8 = false;
  return ReadSheetBytes(fs, path, contents, utf8) && SplitSheet(std::move(contents), utf8, sheet);
}

void SheetShelf::ReadAhead(const std::string& path) {
  if (bytes_ >= kMaxBytes || !IsStyleSheetName(path)) {
    return;
  }
  ByteBuffer contents;
  bool utf8 = false;
  if (!ReadSheetBytes(fs_, path, contents, utf8)) {
    return;
  }
  // No line of a sheet without an occurrence of an extension names a file. An extension holds
  // no line break, so the search of the whole text finds what the searches of its lines find,
  // and perhaps more behind a NUL that ends it. A UTF-8 sheet keeps its text: its names may
  // hold an extension only once it is read as UTF-8.
  if (extensions_ != nullptr && !utf8) {
    if (!searches_) {
      searches_.emplace(*extensions_);
    }
    if (searches_->Find(contents.View()).empty()) {
      sheets_.insert_or_assign(path, SheetText{});
      return;
    }
  }
  SheetText sheet;
  if (SplitSheet(std::move(contents), utf8, sheet)) {
    bytes_ += sheet.lines.Buffer().size();
    sheets_.insert_or_assign(path, std::move(sheet));
  }
}

bool SheetShelf::Take(const std::string& path, SheetText& sheet) {
  const auto kept = sheets_.find(path);
  if (kept == sheets_.end()) {
    return false;
  }
  sheet = std::move(kept->second);
  sheets_.erase(kept);
  return true;
}

namespace {

class SheetLister {
 public:
  SheetLister(WindowState& state, PageFiles& files, ExtensionSearches& searches)
      : state_(state), files_(files), searches_(searches) {}

  void List(const std::string& path, const SheetText& sheet, int pageLine, bool keptRelative) {
    const std::string dir = DirectoryWithBackslash(path);
    NamedVia via{path, 0};
    WebNames how;
    how.baseDir = dir;
    how.relativeAs = keptRelative ? Reference::kRelative : Reference::kAbsolute;
    how.ownExtensions = &searches_;
    how.infoLine = pageLine;
    how.via = &via;
    for (std::size_t j = 0; j < sheet.lines.Count() && !files_.Full(); ++j) {
      const std::string_view line = sheet.lines[j];
      const auto& found = searches_.Find(line);
      if (found.empty()) {
        continue;
      }
      names_.ReadThrough(line, WebNamesThrough(searches_, found));
      via.line = static_cast<int>(j);
      suffix_ = SheetSuffix(path, via.line);
      how.infoSuffix = suffix_;
      for (const std::size_t i : searches_.Met()) {
        if (files_.Full()) {
          break;
        }
        ExtractWebFileRefs(state_, files_, searches_[i], line, names_, sheet.unheld,
                           static_cast<int>(j), how);
      }
    }
  }

 private:
  WindowState& state_;
  PageFiles& files_;
  ExtensionSearches& searches_;
  LineNames names_;
  std::string suffix_;
};

}  // namespace

void FollowStyleSheets(WindowState& state, PageFiles& files, ExtensionSearches& searches,
                       FileSystem& fs, SheetShelf* shelf) {
  SheetLister lister(state, files, searches);
  std::vector<int> depth(state.fileList.size(), 0);
  SheetText sheet;
  for (std::size_t i = 0; i < state.fileList.size() && !files.Full(); ++i) {
    const std::string path = state.fileList[i];
    if (!IsStyleSheetName(path) || depth[i] >= kMaxSheetDepth || !state.fileFacts[i].exists) {
      continue;
    }
    if ((shelf == nullptr || !shelf->Take(path, sheet)) && !ReadStyleSheet(fs, path, sheet)) {
      continue;
    }
    if (sheet.lines.Empty()) {
      continue;  // names nothing
    }
    lister.List(path, sheet, files.LineOf(i), files.NamedRelatively(path));
    depth.resize(state.fileList.size(), depth[i] + 1);
  }
}

std::vector<std::string> FilesNamedBySheet(const WindowState& settings, const std::string& sheet,
                                           FileSystem& fs) {
  WindowState scratch;
  scratch.extensions = settings.extensions;
  scratch.webPaths = true;
  PageFiles files(fs);
  ExtensionSearches searches(scratch.extensions);
  files.Admit(sheet, 0, true);
  files.List(scratch, sheet, 0);
  FollowStyleSheets(scratch, files, searches, fs);
  scratch.fileList.erase(scratch.fileList.begin());
  return std::move(scratch.fileList);
}

}  // namespace tarvolin
