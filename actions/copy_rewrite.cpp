// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/copy_rewrite.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "actions/destinations.h"
#include "platform/code_page.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t next = std::min(path.find('\\', at), path.size());
    parts.push_back(path.substr(at, next - at));
    at = next + 1;
  }
  return parts;
}

// The path of target relative to the folder dir (with its backslash), "..\" where it climbs;
// nothing when the two have no root in common.
std::optional<std::string> RelativePath(const std::string& dir, const std::string& target) {
  std::vector<std::string_view> from = Components(dir);
  from.pop_back();  // behind the last backslash
  const std::vector<std::string_view> to = Components(target);
  std::size_t common = 0;
  while (common < from.size() && common + 1 < to.size() &&
         UpCased(from[common]) == UpCased(to[common])) {
    ++common;
  }
  if (common == 0 || (common == 1 && from[0].empty() != to[0].empty())) {
    return std::nullopt;
  }
  std::string relative;
  for (std::size_t k = common; k < from.size(); ++k) {
    relative += "..\\";
  }
  for (std::size_t k = common; k < to.size(); ++k) {
    relative += to[k];
    if (k + 1 < to.size()) {
      relative += '\\';
    }
  }
  return relative;
}

// How a new name is escaped: as %XX where it stands, and the characters beyond ASCII too when
// the name it replaces wrote them so.
struct Escaping {
  char quote = 0;  // the quote the name stands in, 0 for none
  bool beyondAscii = false;
};

// Bytes a URL cannot hold as they are, or that the web rules would read otherwise in a name. A
// quote of the other kind than the one around the name stays as it is, once: the web rules read
// a value with a pair of them inside as names of their own.
bool NeedsEscape(unsigned char c, const Escaping& how, bool pairedQuote) {
  if (c < 0x21 || c == 0x7F) {
    return true;
  }
  if ((c == '"' || c == '\'') && how.quote != 0 && c != how.quote && !pairedQuote) {
    return false;
  }
  return std::string_view("\"'<>%#?()&|*,;=`").find(static_cast<char>(c)) != std::string_view::npos;
}

// The path with its folders parted by separator and what a URL cannot hold as %XX.
void AppendEscaped(std::string& out, std::string_view path, char separator, const Escaping& how) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const auto escape = [&](unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  const auto paired = [&](char quote) { return std::count(path.begin(), path.end(), quote) > 1; };
  const bool pairedQuotes[] = {paired('"'), paired('\'')};
  for (std::size_t i = 0; i < path.size();) {
    const char ch = path[i];
    const auto c = static_cast<unsigned char>(ch);
    // A character beyond ASCII is one byte of the code page or an escape of the program text.
    const std::size_t length = c >= 0x80 ? DecodeProgramChar(path.substr(i)).length : 1;
    if (ch == '\\') {
      out += separator;
    } else if (NeedsEscape(c, how, pairedQuotes[ch == '"' ? 0 : 1])) {
      escape(c);
    } else if (how.beyondAscii && c >= 0x80) {
      for (const char byte : Utf8FromProgramText(path.substr(i, length))) {
        escape(static_cast<unsigned char>(byte));
      }
    } else {
      out.append(path.substr(i, length));
    }
    i += length;
  }
}

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':';
}

// The name a reference of the web rules is written with, in Windows-1251.
std::string WebName(const ReferenceSpan& span, const std::string& target, bool relative,
                    const Escaping& how) {
  std::string name;
  if (relative) {
    AppendEscaped(name, target, span.backslashes ? '\\' : '/', how);
  } else if (HasDrive(span.written) && HasDrive(target)) {
    name = target.substr(0, 2);  // a drive path stays one
    AppendEscaped(name, std::string_view(target).substr(2), '\\', how);
  } else if (HasDrive(target)) {
    name = "file:///";
    name += target.substr(0, 2);
    AppendEscaped(name, std::string_view(target).substr(2), '/', how);
  } else {
    name = "file://";
    AppendEscaped(name, target, '/', how);
  }
  return name;
}

// The name a reference of the classic rule is written with: a program path, which the rule
// reads only when it holds none of its delimiters.
std::optional<std::string> ClassicName(const std::string& target) {
  if (target.find_first_of("\"*<>?|") != std::string::npos || target.empty() ||
      target.front() == ' ' || target.back() == ' ' || target.starts_with("\\\\")) {
    return std::nullopt;
  }
  return target;
}

// Bytes of Windows-1251 text in the file's own code page.
std::string InCoding(std::string text, PageCoding coding) {
  switch (coding) {
    case PageCoding::kKoi8r:
      WinToKoiText(text);
      return text;
    case PageCoding::kUtf8:
      return Utf8FromProgramText(text);
    case PageCoding::kWindows1251:
      break;
  }
  return text;
}

bool HoldsFolder(const std::string& folder, const std::string& dir) {
  return UpCased(ResolveDotSegments(folder)) == UpCased(dir) || LiesBelow(folder, dir);
}

struct Replacement {
  std::size_t begin;
  std::size_t end;
  std::string bytes;
};

}  // namespace

namespace {

// What the copy in copyDir completes its relative names with as it stands: its folder, or the
// local folder its <base href> names from there.
std::string StandingDir(const ReferenceSpans& spans, const std::string& copyDir) {
  if (spans.base) {
    const auto standing = ResolveBase(spans.base->written, copyDir);
    if (standing && standing->kind != Reference::kNotLocal) {
      return standing->dir;
    }
  }
  return copyDir;
}

}  // namespace

std::size_t CountMissedCopies(const ReferenceSpans& spans, const std::string& copyPath,
                              const TargetOf& targetOf) {
  const std::string standingDir = StandingDir(spans, DirectoryWithBackslash(copyPath));
  std::unordered_set<std::string> missed;
  // A name written alike names the same file from the same folder: each is looked at once.
  std::unordered_set<std::string_view> seen;
  for (const ReferenceSpan& span : spans.spans) {
    if (!seen.insert(span.written).second) {
      continue;
    }
    const ReferenceTarget target = targetOf(span.path);
    if (target.kind != ReferenceTarget::Kind::kCopied) {
      continue;
    }
    const std::string wanted = ResolveDotSegments(target.path);
    const auto standing = ResolveWritten(spans, span, standingDir);
    if (!standing || *standing != wanted) {
      missed.insert(UpCased(wanted));
    }
  }
  return missed.size();
}

RewrittenCopy RewriteCopy(std::string_view contents, const ReferenceSpans& spans,
                          const std::string& copyPath, const std::string& chosenDir,
                          const TargetOf& targetOf) {
  const std::string copyDir = DirectoryWithBackslash(copyPath);
  std::vector<Replacement> replacements;
  // What the copy completes its relative names with once written anew.
  std::string baseDir = copyDir;
  bool relativeNames = true;
  if (spans.base) {
    const auto standing = ResolveBase(spans.base->written, copyDir);
    if (standing && standing->kind == Reference::kRelative &&
        HoldsFolder(standing->dir, chosenDir)) {
      baseDir = standing->dir;
    } else {
      replacements.push_back({spans.base->begin, spans.base->end, "./"});
    }
  } else if (spans.rules == NameRules::kWeb && spans.baseDir.empty()) {
    relativeNames = false;  // under a web address as base a relative name names no file
  }

  RewrittenCopy result;
  result.copiesMissed = CountMissedCopies(spans, copyPath, targetOf);
  for (const ReferenceSpan& span : spans.spans) {
    const ReferenceTarget target = targetOf(span.path);
    if (target.kind == ReferenceTarget::Kind::kMissing) {
      continue;
    }
    const std::string wanted = ResolveDotSegments(target.path);
    if (const auto found = ResolveWritten(spans, span, baseDir); found && *found == wanted) {
      continue;
    }
    std::optional<std::string> relative;
    if (target.kind == ReferenceTarget::Kind::kCopied && relativeNames) {
      relative = RelativePath(baseDir, wanted);
    }
    std::optional<std::string> name;
    if (spans.rules == NameRules::kClassic) {
      name = ClassicName(relative ? *relative : wanted);
    } else {
      Escaping how;
      how.beyondAscii = span.percentEncoded;
      if (span.begin > 0 && (contents[span.begin - 1] == '"' || contents[span.begin - 1] == '\'')) {
        how.quote = contents[span.begin - 1];
      }
      name = WebName(span, relative ? *relative : wanted, relative.has_value(), how);
    }
    // A character beyond the page's code page cannot be written there as it is: such a name
    // stays as written.
    if (!name || (spans.coding != PageCoding::kUtf8 && MayHoldEscape(*name))) {
      continue;
    }
    replacements.push_back({span.begin, span.end, InCoding(std::move(*name), spans.coding)});
  }
  // The classic rule may read a name inside another (the search goes on behind an extension), and
  // a <base href> may be a name too: of names that overlap, the first replaced is.
  std::stable_sort(replacements.begin(), replacements.end(),
                   [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
  std::size_t end = 0;
  std::erase_if(replacements, [&](const Replacement& replacement) {
    if (replacement.begin < end) {
      return true;
    }
    end = replacement.end;
    return false;
  });
  result.rewritten = replacements.size();
  if (replacements.empty()) {
    result.contents.assign(contents);
    return result;
  }
  result.contents.reserve(contents.size());
  std::size_t at = 0;
  for (const Replacement& replacement : replacements) {
    result.contents.append(contents.substr(at, replacement.begin - at));
    result.contents += replacement.bytes;
    at = replacement.end;
  }
  result.contents.append(contents.substr(at));
  return result;
}

}  // namespace tarvolin
