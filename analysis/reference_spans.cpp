// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/reference_spans.h"

#include <algorithm>
#include <limits>
#include <map>
#include <span>

#include "analysis/file_ref_extractor.h"
#include "analysis/line_search.h"
#include "analysis/style_sheets.h"
#include "platform/code_page.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text of a file as the load splits it: up to its first NUL, the byte-order mark taken off
// when dropMark.
std::string_view Body(std::string_view contents, bool dropMark, std::size_t& markBytes) {
  markBytes = dropMark && contents.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  const std::string_view body = contents.substr(markBytes);
  return body.substr(0, std::min(body.find('\0'), body.size()));
}

// The program text of bytes of the file; false when they are not valid UTF-8 where they should be.
bool ReadWritten(std::string_view raw, PageCoding coding, std::string& written) {
  if (coding != PageCoding::kUtf8) {
    written.assign(raw);  // a KOI8-R text has been recoded already
    return true;
  }
  std::vector<std::size_t> unheld;
  written = ProgramTextFromUtf8Replacing(raw, &unheld);
  return unheld.empty();
}

bool WrittenWithBackslashes(std::string_view written) {
  return written.find('\\') != std::string_view::npos &&
         written.find('/') == std::string_view::npos;
}

// Where the path of a written name begins and ends: inside the quotes that character references
// put around it (url(&quot;a.png&quot;)), before its ?query or #fragment; the "#" of a
// character reference (&#1078;) is no fragment.
std::pair<std::size_t, std::size_t> PathPart(std::string_view raw) {
  std::size_t begin = 0;
  std::string_view quote;
  for (const std::string_view q : {"&quot;", "&#34;", "&apos;", "&#39;"}) {
    if (raw.starts_with(q)) {
      begin = q.size();
      quote = q;
      break;
    }
  }
  std::size_t end = begin;
  while (end < raw.size() && raw[end] != '?' &&
         !(raw[end] == '#' && (end == 0 || raw[end - 1] != '&'))) {
    ++end;
  }
  if (!quote.empty() && end == raw.size() && raw.substr(begin).ends_with(quote) &&
      end - begin >= quote.size()) {
    end -= quote.size();
  }
  return {begin, end};
}

// Whether a name writes a character beyond ASCII as %XX escapes.
bool PercentEncodesBeyondAscii(std::string_view written) {
  for (std::size_t at = written.find('%'); at != std::string_view::npos && at + 2 < written.size();
       at = written.find('%', at + 1)) {
    const char high = written[at + 1];
    if ((high >= '8' && high <= '9') || (high >= 'A' && high <= 'F') ||
        (high >= 'a' && high <= 'f')) {
      return true;
    }
  }
  return false;
}

// How the web rules read the names of one file.
struct WebReading {
  std::string_view baseDir;
  Reference relativeAs = Reference::kRelative;
};

// Every name of the lines that the web file step takes: the name around an occurrence of a
// searched extension whose own extension is searched too.
void FindWebSpans(const TextLines& text, std::size_t offset, const WebReading& how,
                  ExtensionSearches& searches, ReferenceSpans& found) {
  std::string upper;
  LineNames names;
  std::string written;
  std::string room;
  std::map<std::size_t, bool> seen;  // the spans of the line taken, by where they begin
  for (std::size_t j = 0; j < text.Count(); ++j) {
    const std::string_view line = text[j];
    searches.Find(line);
    if (searches.Met().empty()) {
      continue;
    }
    upper.assign(line);
    UpCaseText(upper);
    names.Read(line, upper);
    seen.clear();
    for (const std::size_t i : searches.Met()) {
      const std::string_view ext = searches[i];
      std::size_t nextSpan = 0;
      for (std::size_t at = upper.find(ext); at != std::string::npos;) {
        const auto span = names.Around(at, ext.size(), nextSpan);
        if (!span) {
          at = upper.find(ext, at + 1);
          continue;
        }
        at = upper.find(ext, span->end);
        if (seen.count(span->begin) != 0) {
          continue;
        }
        const std::string_view raw = line.substr(span->begin, span->end - span->begin);
        if (!ReadWritten(raw, found.coding, written)) {
          seen.emplace(span->begin, false);
          continue;
        }
        ResolvedName resolved = ResolveReference(written, how.baseDir);
        if (resolved.kind == Reference::kRelative) {
          resolved.kind = how.relativeAs;
        }
        const std::string_view fileName = FileNamePart(resolved.path);
        if (resolved.kind == Reference::kNotLocal ||
            FindUpCased(fileName, ext) == std::string_view::npos) {
          continue;  // another extension may still name it
        }
        room.assign(ExtensionPart(fileName));
        UpCaseText(room);
        if (!searches.Holds(room)) {
          continue;
        }
        seen.emplace(span->begin, true);
        // The name as the file writes it, without the quotes a reference writes around it and
        // what follows its path.
        const auto [pathBegin, pathEnd] = PathPart(raw);
        ReferenceSpan reference;
        reference.begin = offset + text.LineStart(j) + span->begin + pathBegin;
        reference.end = reference.begin + (pathEnd - pathBegin);
        ReadWritten(raw.substr(pathBegin, pathEnd - pathBegin), found.coding, reference.written);
        reference.percentEncoded = PercentEncodesBeyondAscii(reference.written);
        reference.path = std::move(resolved.path);
        reference.kind = resolved.kind;
        reference.backslashes = WrittenWithBackslashes(reference.written);
        found.spans.push_back(std::move(reference));
      }
    }
  }
  std::sort(found.spans.begin(), found.spans.end(),
            [](const ReferenceSpan& a, const ReferenceSpan& b) { return a.begin < b.begin; });
}

// The names the classic file step takes: the name around each occurrence, in the first
// kLineReadLimit bytes of a line with its spaces cut.
void FindClassicSpans(const TextLines& text, std::size_t offset, const std::string& pageDir,
                      ExtensionSearches& searches, ReferenceSpans& found) {
  std::string path;
  for (std::size_t j = 0; j < text.Count(); ++j) {
    const std::string_view line = text[j];
    const std::string_view own = CutSpaces(line.substr(0, kLineReadLimit));
    std::size_t lastBegin = std::string_view::npos;
    std::map<std::size_t, std::size_t> names;  // by where they begin in the line
    for (const auto& occurrence : searches.Find(own)) {
      const std::string_view name =
          NameAround(own.substr(occurrence.pieceStart), occurrence.at - occurrence.pieceStart);
      if (name.empty() || !NamesLocalFile(name)) {
        continue;
      }
      const auto begin = static_cast<std::size_t>(name.data() - line.data());
      if (begin != lastBegin) {
        names.emplace(begin, name.size());
        lastBegin = begin;
      }
    }
    for (const auto& [begin, size] : names) {
      ReferenceSpan reference;
      reference.begin = offset + text.LineStart(j) + begin;
      reference.end = reference.begin + size;
      reference.written.assign(line.substr(begin, size));
      CompleteWithPageDir(path, pageDir, reference.written);
      reference.path = ResolveDotSegments(path);
      reference.kind =
          IsRelativeName(reference.written) ? Reference::kRelative : Reference::kAbsolute;
      reference.backslashes = true;
      found.spans.push_back(std::move(reference));
    }
  }
}

// The page's first <base href>, as the load takes it.
void FindBase(const TextLines& text, std::size_t offset, const std::string& pageDir,
              ReferenceSpans& found, WebReading& how) {
  bool taken = false;
  std::string upper;
  ForEachLineHolding(text, "<BASE", [&](std::size_t j) {
    if (taken) {
      return;
    }
    const std::string_view line = text[j];
    upper.assign(line);
    UpCaseText(upper);
    const auto href = BaseHref(line, upper);
    if (!href) {
      return;
    }
    std::string written;
    ReadWritten(*href, found.coding, written);
    const auto base = ResolveBase(written, pageDir);
    if (!base) {
      return;
    }
    taken = true;
    how.relativeAs = base->kind;
    if (base->kind == Reference::kNotLocal) {
      found.baseDir.clear();  // relative names are web addresses
      return;
    }
    found.baseDir = base->dir;
    ReferenceSpan span;
    span.begin = offset + text.LineStart(j) + static_cast<std::size_t>(href->data() - line.data());
    span.end = span.begin + href->size();
    span.written = std::move(written);
    span.path = base->dir;
    span.kind = base->kind;
    span.backslashes = WrittenWithBackslashes(span.written);
    found.base = std::move(span);
  });
  how.baseDir = found.baseDir;
}

// The names of a page whose text, as the load splits it, is in text; markBytes of a byte-order
// mark stand before it in the file. A KOI8-R page is recoded in place when the lines are the
// caller's to change, and in a copy of them otherwise.
ReferenceSpans FindInPageText(TextLines& text, bool mayRecode, std::size_t markBytes,
                              const std::string& pageDir, const TextLines& extensions,
                              bool webPaths) {
  ReferenceSpans found;
  found.rules = webPaths ? NameRules::kWeb : NameRules::kClassic;
  if (text.Empty()) {
    return found;
  }
  found.coding = CodingOfPage(text, webPaths, markBytes != 0);
  const bool koi8r = found.coding == PageCoding::kKoi8r;
  TextLines recoded;
  TextLines& lines = koi8r && !mayRecode ? (recoded = TextLines::FromText(text.Buffer())) : text;
  if (koi8r) {
    lines.ConvertBytes([](std::span<char> bytes) { KoiToWinText(bytes); });
  }
  ExtensionSearches searches(extensions);
  if (searches.Empty()) {
    return found;
  }
  if (!webPaths) {
    FindClassicSpans(lines, 0, pageDir, searches, found);
    return found;
  }
  WebReading how;
  found.baseDir = pageDir;
  how.baseDir = found.baseDir;
  FindBase(lines, markBytes, pageDir, found, how);
  if (found.base) {
    how.baseDir = found.baseDir;
  }
  FindWebSpans(lines, markBytes, how, searches, found);
  return found;
}

}  // namespace

ReferenceSpans FindPageReferences(std::string_view contents, const std::string& pageDir,
                                  const TextLines& extensions, bool webPaths) {
  // Without web paths the mark is a part of the first line.
  std::size_t markBytes = 0;
  TextLines text = TextLines::FromText(Body(contents, webPaths, markBytes));
  return FindInPageText(text, true, markBytes, pageDir, extensions, webPaths);
}

ReferenceSpans FindPageReferences(ByteBuffer& contents, const std::string& pageDir,
                                  const TextLines& extensions, bool webPaths) {
  std::size_t markBytes = 0;
  if (Body(contents.View(), webPaths, markBytes).size() != contents.Size()) {
    // The text is a part of the bytes: its lines are read from a copy.
    return FindPageReferences(contents.View(), pageDir, extensions, webPaths);
  }
  // The lines are read where the bytes lie, and the bytes go back to contents as they came.
  struct Lent {
    ByteBuffer& owner;
    TextLines lines;
    ~Lent() { owner = lines.TakeBuffer(); }
  } lent{contents,
         *TextLines::FromFileText(std::move(contents), std::numeric_limits<std::size_t>::max())};
  return FindInPageText(lent.lines, false, 0, pageDir, extensions, webPaths);
}

ReferenceSpans FindSheetReferences(std::string_view contents, const std::string& sheetDir,
                                   const TextLines& extensions) {
  std::size_t markBytes = 0;
  std::string body(Body(contents, true, markBytes));
  ReferenceSpans found;
  found.rules = NameRules::kWeb;
  found.coding =
      markBytes != 0 || IsMultibyteUtf8(body) ? PageCoding::kUtf8 : PageCoding::kWindows1251;
  // Blanking keeps every byte's place.
  BlankCssComments(body);
  const TextLines text = TextLines::FromText(body);
  ExtensionSearches searches(extensions);
  if (text.Empty() || searches.Empty()) {
    return found;
  }
  found.baseDir = sheetDir;
  WebReading how;
  how.baseDir = found.baseDir;
  FindWebSpans(text, markBytes, how, searches, found);
  return found;
}

std::optional<std::string> ResolveWritten(const ReferenceSpans& spans, const ReferenceSpan& span,
                                          const std::string& dir) {
  if (spans.rules == NameRules::kClassic) {
    if (span.written.empty() || !NamesLocalFile(span.written)) {
      return std::nullopt;
    }
    std::string path;
    CompleteWithPageDir(path, dir, span.written);
    return ResolveDotSegments(path);
  }
  const ResolvedName resolved = ResolveReference(span.written, dir);
  if (resolved.kind == Reference::kNotLocal || resolved.unheld) {
    return std::nullopt;
  }
  return resolved.path;
}

}  // namespace tarvolin
