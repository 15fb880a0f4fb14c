// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Names read as a browser reads them: where the name around an extension begins and ends in a
// page line, how a srcset value splits into its candidates, and how a written reference becomes
// the program path of a local file. Pure functions over Windows-1251 text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// Stands for a character that Windows-1251 cannot hold while a name is decoded; the resolved
// path shows it as '?'. A page text never holds NUL (it ends at its first one).
inline constexpr char kUnheldMark = '\0';

// Bytes [begin, end) of a line.
struct NameSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const NameSpan&) const = default;
};

// The places of one line where a name can stand, found in one pass from left to right:
// - a quoted value ("…" or '…') is one name, spaces included, unless it holds quotes of the
//   other kind or url(…): then those are read inside it as below;
// - the value of a srcset (imagesrcset, data-srcset) attribute gives one name per candidate,
//   without its descriptor ("1x", "480w");
// - outside quotes a name runs between white space and < > " ' ( ) | *, so url(x.png) gives
//   x.png, and the attribute name of an unquoted value (src=logo.gif) is left out.
// A quote opens a value only where no letter or digit stands before it (so "it's" opens
// nothing) and only when its closing quote is on the line; otherwise it ends a name.
// Letters are compared as UpCaseChar turns them ("SRCSET", "url(" in any case).
class LineNames {
 public:
  // line in its own letter case and upper, its upper-case copy of the same length (which the
  // reading no longer needs).
  LineNames(std::string_view line, std::string_view upper);
  LineNames() = default;

  // The names of another line, in place of those held.
  void Read(std::string_view line, std::string_view upper);
  // The same, read only as far as a caller needs them: every span that begins at or before
  // through is held, those behind it may be left out, so that Around answers for a pos up to
  // through.
  void ReadThrough(std::string_view line, std::size_t through);

  // The span that holds the count bytes at pos, or nothing when they stand outside every name.
  std::optional<NameSpan> Around(std::size_t pos, std::size_t count) const;
  // The same for a walk from left to right: the search starts at span index from, which it moves
  // on, and gallops forward, so that a walk over the whole line costs time linear in its spans.
  std::optional<NameSpan> Around(std::size_t pos, std::size_t count, std::size_t& from) const;
  const std::vector<NameSpan>& Spans() const { return spans_; }

 private:
  class Builder;
  std::vector<NameSpan> spans_;
};

// The URLs of the candidates of a srcset value, as spans of value.
std::vector<NameSpan> SrcsetCandidates(std::string_view value);

// HTML character references decoded: the common named ones (&amp; &lt; &gt; &quot; &apos;
// &nbsp; ...) and numeric ones (&#1078; &#x436;), in program text (a character the code page
// lacks is escaped). Unknown names stay as written; an invalid numeric one becomes kUnheldMark.
std::string DecodeCharacterReferences(std::string_view text);

// %XX decoded. Bytes from 0x80 on are read as UTF-8, into program text; each byte that is not
// valid UTF-8 and %00 become kUnheldMark. A % without two hex digits stays.
std::string DecodePercents(std::string_view text);

// "." and ".." segments of a program path resolved and repeated backslashes made one. ".." never
// climbs above the root of an absolute path. A path that ended in a folder (a backslash, "." or
// "..") still ends in a backslash.
std::string ResolveDotSegments(std::string_view path);

enum class Reference { kNotLocal, kRelative, kAbsolute };

struct ResolvedName {
  Reference kind = Reference::kNotLocal;
  std::string path;     // program path, '?' where a character the code page lacks stood
  bool unheld = false;  // the name held such a character
};

// The local file that a written reference names, resolved against pageDir (a program path
// ending in a backslash) as a browser resolves it: references decoded, ?query and #fragment
// dropped, %XX decoded, "/" and "\" as separators, dot segments resolved. A scheme (http:,
// mailto:, data:, ...), "//" or a leading "/" or "\" name no local file; file: URLs and drive
// paths (C:\x\a.gif) are absolute; anything else is relative to pageDir. A name that ends in a
// folder names no file either.
ResolvedName ResolveReference(std::string_view written, std::string_view pageDir);

// What a page's <base href> makes of its relative names: completed with the folder it names
// (kRelative when it was written relative to the page, kAbsolute for a file: URL or a drive
// path), or, for a web address (kNotLocal), web addresses themselves, which name no local file.
struct PageBase {
  Reference kind = Reference::kNotLocal;
  std::string dir;  // with a local base: a program path with its backslash
};

// The base that the value of a <base href> names for a page in pageDir; a name behind the last
// folder is dropped, as a browser drops it. Nothing when the value changes nothing (empty, or a
// fragment alone).
std::optional<PageBase> ResolveBase(std::string_view written, std::string_view pageDir);

// The value of the href of the first <base> element of a line (any letter case, the value
// quoted or not) as the line writes it; upper is the line in upper case. A quoted value runs to
// its closing quote or the line's end.
std::optional<std::string_view> BaseHref(std::string_view line, std::string_view upper);

}  // namespace tarvolin
