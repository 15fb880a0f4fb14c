#include "cli/report.h"

#include <cstdio>
#include <string_view>

#include "platform/code_page.h"
#include "platform/host_path.h"

namespace tarvolin::cli {
namespace {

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

void PrintJsonArray(std::ostream& out, const std::vector<std::string>& entries) {
  out << '[';
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out << (i ? ", " : "") << JsonString(entries[i]);
  }
  out << ']';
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

void PrintJson(std::ostream& out, const WindowState& state, bool withText) {
  out << "{\"page\": " << JsonString(ShownPath(state.pagePath))
      << ", \"pageDir\": " << JsonString(ShownPath(state.PageDir))
      << ", \"charset\": " << CharsetIndex(state.charset) << ", \"files\": [";
  for (std::size_t i = 0; i < state.fileList.size(); ++i) {
    const std::string info = i < state.fileInfo.size() ? state.fileInfo[i] : "";
    out << (i ? ", " : "") << "{\"path\": " << JsonString(ShownPath(state.fileList[i]))
        << ", \"info\": " << JsonString(info) << '}';
  }
  out << "], \"links\": ";
  PrintJsonArray(out, state.links.lines);
  out << ", \"pageLinks\": ";
  PrintJsonArray(out, state.pageLinks.lines);
  out << ", \"lineCount\": " << state.pageText.Count();
  if (withText) {
    out << ", \"text\": ";
    PrintJsonArray(out, state.pageText.lines);
  }
  out << "}\n";
}

}  // namespace tarvolin::cli
