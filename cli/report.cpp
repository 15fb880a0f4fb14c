#include "cli/report.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "util/file_measure.h"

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

// The line number of an info entry "<size>   -> [<line>]".
std::optional<std::int64_t> InfoLine(std::string_view info) {
  constexpr std::string_view kOpening = "-> [";
  const auto at = info.rfind(kOpening);
  return at == std::string_view::npos ? std::nullopt
                                      : NumberBetween(info, at + kOpening.size(), "]");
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

// A program text as one line of the plain output, in UTF-8: control characters (and 0x98, which
// stands for a control character of Unicode) are escaped, so that a name holding a line break
// cannot pass for two entries, nor one holding an escape sequence drive the terminal.
std::string Line(std::string_view programText) {
  std::string escaped;
  escaped.reserve(programText.size());
  for (const char c : programText) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F && byte != 0x98) {
      escaped += c;
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      escaped += hex;
    }
  }
  return Cp1251ToUtf8(escaped);
}

std::string Shown(const std::string& path) {
  return Line(ShownPath(path));
}

std::string JsonString(const std::string& programText) {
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
template <typename Item, typename PrintItem>
void PrintJsonArray(std::ostream& out, const std::vector<Item>& items, PrintItem printItem) {
  out << '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    out << (i ? ", " : "");
    printItem(i, items[i]);
  }
  out << ']';
}

void PrintJsonArray(std::ostream& out, const std::vector<std::string>& entries) {
  PrintJsonArray(out, entries,
                 [&out](std::size_t, const std::string& entry) { out << JsonString(entry); });
}

// One entry of "files"; a key more is one line more.
void PrintFileEntry(std::ostream& out, const std::string& path, const std::string& info,
                    const FileFacts& facts) {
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
}

void PrintLinkItem(std::ostream& out, const std::string& link) {
  const LinkItem item = SplitLink(link);
  JsonObject entry(out);
  entry.Member("url") << JsonString(std::string(item.url));
  entry.Member("line") << JsonNumber(item.line);
}

void PrintSection(std::ostream& out, const char* title, const std::vector<std::string>& entries) {
  out << title << " (" << entries.size() << "):\n";
  for (const auto& entry : entries) {
    out << "  " << Line(entry) << '\n';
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
  for (std::size_t i = 0; i < state.fileList.size(); ++i) {
    const std::string info = i < state.fileInfo.size() ? state.fileInfo[i] : "";
    out << "  " << Shown(state.fileList[i]) << "    " << Line(info) << '\n';
  }
  PrintSection(out, "links", state.links.lines);
  PrintSection(out, "page links", state.pageLinks.lines);
  out << "lines: " << state.pageText.Count() << '\n';
  if (withText) {
    PrintSection(out, "text", state.pageText.lines);
  }
}

std::vector<FileFacts> MeasureFiles(const WindowState& state, FileSystem& fs) {
  std::vector<FileFacts> facts(state.fileList.size());
  for (std::size_t i = 0; i < facts.size(); ++i) {
    const bool missing = i < state.fileInfo.size() && state.fileInfo[i].starts_with("? ");
    facts[i].exists = !missing;
    if (!missing) {
      facts[i].bytes = FilesLength(fs, state.fileList[i]);
    }
  }
  return facts;
}

void NoteOutcomes(const ActionResult& result, std::vector<FileFacts>& facts) {
  for (const EntryOutcome& entry : result.entries) {
    if (entry.index < facts.size()) {
      facts[entry.index].destination = entry.destination;
      facts[entry.index].reason = ReasonWord(entry);
    }
  }
}

void PrintJson(std::ostream& out, const WindowState& state, const std::vector<FileFacts>& facts,
               bool withText) {
  {
    JsonObject report(out);
    report.Member("page") << JsonString(ShownPath(state.pagePath));
    report.Member("pageDir") << JsonString(ShownPath(state.PageDir));
    report.Member("charset") << CharsetIndex(state.charset);
    PrintJsonArray(report.Member("files"), state.fileList,
                   [&](std::size_t i, const std::string& path) {
                     PrintFileEntry(out, path, i < state.fileInfo.size() ? state.fileInfo[i] : "",
                                    i < facts.size() ? facts[i] : FileFacts{});
                   });
    PrintJsonArray(report.Member("links"), state.links.lines);
    PrintJsonArray(report.Member("pageLinks"), state.pageLinks.lines);
    PrintJsonArray(report.Member("linkItems"), state.links.lines,
                   [&out](std::size_t, const std::string& link) { PrintLinkItem(out, link); });
    report.Member("lineCount") << state.pageText.Count();
    if (withText) {
      PrintJsonArray(report.Member("text"), state.pageText.lines);
    }
  }
  out << '\n';
}

}  // namespace tarvolin::cli
