// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "analysis/entry_texts.h"
#include "cli/json_writer.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "util/text.h"

namespace tarvolin::cli {
namespace {

// Appends a program text as one line of the plain output, in UTF-8: control characters (and
// 0x98, which stands for a control character of Unicode) are escaped, so that a name holding a
// line break cannot pass for two entries, nor one holding an escape sequence drive the terminal.
void AppendLine(std::string& out, std::string_view programText) {
  for (std::size_t i = 0; i < programText.size();) {
    // Printable ASCII is its own UTF-8: a run of it is taken at once.
    std::size_t ascii = i;
    while (ascii < programText.size() && programText[ascii] >= 0x20 && programText[ascii] < 0x7F) {
      ++ascii;
    }
    out.append(programText.substr(i, ascii - i));
    if (ascii == programText.size()) {
      return;
    }
    const char c = programText[ascii];
    const auto byte = static_cast<unsigned char>(c);
    const ProgramChar decoded = DecodeProgramChar(programText.substr(ascii));
    if (decoded.length > 1) {
      // An escaped character: shown as it is, unless it is a control character or a surrogate.
      const char32_t cp = decoded.codePoint;
      if (cp < 0xA0 || (cp >= 0xD800 && cp <= 0xDFFF)) {
        char hex[12];
        std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(cp));
        out += hex;
      } else {
        AppendProgramTextAsUtf8(out, programText.substr(ascii, decoded.length));
      }
      i = ascii + decoded.length;
      continue;
    }
    if (byte >= 0x80 && byte != 0x98) {
      // A run of the code page's letters (a Russian word) is turned at once.
      std::size_t end = ascii + 1;
      while (end < programText.size() && static_cast<unsigned char>(programText[end]) >= 0x80 &&
             static_cast<unsigned char>(programText[end]) != 0x98) {
        ++end;
      }
      AppendCp1251AsUtf8(out, programText.substr(ascii, end - ascii));
      i = end;
      continue;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
    i = ascii + 1;
  }
}

std::string Line(std::string_view programText) {
  std::string line;
  AppendLine(line, programText);
  return line;
}

std::string Shown(const std::string& path) {
  return Line(ShownPath(path));
}

// Output gathered and written in pieces of about this size: a large page prints hundreds of
// thousands of lines.
constexpr std::size_t kPrintChunk = std::size_t{1} << 16;

// Gathers the lines of the plain output and writes them to the stream as they fill a chunk.
class LineWriter {
 public:
  explicit LineWriter(std::ostream& out) : out_(out) { text_.reserve(2 * kPrintChunk); }
  ~LineWriter() { Flush(); }
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // "  " + the entry + '\n'.
  void Entry(std::string_view programText) {
    text_ += "  ";
    AppendLine(text_, programText);
    EndLine();
  }

  // "  " + the path as shown + "    " + its info + '\n'.
  void FileEntry(const std::string& path, std::string_view info) {
    text_ += "  ";
    AppendLine(text_, ShownPath(path));
    text_ += "    ";
    AppendLine(text_, info);
    EndLine();
  }

  std::string& Text() { return text_; }

  void EndLine() {
    text_ += '\n';
    if (text_.size() >= kPrintChunk) {
      Flush();
    }
  }

 private:
  void Flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

  std::ostream& out_;
  std::string text_;
};

// The style sheet that named a file, and its line there, or null.
void WriteVia(JsonWriter& json, const NamedVia* via) {
  if (via == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("sheet");
  json.String(ShownPath(via->sheet));
  json.Key("line");
  json.Number(via->line);
  json.EndObject();
}

void WriteNumberOrNull(JsonWriter& json, std::optional<std::int64_t> value) {
  if (value) {
    json.Number(*value);
  } else {
    json.Null();
  }
}

// One entry of "files": its path without the mark, the list's text, and its facts; a key more
// is one line more. With web paths each tells the style sheet that named it.
void WriteFileEntry(JsonWriter& json, const std::string& entry, const std::string& info,
                    const FileFacts& facts, const FileNotes& notes, bool withVia,
                    bool withRewritten) {
  const std::string shown = ShownPath(entry);
  json.BeginObject();
  json.Key("path");
  json.String(Unmarked(shown));
  json.Key("entry");
  json.String(shown);
  json.Key("info");
  json.String(info);
  json.Key("exists");
  json.Bool(facts.exists);
  json.Key("bytes");
  WriteNumberOrNull(json, facts.exists ? std::optional<std::int64_t>(facts.bytes) : std::nullopt);
  json.Key("line");
  WriteNumberOrNull(json, facts.line);
  json.Key("handled");
  json.Bool(IsMarked(entry));
  json.Key("destination");
  if (notes.destination) {
    json.String(ShownPath(*notes.destination));
  } else {
    json.Null();
  }
  json.Key("reason");
  if (notes.reason.empty()) {
    json.Null();
  } else {
    json.String(notes.reason);
  }
  if (withVia) {
    json.Key("via");
    WriteVia(json, notes.via);
  }
  if (withRewritten) {
    json.Key("rewritten");
    WriteNumberOrNull(json, notes.rewritten ? std::optional<std::int64_t>(
                                                  static_cast<std::int64_t>(*notes.rewritten))
                                            : std::nullopt);
  }
  json.EndObject();
}

template <typename Entries>
void WriteStrings(JsonWriter& json, std::string_view key, const Entries& entries) {
  json.Key(key);
  json.BeginArray();
  for (const std::string_view entry : entries) {
    json.String(entry);
  }
  json.EndArray();
}

void PrintSection(LineWriter& out, const char* title, const TextLines& entries) {
  out.Text().append(title).append(" (").append(std::to_string(entries.Count())).append("):");
  out.EndLine();
  for (const std::string_view entry : entries) {
    out.Entry(entry);
  }
}

const char* CharsetName(Charset charset) {
  switch (charset) {
    case Charset::kWindows:
      return "Windows";
    case Charset::kKoi8r:
      return "KOI8-r";
    default:
      return "none";
  }
}

}  // namespace

void PrintText(std::ostream& out, const WindowState& state, bool withText) {
  out << "page: " << Shown(state.pagePath) << '\n'
      << "pageDir: " << Shown(state.PageDir) << '\n'
      << "charset: " << CharsetIndex(state.charset) << " (" << CharsetName(state.charset) << ")\n"
      << "files (" << state.fileList.size() << "):\n";
  LineWriter lines(out);
  for (std::size_t i = 0; i < state.fileList.size(); ++i) {
    lines.FileEntry(state.fileList[i],
                    i < state.fileInfo.size() ? std::string_view(state.fileInfo[i]) : "");
  }
  PrintSection(lines, "links", state.links);
  PrintSection(lines, "page links", state.pageLinks);
  lines.Text().append("lines: ").append(std::to_string(state.pageText.Count()));
  lines.EndLine();
  if (withText) {
    PrintSection(lines, "text", state.pageText);
  }
}

std::vector<FileNotes> NotesOfFiles(const WindowState& state) {
  std::vector<FileNotes> notes(state.fileList.size());
  if (!state.namedVia.empty()) {
    for (std::size_t i = 0; i < notes.size(); ++i) {
      if (const auto via = state.namedVia.find(ComparisonKey(state.fileList[i]));
          via != state.namedVia.end()) {
        notes[i].via = &via->second;
      }
    }
  }
  return notes;
}

void NoteOutcomes(const ActionResult& result, std::vector<FileNotes>& notes,
                  std::optional<std::size_t>* pageRewritten) {
  for (const EntryOutcome& entry : result.entries) {
    std::optional<std::size_t> rewritten;
    if (result.rewriteCopies && entry.destination) {
      rewritten = entry.rewritten;
    }
    if (entry.index < notes.size()) {
      notes[entry.index].destination = entry.destination;
      notes[entry.index].reason = ReasonWord(entry);
      notes[entry.index].rewritten = rewritten;
    } else if (entry.index == kPageEntry && pageRewritten != nullptr && result.rewriteCopies) {
      *pageRewritten = rewritten.value_or(0);
    }
  }
}

void PrintJson(std::ostream& out, const WindowState& state, const std::vector<FileNotes>& notes,
               bool withText, std::optional<std::size_t> pageRewritten) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("format");
  json.Number(kJsonFormat);
  const std::string page = ShownPath(state.pagePath);
  json.Key("page");
  json.String(Unmarked(page));
  json.Key("pageHandled");
  json.Bool(IsMarked(state.pagePath));
  json.Key("pageDir");
  json.String(ShownPath(state.PageDir));
  json.Key("charset");
  json.Number(CharsetIndex(state.charset));
  json.Key("files");
  json.BeginArray();
  for (std::size_t i = 0; i < state.fileList.size(); ++i) {
    WriteFileEntry(json, state.fileList[i], i < state.fileInfo.size() ? state.fileInfo[i] : "",
                   FactsOfFile(state, i), i < notes.size() ? notes[i] : FileNotes{}, state.webPaths,
                   pageRewritten.has_value());
  }
  json.EndArray();
  WriteStrings(json, "links", state.links);
  WriteStrings(json, "pageLinks", state.pageLinks);
  json.Key("linkItems");
  json.BeginArray();
  for (std::size_t i = 0; i < state.links.Count(); ++i) {
    const LinkFacts facts = FactsOfLink(state, i);
    json.BeginObject();
    json.Key("url");
    json.String(LinkUrl(state, i));
    json.Key("line");
    WriteNumberOrNull(json, facts.line);
    json.EndObject();
  }
  json.EndArray();
  json.Key("lineCount");
  json.Number(static_cast<std::int64_t>(state.pageText.Count()));
  if (pageRewritten) {
    json.Key("rewritten");
    json.Number(static_cast<std::int64_t>(*pageRewritten));
  }
  if (withText) {
    WriteStrings(json, "text", state.pageText);
  }
  json.EndObject();
  json.EndLine();
}

}  // namespace tarvolin::cli

namespace tarvolin::cli {

std::string PlainLine(std::string_view programText) {
  return Line(programText);
}

std::string JsonText(std::string_view programText) {
  std::ostringstream out;
  {
    JsonWriter json(out);
    json.String(programText);
  }
  return out.str();
}

}  // namespace tarvolin::cli
