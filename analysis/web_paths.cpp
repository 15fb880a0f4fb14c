// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/web_paths.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/code_page.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

// Outside quotes these end a name.
constexpr std::array<bool, 256> kNameEnds = [] {
  std::array<bool, 256> ends{};
  for (const char c : std::string_view("<>\"'()|* \t\n\r\f")) {
    ends[static_cast<unsigned char>(c)] = true;
  }
  return ends;
}();

bool EndsName(char c) {
  return kNameEnds[static_cast<unsigned char>(c)];
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// A letter of either code page half, or a digit: a quote behind one is an apostrophe.
bool IsWordByte(char c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || static_cast<unsigned char>(c) >= 0x80;
}

bool IsAttributeNameByte(char c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '_' || c == ':';
}

bool EndsWithSrcset(std::string_view line, std::size_t end) {
  constexpr std::string_view kSrcset = "SRCSET";
  return end >= kSrcset.size() &&
         EqualsUpCased(line.substr(end - kSrcset.size(), kSrcset.size()), kSrcset);
}

// The bytes of a quoted value that may make it hold names of its own: quotes, and whatever turns
// into the "U" of "url(".
const std::array<bool, 256> kInnerNameStarts = [] {
  std::array<bool, 256> starts{};
  for (unsigned b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    starts[b] = IsQuote(static_cast<char>(c)) || UpCaseChar(c) == 'U';
  }
  return starts;
}();

}  // namespace

// One pass over the line. Every search for a closing quote goes through NextQuote, which
// remembers its last answer for each quote: the pass moves from left to right, so the line is
// searched a bounded number of times however many quotes it holds.
class LineNames::Builder {
 public:
  Builder(std::string_view line, std::size_t through, std::vector<NameSpan>& spans)
      : line_(line), through_(through), spans_(spans) {}

  void Run() { ScanOpen(0, line_.size(), 0); }

 private:
  struct Known {
    std::size_t from = kNone;  // the search started here
    std::size_t at = kNone;    // and found the quote here, or nothing up to the line's end
  };

  std::size_t NextQuote(char quote, std::size_t from) {
    Known& known = known_[quote == '"' ? 0 : 1];
    if (known.from != kNone && known.from <= from && (known.at == kNone || known.at >= from)) {
      return known.at;
    }
    known = {from, line_.find(quote, from)};
    return known.at;
  }

  bool OpensValue(std::size_t at) const { return at == 0 || !IsWordByte(line_[at - 1]); }

  // The closing quote of a value opened at at, when it lies before end.
  std::size_t ClosingQuote(std::size_t at, std::size_t end) {
    if (!OpensValue(at)) {
      return kNone;
    }
    const std::size_t close = NextQuote(line_[at], at + 1);
    return close < end ? close : kNone;
  }

  // Whether the quote at at follows "srcset =" (with any prefix and spaces).
  bool OpensSrcset(std::size_t at) const {
    std::size_t k = at;
    while (k > 0 && IsSpace(line_[k - 1])) {
      --k;
    }
    if (k == 0 || line_[k - 1] != '=') {
      return false;
    }
    --k;
    while (k > 0 && IsSpace(line_[k - 1])) {
      --k;
    }
    return EndsWithSrcset(line_, k);
  }

  // Text outside quotes, or inside a value that holds inner quotes or url(…). The line itself
  // (depth 0) is read up to through: what begins behind it is not wanted; a value begun before
  // is read to its end.
  void ScanOpen(std::size_t begin, std::size_t end, int depth) {
    std::size_t i = begin;
    while (i < end && (depth > 0 || i <= through_)) {
      const char c = line_[i];
      if (IsQuote(c)) {
        if (const std::size_t close = ClosingQuote(i, end); close != kNone) {
          ScanQuoted(i + 1, close, depth + 1, OpensSrcset(i));
          i = close + 1;
        } else {
          ++i;
        }
        continue;
      }
      if (EndsName(c)) {
        ++i;
        continue;
      }
      std::size_t k = i + 1;
      while (k < end && !EndsName(line_[k])) {
        ++k;
      }
      AddRun(i, k);
      i = k;
    }
  }

  void ScanQuoted(std::size_t begin, std::size_t end, int depth, bool srcset) {
    if (srcset) {
      AddSrcset(begin, end);
    } else if (depth < 2 && HoldsInnerNames(begin, end)) {
      ScanOpen(begin, end, depth);
    } else {
      AddTrimmed(begin, end);
    }
  }

  bool HoldsInnerNames(std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      if (!kInnerNameStarts[static_cast<unsigned char>(line_[k])]) {
        continue;
      }
      if (IsQuote(line_[k])) {
        if (ClosingQuote(k, end) != kNone) {
          return true;
        }
      } else if (k + 4 <= end && EqualsUpCased(line_.substr(k, 4), "URL(")) {
        return true;
      }
    }
    return false;
  }

  // An unquoted run; "name=" in front of it is an attribute's name.
  void AddRun(std::size_t begin, std::size_t end) {
    const std::size_t equals = line_.substr(begin, end - begin).find('=');
    if (equals != kNone && equals > 0) {
      const std::size_t valueStart = begin + equals + 1;
      const bool attribute = std::all_of(
          line_.begin() + static_cast<std::ptrdiff_t>(begin),
          line_.begin() + static_cast<std::ptrdiff_t>(begin + equals), IsAttributeNameByte);
      if (attribute) {
        if (EndsWithSrcset(line_, begin + equals)) {
          AddSrcset(valueStart, end);
          return;
        }
        begin = valueStart;
      }
    }
    if (begin < end) {
      spans_.push_back({begin, end});
    }
  }

  void AddSrcset(std::size_t begin, std::size_t end) {
    for (const NameSpan& candidate : SrcsetCandidates(line_.substr(begin, end - begin))) {
      spans_.push_back({begin + candidate.begin, begin + candidate.end});
    }
  }

  void AddTrimmed(std::size_t begin, std::size_t end) {
    while (begin < end && IsSpace(line_[begin])) {
      ++begin;
    }
    while (end > begin && IsSpace(line_[end - 1])) {
      --end;
    }
    if (begin < end) {
      spans_.push_back({begin, end});
    }
  }

  std::string_view line_;
  std::size_t through_;
  std::vector<NameSpan>& spans_;
  std::array<Known, 2> known_{};
};

LineNames::LineNames(std::string_view line, std::string_view upper) {
  Read(line, upper);
}

void LineNames::Read(std::string_view line, std::string_view /*upper*/) {
  ReadThrough(line, kNone);
}

void LineNames::ReadThrough(std::string_view line, std::size_t through) {
  spans_.clear();
  Builder(line, through, spans_).Run();
}

std::optional<NameSpan> LineNames::Around(std::size_t pos, std::size_t count) const {
  std::size_t from = 0;
  return Around(pos, count, from);
}

std::optional<NameSpan> LineNames::Around(std::size_t pos, std::size_t count,
                                          std::size_t& from) const {
  const std::size_t n = spans_.size();
  if (from >= n || spans_[from].begin > pos) {
    return std::nullopt;
  }
  // The last span from here on that begins at or before pos: gallop, then halve.
  std::size_t low = from;  // begins at or before pos
  std::size_t step = 1;
  while (low + step < n && spans_[low + step].begin <= pos) {
    low += step;
    step *= 2;
  }
  std::size_t high = std::min(low + step, n);  // begins after pos, or the end
  while (high - low > 1) {
    const std::size_t mid = low + (high - low) / 2;
    (spans_[mid].begin <= pos ? low : high) = mid;
  }
  from = low;
  const NameSpan& span = spans_[low];
  if (pos + count > span.end) {
    return std::nullopt;
  }
  return span;
}

// Each candidate is a URL up to white space, then descriptors up to a comma outside parentheses;
// a URL that ends in commas ends its candidate there.
std::vector<NameSpan> SrcsetCandidates(std::string_view value) {
  std::vector<NameSpan> candidates;
  std::size_t i = 0;
  const std::size_t n = value.size();
  while (true) {
    while (i < n && (IsSpace(value[i]) || value[i] == ',')) {
      ++i;
    }
    if (i == n) {
      return candidates;
    }
    const std::size_t start = i;
    while (i < n && !IsSpace(value[i])) {
      ++i;
    }
    std::size_t end = i;
    if (value[end - 1] == ',') {
      while (end > start && value[end - 1] == ',') {
        --end;
      }
    } else {
      int parens = 0;
      for (; i < n; ++i) {
        if (value[i] == '(') {
          ++parens;
        } else if (value[i] == ')' && parens > 0) {
          --parens;
        } else if (value[i] == ',' && parens == 0) {
          ++i;
          break;
        }
      }
    }
    if (end > start) {
      candidates.push_back({start, end});
    }
  }
}

namespace {

struct NamedReference {
  std::string_view name;
  char32_t codePoint;
};

// The named references that turn up in file names and around them.
constexpr NamedReference kNamedReferences[] = {
    {"amp", U'&'},      {"AMP", U'&'},     {"lt", U'<'},       {"LT", U'<'},
    {"gt", U'>'},       {"GT", U'>'},      {"quot", U'"'},     {"QUOT", U'"'},
    {"apos", U'\''},    {"nbsp", 0x00A0},  {"copy", 0x00A9},   {"reg", 0x00AE},
    {"laquo", 0x00AB},  {"raquo", 0x00BB}, {"ndash", 0x2013},  {"mdash", 0x2014},
    {"hellip", 0x2026}, {"deg", 0x00B0},   {"sect", 0x00A7},   {"middot", 0x00B7},
    {"euro", 0x20AC},   {"trade", 0x2122}, {"numero", 0x2116}, {"num", U'#'},
    {"percnt", U'%'},   {"quest", U'?'},   {"sol", U'/'},      {"bsol", U'\\'},
    {"lpar", U'('},     {"rpar", U')'},    {"lsqb", U'['},     {"rsqb", U']'},
    {"lcub", U'{'},     {"rcub", U'}'},    {"comma", U','},    {"period", U'.'},
    {"colon", U':'},    {"semi", U';'},    {"equals", U'='},   {"lowbar", U'_'},
    {"hyphen", U'-'},   {"excl", U'!'},    {"commat", U'@'},   {"plus", U'+'},
    {"dollar", U'$'},   {"Hat", U'^'},     {"grave", U'`'},    {"verbar", U'|'},
    {"ast", U'*'},      {"tilde", 0x02DC}, {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"bull", 0x2022},   {"shy", 0x00AD},
};

constexpr std::size_t kLongestReferenceName = 6;

// A character in program text; U+FFFD, which stands for an invalid reference, names no file.
void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp == 0xFFFD) {
    out += kUnheldMark;
  } else {
    AppendProgramChar(out, cp);
  }
}

int HexValue(char c) {
  if (IsAsciiDigit(c)) {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// A numeric reference at text (just behind "&#"): its code point and length, or nothing.
std::optional<std::pair<char32_t, std::size_t>> NumericReference(std::string_view text) {
  const bool hex = !text.empty() && (text[0] == 'x' || text[0] == 'X');
  const int base = hex ? 16 : 10;
  std::size_t i = hex ? 1 : 0;
  const std::size_t digitsStart = i;
  char32_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = hex ? HexValue(text[i]) : (IsAsciiDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) {
      break;
    }
    value = std::min<char32_t>(value * static_cast<char32_t>(base) + static_cast<char32_t>(digit),
                               0x110000);
  }
  if (i == digitsStart) {
    return std::nullopt;
  }
  if (i < text.size() && text[i] == ';') {
    ++i;
  }
  const bool invalid = value == 0 || value >= 0x110000 || (value >= 0xD800 && value <= 0xDFFF);
  return std::pair{invalid ? char32_t{0xFFFD} : value, i};
}

std::optional<std::pair<char32_t, std::size_t>> NamedReferenceAt(std::string_view text) {
  const std::size_t semicolon = text.substr(0, kLongestReferenceName + 1).find(';');
  if (semicolon == kNone) {
    return std::nullopt;
  }
  const std::string_view name = text.substr(0, semicolon);
  for (const auto& reference : kNamedReferences) {
    if (reference.name == name) {
      return std::pair{reference.codePoint, semicolon + 1};
    }
  }
  return std::nullopt;
}

}  // namespace

std::string DecodeCharacterReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t amp = text.find('&', i);
    out.append(text.substr(i, amp == kNone ? kNone : amp - i));
    if (amp == kNone) {
      break;
    }
    const std::string_view after = text.substr(amp + 1);
    const auto reference = !after.empty() && after[0] == '#' ? NumericReference(after.substr(1))
                                                             : NamedReferenceAt(after);
    if (!reference) {
      out += '&';
      i = amp + 1;
      continue;
    }
    AppendCodePoint(out, reference->first);
    i = amp + 1 + reference->second + (after[0] == '#' ? 1 : 0);
  }
  return out;
}

namespace {

// DecodePercents of text appended to out.
void AppendDecodedPercents(std::string& out, std::string_view text) {
  if (text.find('%') == kNone) {
    out.append(text);
    return;
  }
  std::string utf8;
  const auto escapedByte = [&](std::size_t at) -> int {
    if (at + 2 >= text.size() || text[at] != '%' || HexValue(text[at + 1]) < 0 ||
        HexValue(text[at + 2]) < 0) {
      return -1;
    }
    return HexValue(text[at + 1]) * 16 + HexValue(text[at + 2]);
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const int byte = text[i] == '%' ? escapedByte(i) : -1;
    if (byte < 0) {
      out += text[i++];
      continue;
    }
    if (byte < 0x80) {
      out += byte == 0 ? kUnheldMark : static_cast<char>(byte);
      i += 3;
      continue;
    }
    // A run of escaped bytes from 0x80 on is one piece of UTF-8.
    utf8.clear();
    for (int next = byte; next >= 0x80; next = escapedByte(i)) {
      utf8 += static_cast<char>(next);
      i += 3;
    }
    std::vector<std::size_t> unheld;
    const std::size_t start = out.size();
    out += ProgramTextFromUtf8Replacing(utf8, &unheld);
    for (const std::size_t at : unheld) {
      out[start + at] = kUnheldMark;
    }
  }
}

}  // namespace

std::string DecodePercents(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendDecodedPercents(out, text);
  return out;
}

namespace {

// ResolveDotSegments on the path itself: every segment kept moves to the left, over what was
// dropped before it.
void ResolveDotSegmentsInPlace(std::string& path) {
  // The root: a drive, a backslash, or both; kept as written.
  std::size_t rootLength = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  const bool absolute = rootLength < path.size() && path[rootLength] == '\\';
  rootLength += absolute ? 1 : 0;
  std::size_t out = rootLength;  // the end of the segments kept
  std::size_t kept = 0;
  bool endsInFolder = false;
  // Where the last segment kept begins.
  const auto lastKept = [&] {
    std::size_t at = out;
    while (at > rootLength && path[at - 1] != '\\') {
      --at;
    }
    return at;
  };
  for (std::size_t at = rootLength; at < path.size();) {
    const std::size_t separator = path.find('\\', at);
    const std::size_t end = separator == kNone ? path.size() : separator;
    const std::string_view segment = std::string_view(path).substr(at, end - at);
    endsInFolder = separator != kNone || segment == "." || segment == "..";
    const std::size_t begin = at;
    at = separator == kNone ? path.size() : separator + 1;
    if (segment.empty() || segment == ".") {
      continue;
    }
    if (segment == ".." && kept > 0) {
      if (const std::size_t last = lastKept();
          std::string_view(path).substr(last, out - last) != "..") {
        out = last > rootLength ? last - 1 : rootLength;
        --kept;
        continue;
      }
    }
    if (segment == ".." && absolute) {
      continue;
    }
    if (kept > 0) {
      path[out++] = '\\';
    }
    std::memmove(path.data() + out, path.data() + begin, end - begin);
    out += end - begin;
    ++kept;
  }
  path.resize(out);
  if (endsInFolder && kept > 0) {
    path += '\\';
  }
}

}  // namespace

std::string ResolveDotSegments(std::string_view path) {
  std::string resolved(path);
  ResolveDotSegmentsInPlace(resolved);
  return resolved;
}

namespace {

// Spaces around the name and line breaks and tabs inside it are no part of a URL; nor is one
// pair of quotes that a decoded &quot; put around it.
std::string CleanedUrl(std::string text) {
  std::erase_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  const auto trim = [](std::string& s) {
    const auto first = s.find_first_not_of(" \f");
    if (first == kNone) {
      s.clear();
      return;
    }
    s.erase(s.find_last_not_of(" \f") + 1);
    s.erase(0, first);
  };
  trim(text);
  if (text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front()) {
    text.pop_back();
    text.erase(0, 1);
    trim(text);
  }
  return text;
}

// The length of a scheme ("http" in "http:..."), 0 when the text starts with none.
std::size_t SchemeLength(std::string_view text) {
  if (text.empty() || !IsAsciiLetter(text[0])) {
    return 0;
  }
  std::size_t i = 1;
  while (i < text.size() && (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i]) || text[i] == '+' ||
                             text[i] == '-' || text[i] == '.')) {
    ++i;
  }
  return i < text.size() && text[i] == ':' ? i : 0;
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// The path of a file: URL behind "file:", or nothing when it names another host.
std::optional<std::string> FileUrlPath(std::string_view rest) {
  if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) {
    const std::size_t hostEnd = rest.find_first_of("/\\", 2);
    const std::string host = UpCased(rest.substr(2, hostEnd == kNone ? kNone : hostEnd - 2));
    if (!host.empty() && host != "LOCALHOST") {
      return std::nullopt;
    }
    rest = hostEnd == kNone ? std::string_view{} : rest.substr(hostEnd);
  }
  if (rest.empty() || !IsSeparator(rest[0])) {
    return std::nullopt;
  }
  std::string path = DecodePercents(rest);
  std::replace(path.begin(), path.end(), '/', '\\');
  // file:///C:/x/a.gif names C:\x\a.gif.
  if (path.size() >= 3 && IsAsciiLetter(path[1]) && (path[2] == ':' || path[2] == '|') &&
      (path.size() == 3 || path[3] == '\\')) {
    path.erase(0, 1);
    path[1] = ':';
  }
  return path;
}

}  // namespace

namespace {

// The written reference decoded and cleaned, without its ?query and #fragment.
std::string UrlWithoutQuery(std::string_view written) {
  std::string name = CleanedUrl(DecodeCharacterReferences(written));
  name.resize(std::min(name.find_first_of("?#"), name.size()));
  return name;
}

// The program path a cleaned reference names, a file or a folder, or nothing (kNotLocal).
ResolvedName ResolvePath(const std::string& name, std::string_view pageDir) {
  if (name.empty()) {
    return {};
  }
  ResolvedName resolved;
  std::string path;
  if (const std::size_t scheme = SchemeLength(name); scheme == 1) {
    resolved.kind = Reference::kAbsolute;  // a drive: C:\x\a.gif
    AppendDecodedPercents(path, name);
  } else if (scheme > 1) {
    if (UpCased(std::string_view(name).substr(0, scheme)) != "FILE") {
      return {};
    }
    auto local = FileUrlPath(std::string_view(name).substr(scheme + 1));
    if (!local) {
      return {};
    }
    resolved.kind = Reference::kAbsolute;
    path = std::move(*local);
  } else if (IsSeparator(name.front())) {
    return {};  // the root of a web site, or another host
  } else {
    resolved.kind = Reference::kRelative;
    path.reserve(pageDir.size() + name.size());
    path.assign(pageDir);
    AppendDecodedPercents(path, name);
  }
  std::replace(path.begin(), path.end(), '/', '\\');
  ResolveDotSegmentsInPlace(path);
  for (char& c : path) {
    if (c == kUnheldMark) {
      c = '?';
      resolved.unheld = true;
    }
  }
  resolved.path = std::move(path);
  return resolved;
}

}  // namespace

ResolvedName ResolveReference(std::string_view written, std::string_view pageDir) {
  ResolvedName resolved = ResolvePath(UrlWithoutQuery(written), pageDir);
  if (resolved.kind != Reference::kNotLocal && FileNamePart(resolved.path).empty()) {
    return {};
  }
  return resolved;
}

std::optional<PageBase> ResolveBase(std::string_view written, std::string_view pageDir) {
  const std::string name = UrlWithoutQuery(written);
  if (name.empty()) {
    return std::nullopt;  // the page's own address
  }
  const ResolvedName resolved = ResolvePath(name, pageDir);
  if (resolved.kind == Reference::kNotLocal) {
    return PageBase{};
  }
  // A name behind the last folder is the base's file, which relative names replace.
  return PageBase{resolved.kind, DirectoryWithBackslash(resolved.path)};
}

std::optional<std::string_view> BaseHref(std::string_view line, std::string_view upper) {
  for (std::size_t at = upper.find("<BASE"); at != kNone; at = upper.find("<BASE", at + 1)) {
    std::size_t i = at + 5;
    if (i < upper.size() && !IsSpace(upper[i]) && upper[i] != '/' && upper[i] != '>') {
      continue;  // another element: <basefont>
    }
    const std::size_t tagEnd = std::min(upper.find('>', i), upper.size());
    // Each attribute in turn: its name, then a value quoted, unquoted or none.
    while (i < tagEnd) {
      while (i < tagEnd && (IsSpace(upper[i]) || upper[i] == '/')) {
        ++i;
      }
      const std::size_t nameBegin = i;
      while (i < tagEnd && !IsSpace(upper[i]) && upper[i] != '=' && upper[i] != '/') {
        ++i;
      }
      const std::string_view attribute = upper.substr(nameBegin, i - nameBegin);
      while (i < tagEnd && IsSpace(upper[i])) {
        ++i;
      }
      if (i == tagEnd || upper[i] != '=') {
        continue;
      }
      ++i;
      while (i < tagEnd && IsSpace(upper[i])) {
        ++i;
      }
      std::size_t valueBegin = i;
      std::size_t valueEnd = i;
      if (i < upper.size() && IsQuote(upper[i])) {
        valueBegin = i + 1;
        valueEnd = std::min(upper.find(upper[i], valueBegin), upper.size());
        i = valueEnd + 1;
      } else {
        while (valueEnd < tagEnd && !IsSpace(upper[valueEnd])) {
          ++valueEnd;
        }
        i = valueEnd;
      }
      if (attribute == "HREF") {
        return line.substr(valueBegin, valueEnd - valueBegin);
      }
    }
  }
  return std::nullopt;
}

}  // namespace tarvolin
