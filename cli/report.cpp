#include "cli/report.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "analysis/entry_texts.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "util/text.h"

namespace tarvolin::cli {
namespace {

// The members of one JSON object, in the order written: Member writes the key and returns the
// stream that takes the value.
class JsonObject {
 public:
  explicit JsonObject(std::ostream& out) : out_(out) { out_ << '{'; }
  ~JsonObject() { out_ << '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  std::ostream& Member(std::string_view key) {
    out_ << (first_ ? "\"" : ", \"") << key << "\": ";
    first_ = false;
    return out_;
  }

 private:
  std::ostream& out_;
  bool first_ = true;
};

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
      AppendCp1251AsUtf8(out, programText.substr(ascii, 1));
    } else if (c == '\n') {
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

std::string JsonString(std::string_view programText) {
  const std::string utf8 = Utf8FromProgramText(programText);
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string JsonBool(bool value) {
  return value ? "true" : "false";
}

std::string JsonNumber(std::optional<std::int64_t> value) {
  return value ? std::to_string(*value) : "null";
}

// The items as a JSON array, each written by printItem.
template <typename Items, typename PrintItem>
void PrintJsonArray(std::ostream& out, const Items& items, PrintItem printItem) {
  out << '[';
  std::size_t i = 0;
  for (const auto& item : items) {
    out << (i ? ", " : "");
    printItem(i++, item);
  }
  out << ']';
}

template <typename Entries>
void PrintJsonArray(std::ostream& out, const Entries& entries) {
  PrintJsonArray(out, entries,
                 [&out](std::size_t, std::string_view entry) { out << JsonString(entry); });
}

// The style sheet that named a file, and its line there, or null.
void PrintVia(std::ostream& out, const NamedVia* via) {
  if (via == nullptr) {
    out << "null";
    return;
  }
  JsonObject object(out);
  object.Member("sheet") << JsonString(ShownPath(via->sheet));
  object.Member("line") << via->line;
}

// One entry of "files"; a key more is one line more. With web paths each tells the style sheet
// that named it.
void PrintFileEntry(std::ostream& out, const std::string& path, const std::string& info,
                    const FileFacts& facts, const FileNotes& notes, bool withVia,
                    bool withRewritten) {
  JsonObject entry(out);
  entry.Member("path") << JsonString(ShownPath(path));
  entry.Member("info") << JsonString(info);
  entry.Member("exists") << JsonBool(facts.exists);
  entry.Member("bytes") << (facts.exists ? std::to_string(facts.bytes) : std::string("null"));
  entry.Member("line") << JsonNumber(facts.line);
  entry.Member("handled") << JsonBool(IsMarked(path));
  entry.Member("destination") << (notes.destination ? JsonString(ShownPath(*notes.destination))
                                                    : std::string("null"));
  entry.Member("reason") << (notes.reason.empty() ? std::string("null")
                                                  : JsonString(std::string(notes.reason)));
  if (withVia) {
    PrintVia(entry.Member("via"), notes.via);
  }
  if (withRewritten) {
    entry.Member("rewritten") << (notes.rewritten ? std::to_string(*notes.rewritten)
                                                  : std::string("null"));
  }
}

void PrintLinkItem(std::ostream& out, std::string_view url, const LinkFacts& facts) {
  JsonObject entry(out);
  entry.Member("url") << JsonString(url);
  entry.Member("line") << JsonNumber(facts.line);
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
  {
    JsonObject report(out);
    report.Member("page") << JsonString(ShownPath(state.pagePath));
    report.Member("pageDir") << JsonString(ShownPath(state.PageDir));
    report.Member("charset") << CharsetIndex(state.charset);
    PrintJsonArray(
        report.Member("files"), state.fileList, [&](std::size_t i, const std::string& path) {
          PrintFileEntry(out, path, i < state.fileInfo.size() ? state.fileInfo[i] : "",
                         FactsOfFile(state, i), i < notes.size() ? notes[i] : FileNotes{},
                         state.webPaths, pageRewritten.has_value());
        });
    PrintJsonArray(report.Member("links"), state.links);
    PrintJsonArray(report.Member("pageLinks"), state.pageLinks);
    PrintJsonArray(report.Member("linkItems"), state.links, [&](std::size_t i, std::string_view) {
      PrintLinkItem(out, LinkUrl(state, i), FactsOfLink(state, i));
    });
    report.Member("lineCount") << state.pageText.Count();
    if (pageRewritten) {
      report.Member("rewritten") << *pageRewritten;
    }
    if (withText) {
      PrintJsonArray(report.Member("text"), state.pageText);
    }
  }
  out << '\n';
}

}  // namespace tarvolin::cli

namespace tarvolin::cli {

std::string PlainLine(std::string_view programText) {
  return Line(programText);
}

std::string JsonText(std::string_view programText) {
  return JsonString(programText);
}

}  // namespace tarvolin::cli
