// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where a page or a style sheet names its files, byte for byte: each occurrence of a name that
// the file step reads, with its span in the file as stored and the program path it names, so
// that a copy can write another name in its place and leave every other byte as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/page_loader.h"
#include "analysis/web_paths.h"
#include "analysis/window_state.h"
#include "platform/byte_buffer.h"

namespace tarvolin {

// One occurrence of a name. begin and end are offsets into the file's bytes (the byte-order mark
// included); the span covers the name as written without its ?query and #fragment, and without
// the &quot; around a name inside an attribute.
struct ReferenceSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string written;  // the span's text in Windows-1251
  std::string path;     // the program path it names, "." and ".." resolved
  Reference kind = Reference::kRelative;
  bool backslashes = false;     // written with "\" between folders and no "/"
  bool percentEncoded = false;  // writes characters beyond ASCII as %XX escapes of UTF-8
};

// How the names of a file are read: by the classic rule (the name around an extension up to
// " * < > ? |, web addresses left out) or as a browser reads them (web_paths.h).
enum class NameRules { kClassic, kWeb };

struct ReferenceSpans {
  PageCoding coding = PageCoding::kWindows1251;  // the bytes of a new name are written in it
  NameRules rules = NameRules::kClassic;
  // From the file's start on. With the classic rule a name may overlap the one before it: the
  // search for an extension goes on behind its last occurrence, inside the name that held it.
  std::vector<ReferenceSpan> spans;
  // With web rules, a page's first <base href> when it names a local folder: its value's span
  // (written holds the value) and the folder it names.
  std::optional<ReferenceSpan> base;
  // The folder relative names were completed with; empty under a web address as base, where
  // relative names name no file.
  std::string baseDir;
};

// The names of a page at pageDir (a program path with its backslash) whose bytes are contents, as
// the load reads them with this extension list and with web paths on or off: the same names
// the file list takes, every occurrence of each. A name holding a character that Windows-1251
// lacks is left out, for it names no file the program can reach.
ReferenceSpans FindPageReferences(std::string_view contents, const std::string& pageDir,
                                  const TextLines& extensions, bool webPaths);

// The same for a page read into a buffer of the program's own: its lines are read where the
// bytes lie rather than from a copy of them, and contents holds the same bytes again when the
// call returns.
ReferenceSpans FindPageReferences(ByteBuffer& contents, const std::string& pageDir,
                                  const TextLines& extensions, bool webPaths);

// The names of a style sheet at sheetDir, read as web paths follow a sheet: comments skipped,
// UTF-8 when it starts with the mark or is valid UTF-8.
ReferenceSpans FindSheetReferences(std::string_view contents, const std::string& sheetDir,
                                   const TextLines& extensions);

// What a name written in the file resolves to when the file lies in dir (with the file's
// rules): the program path, or nothing when it names no local file. For a span of spans.
std::optional<std::string> ResolveWritten(const ReferenceSpans& spans, const ReferenceSpan& span,
                                          const std::string& dir);

}  // namespace tarvolin
