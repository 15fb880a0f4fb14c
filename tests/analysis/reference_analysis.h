// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page analysis as its steps read: the text split byte by byte, every line upper-cased whole
// for the charset pass and the link step, and each extension of the list searched for on its
// own, again in the rest behind every occurrence. The loader's one-pass searches must give
// exactly what this gives.
#pragma once

#include <string>
#include <string_view>

#include "analysis/file_ref_extractor.h"
#include "analysis/link_lister.h"
#include "analysis/page_loader.h"
#include "analysis/window_state.h"
#include "platform/file_system.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin::testing {

// The lines of a file's text, split one byte at a time at CR LF, lone CR and lone LF, up to the
// first NUL byte.
inline TextLines ReferenceSplit(std::string_view text) {
  TextLines lines;
  std::string line;
  bool open = false;
  bool endsWithBreak = false;
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.Add(line);
      line.clear();
      open = false;
      endsWithBreak = true;
      i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    } else {
      line += text[i];
      open = true;
      endsWithBreak = false;
    }
  }
  if (open) {
    lines.Add(line);
  }
  lines.SetEndsWithBreak(endsWithBreak);
  return lines;
}

inline std::string_view ReferenceReadLine(std::string_view line) {
  return line.substr(0, kLineReadLimit);
}

// The charset pass: the last declaration wins, and KOI8-R wins on a line that names both.
inline Charset ReferenceCharset(const TextLines& text) {
  Charset charset = Charset::kNone;
  for (const std::string_view line : text) {
    const std::string upper = ComparisonKey(ReferenceReadLine(line));
    const auto at = upper.find("CHARSET");
    if (at == std::string::npos) {
      continue;
    }
    const std::string rest = upper.substr(at + 7);
    if (rest.empty()) {
      continue;
    }
    if (rest.find("WINDOWS") != std::string::npos) {
      charset = Charset::kWindows;
    }
    if (rest.find("KOI8-R") != std::string::npos) {
      charset = Charset::kKoi8r;
    }
  }
  return charset;
}

// Every line converted on its own.
inline TextLines ReferenceKoiToWin(const TextLines& text) {
  TextLines converted;
  for (const std::string_view line : text) {
    std::string copy(line);
    KoiToWinText(copy);
    converted.Add(copy);
  }
  converted.SetEndsWithBreak(text.EndsWithBreak());
  return converted;
}

// For every line: the link step on the upper-cased line, then for every extension of the list
// the file step, again on the rest behind each occurrence as long as the extension occurs there.
inline void ReferenceLinePass(WindowState& state, FileSystem& fs) {
  PageFiles files(fs);
  for (std::size_t j = 0; j < state.pageText.Count(); ++j) {
    const int lineNo = static_cast<int>(j);
    const std::string own(CutSpaces(ReferenceReadLine(state.pageText[j])));
    const std::string upper = UpCased(own);
    ExtractHref(state, "HREF", upper, lineNo);
    for (const std::string_view extension : state.extensions) {
      std::string ext = ComparisonKey(extension);
      if (ext.empty()) {
        continue;
      }
      if (ext.front() != '.') {
        ext.insert(0, 1, '.');
      }
      LinePiece piece{own, upper};
      for (;;) {
        LinePiece rest;
        bool more = false;
        ExtractFileRef(state, files, ext, piece, lineNo, rest, more);
        piece = rest.CutSpaces();
        if (piece.Empty() || !more) {
          break;
        }
      }
    }
  }
}

// What LoadPage makes of a page with web paths off, as its steps read.
inline void ReferenceLoad(WindowState& state, const std::string& path, std::string_view contents,
                          FileSystem& fs) {
  state.PageDir = DirectoryWithBackslash(path);
  state.charset = Charset::kNone;
  state.pagePath = path;
  state.ClearResults();
  state.pageText = ReferenceSplit(contents);
  if (state.pageText.Empty()) {
    return;
  }
  state.charset = ReferenceCharset(state.pageText);
  if (state.charset == Charset::kKoi8r) {
    state.pageText = ReferenceKoiToWin(state.pageText);
  }
  ReferenceLinePass(state, fs);
}

// Whether two analyses of a page agree in everything the window shows of it.
inline bool SameAnalysis(const WindowState& a, const WindowState& b) {
  return a.pageText == b.pageText && a.charset == b.charset && a.links == b.links &&
         a.pageLinks == b.pageLinks && a.fileList == b.fileList && a.fileInfo == b.fileInfo;
}

}  // namespace tarvolin::testing
