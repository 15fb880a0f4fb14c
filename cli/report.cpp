#include "cli/report.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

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

bool Marked(std::string_view entry) {
  return !entry.empty() && entry.front() == '*';
}

// The number that text holds from pos up to its end, the end being the given closing text.
std::optional<std::int64_t> NumberBetween(std::string_view text, std::size_t pos,
                                          std::string_view closing) {
  if (pos > text.size() || text.size() - pos < closing.size() ||
      text.substr(text.size() - closing.size()) != closing) {
    return std::nullopt;
  }
  const std::string_view digits = text.substr(pos, text.size() - closing.size() - pos);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return number;
}

// The line number of an info entry "<size>   -> [<line>]", which may go on with the style sheet
// that named the file (" в basic.css [12]").
std::optional<std::int64_t> InfoLine(std::string_view info) {
  constexpr std::string_view kOpening = "-> [";
  const auto at = info.find(kOpening);
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  const auto close = info.find(']', at);
  return NumberBetween(info.substr(0, close == std::string_view::npos ? info.size() : close + 1),
                       at + kOpening.size(), "]");
}

// A links entry "<url> -> строка=<line>" taken apart; the url is the whole entry when it has no
// line label.
struct LinkItem {
  std::string_view url;
  std::optional<std::int64_t> line;
};

LinkItem SplitLink(std::string_view entry) {
  static const std::string kLineLabel = " -> строка="_w;
  const auto at = entry.rfind(kLineLabel);
  if (at == std::string_view::npos) {
    return {entry, std::nullopt};
  }
  return {entry.substr(0, at), NumberBetween(entry, at + kLineLabel.size(), "")};
}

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
  const std::string utf8 = Cp1251ToUtf8(programText);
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
                    const FileFacts& facts, bool withVia, bool withRewritten) {
  JsonObject entry(out);
  entry.Member("path") << JsonString(ShownPath(path));
  entry.Member("info") << JsonString(info);
  entry.Member("exists") << JsonBool(facts.exists);
  entry.Member("bytes") << JsonNumber(facts.bytes);
  entry.Member("line") << JsonNumber(InfoLine(info));
  entry.Member("handled") << JsonBool(Marked(path));
  entry.Member("destination") << (facts.destination ? JsonString(ShownPath(*facts.destination))
                                                    : std::string("null"));
  entry.Member("reason") << (facts.reason.empty() ? std::string("null")
                                                  : JsonString(std::string(facts.reason)));
  if (withVia) {
    PrintVia(entry.Member("via"), facts.via);
  }
  if (withRewritten) {
    entry.Member("rewritten") << (facts.rewritten ? std::to_string(*facts.rewritten)
                                                  : std::string("null"));
  }
}

void PrintLinkItem(std::ostream& out, std::string_view link) {
  const LinkItem item = SplitLink(link);
  JsonObject entry(out);
  entry.Member("url") << JsonString(std::string(item.url));
  entry.Member("line") << JsonNumber(item.line);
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

std::vector<FileFacts> MeasureFiles(const WindowState& state, FileSystem& fs) {
  std::vector<FileFacts> facts(state.fileList.size());
  for (std::size_t i = 0; i < facts.size(); ++i) {
    const bool missing = i < state.fileInfo.size() && state.fileInfo[i].starts_with("? ");
    facts[i].exists = !missing;
    if (!missing) {
      facts[i].bytes = fs.Probe(state.fileList[i]).size;
    }
    if (!state.namedVia.empty()) {
      if (const auto via = state.namedVia.find(ComparisonKey(state.fileList[i]));
          via != state.namedVia.end()) {
        facts[i].via = &via->second;
      }
    }
  }
  return facts;
}

void NoteOutcomes(const ActionResult& result, std::vector<FileFacts>& facts,
                  std::optional<std::size_t>* pageRewritten) {
  for (const EntryOutcome& entry : result.entries) {
    std::optional<std::size_t> rewritten;
    if (result.rewriteCopies && entry.destination) {
      rewritten = entry.rewritten;
    }
    if (entry.index < facts.size()) {
      facts[entry.index].destination = entry.destination;
      facts[entry.index].reason = ReasonWord(entry);
      facts[entry.index].rewritten = rewritten;
    } else if (entry.index == kPageEntry && pageRewritten != nullptr && result.rewriteCopies) {
      *pageRewritten = rewritten.value_or(0);
    }
  }
}

void PrintJson(std::ostream& out, const WindowState& state, const std::vector<FileFacts>& facts,
               bool withText, std::optional<std::size_t> pageRewritten) {
  {
    JsonObject report(out);
    report.Member("page") << JsonString(ShownPath(state.pagePath));
    report.Member("pageDir") << JsonString(ShownPath(state.PageDir));
    report.Member("charset") << CharsetIndex(state.charset);
    PrintJsonArray(report.Member("files"), state.fileList,
                   [&](std::size_t i, const std::string& path) {
                     PrintFileEntry(out, path, i < state.fileInfo.size() ? state.fileInfo[i] : "",
                                    i < facts.size() ? facts[i] : FileFacts{}, state.webPaths,
                                    pageRewritten.has_value());
                   });
    PrintJsonArray(report.Member("links"), state.links);
    PrintJsonArray(report.Member("pageLinks"), state.pageLinks);
    PrintJsonArray(report.Member("linkItems"), state.links,
                   [&out](std::size_t, std::string_view link) { PrintLinkItem(out, link); });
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
