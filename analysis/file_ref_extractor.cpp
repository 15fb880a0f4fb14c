#include "analysis/file_ref_extractor.h"

#include <algorithm>

#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

bool IsDelimiter(char c) {
  switch (c) {
    case '"':
    case '*':
    case '<':
    case '>':
    case '?':
    case '|':
      return true;
    default:
      return false;
  }
}

// Network paths, URLs and mail addresses name no local file.
bool NamesLocalFile(std::string_view name, std::string_view upper) {
  for (const std::string_view foreign : {"\\\\", "/", "HTTP:", "FTP:", "MAILTO:"}) {
    if (upper.find(foreign) != std::string_view::npos) {
      return false;
    }
  }
  return name.back() != '\\';
}

bool IsRelativeName(std::string_view name) {
  return name.find(':') == std::string_view::npos && name.front() != '\\';
}

// A name written with a drive or from the root stays as written; any other name, bare or with a
// relative directory, lies in the page's directory.
std::string CompleteWithPageDir(const std::string& pageDir, std::string_view name) {
  if (!IsRelativeName(name)) {
    return std::string(name);
  }
  std::string path;
  path.reserve(pageDir.size() + name.size());
  path += pageDir;
  path += name;
  return path;
}

// Whether web paths could read the name otherwise than as it stands.
bool LooksLikeWebName(std::string_view name) {
  return name.find_first_of("/'%&#()=,; \t") != std::string_view::npos ||
         name.find(".\\") != std::string_view::npos || name.find("\\.") != std::string_view::npos ||
         name.front() == '.';
}

std::string InfoEntry(bool exists, std::int64_t size, int lineNo) {
  std::string info = exists ? "" : "? ";
  info += SizeText(size);
  info += "   -> [";
  info += std::to_string(lineNo);
  info += "]";
  return info;
}

constexpr std::size_t kInfoBytes = 32;  // "? 123.456   -> [12345]" and the like

}  // namespace

const PageFiles::Answer& PageFiles::Find(const std::string& name) {
  auto [it, added] = answers_.try_emplace(name);
  if (added) {
    // One look-up for whether it is a file and how large: the size sums what the name matches.
    const FileProbe probe = fs_.Probe(name);
    it->second.exists = probe.exists;
    it->second.size = probe.exists ? probe.size : 0;
  }
  return it->second;
}

bool PageFiles::Admit(const std::string& path, std::size_t infoBytes, bool relative) {
  std::string key = ComparisonKey(path);
  if (const auto listed = listed_.find(key); listed != listed_.end()) {
    listed->second = listed->second || relative;
    return false;
  }
  // What an entry costs: its path, the key kept here, its info entry, and their bookkeeping.
  const std::size_t cost = path.size() + key.size() + infoBytes + 3 * sizeof(std::string);
  if (full_ || listedBytes_ + cost > capacityBytes_) {
    full_ = true;
    return false;
  }
  listed_.emplace(std::move(key), relative);
  listedBytes_ += cost;
  return true;
}

std::unordered_set<std::string> PageFiles::RelativeKeys() const {
  std::unordered_set<std::string> keys;
  for (const auto& [key, relative] : listed_) {
    if (relative) {
      keys.insert(key);
    }
  }
  return keys;
}

LinePiece LinePiece::CutSpaces() const {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return Sub(text.size());
  }
  return Sub(first, text.find_last_not_of(' ') - first + 1);
}

std::string SizeText(std::int64_t bytes) {
  const std::uint64_t magnitude =
      bytes < 0 ? 0 - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
  std::string fraction = std::to_string(magnitude % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return std::string(bytes < 0 ? "-" : "")
      .append(std::to_string(magnitude / 1000))
      .append(".")
      .append(fraction);
}

bool ExtractFileRef(WindowState& state, PageFiles& files, std::string_view ext, LinePiece piece,
                    int lineNo, LinePiece& rest, bool& more, bool* webLike) {
  rest = {};
  more = false;
  piece = piece.CutSpaces();
  const auto p = piece.upper.find(ext);
  if (p == std::string_view::npos) {
    return false;
  }
  rest = piece.Sub(p + ext.size());
  more = rest.upper.find(ext) != std::string_view::npos;

  // The name runs from just behind the nearest delimiter left of the extension to just before the
  // next delimiter right of that start.
  std::size_t start = p;
  while (start > 0 && !IsDelimiter(piece.text[start - 1])) {
    --start;
  }
  std::size_t end = start;
  while (end < piece.text.size() && !IsDelimiter(piece.text[end])) {
    ++end;
  }
  const LinePiece name = piece.Sub(start, end - start).CutSpaces();
  if (name.Empty()) {
    return false;
  }
  if (webLike != nullptr && LooksLikeWebName(name.text)) {
    *webLike = true;
  }
  if (!NamesLocalFile(name.text, name.upper)) {
    return false;
  }

  std::string path = CompleteWithPageDir(state.PageDir, name.text);
  if (!files.Admit(path, kInfoBytes, IsRelativeName(name.text))) {
    return false;
  }
  const PageFiles::Answer& answer = files.Find(path);
  state.fileList.push_back(std::move(path));
  state.fileInfo.push_back(InfoEntry(answer.exists, answer.size, lineNo));
  return answer.exists;
}

std::span<const UnheldColumns::Mark> UnheldColumns::OnLine(std::size_t line) const {
  const auto first = std::lower_bound(marks_.begin(), marks_.end(), Mark{line, 0});
  const auto last = std::lower_bound(first, marks_.end(), Mark{line + 1, 0});
  return {first, last};
}

namespace {

// Calls take with each local file that a name of the line holding ext names. Each name is read
// once: the search goes on behind it, and the spans and marks are walked from left to right.
template <typename Take>
void ForEachWebFile(const std::string& pageDir, std::string_view ext, LinePiece line,
                    const LineNames& names, const UnheldColumns& unheld, std::size_t lineNo,
                    Take&& take) {
  std::string written;
  const std::span<const UnheldColumns::Mark> marks = unheld.OnLine(lineNo);
  std::size_t nextMark = 0;
  std::size_t nextSpan = 0;
  for (std::size_t at = line.upper.find(ext); at != std::string_view::npos;) {
    const auto span = names.Around(at, ext.size(), nextSpan);
    if (!span) {
      at = line.upper.find(ext, at + 1);
      continue;
    }
    written.assign(line.text.substr(span->begin, span->end - span->begin));
    // A '?' that stands for a character of the page is part of the name, not its query.
    while (nextMark < marks.size() && marks[nextMark].second < span->begin) {
      ++nextMark;
    }
    for (; nextMark < marks.size() && marks[nextMark].second < span->end; ++nextMark) {
      written[marks[nextMark].second - span->begin] = kUnheldMark;
    }
    ResolvedName resolved = ResolveReference(written, pageDir);
    if (resolved.kind != Reference::kNotLocal &&
        UpCased(FileNamePart(resolved.path)).find(ext) != std::string::npos) {
      take(std::move(resolved));
    }
    at = line.upper.find(ext, span->end);
  }
}

}  // namespace

void ExtractWebFileRefs(WindowState& state, PageFiles& files, std::string_view ext, LinePiece line,
                        const LineNames& names, const UnheldColumns& unheld, int lineNo) {
  ForEachWebFile(state.PageDir, ext, line, names, unheld, static_cast<std::size_t>(lineNo),
                 [&](ResolvedName&& resolved) {
                   if (files.Full() || !files.Admit(resolved.path, kInfoBytes,
                                                    resolved.kind == Reference::kRelative)) {
                     return;
                   }
                   // A wildcard would let the file system answer for another file.
                   const bool exact =
                       !resolved.unheld && resolved.path.find_first_of("*?") == std::string::npos;
                   const PageFiles::Answer missing;
                   const PageFiles::Answer& answer = exact ? files.Find(resolved.path) : missing;
                   if (resolved.unheld) {
                     files.CountUnheldName();
                   }
                   state.fileList.push_back(std::move(resolved.path));
                   state.fileInfo.push_back(InfoEntry(answer.exists, answer.size, lineNo));
                 });
}

void CollectWebFileKeys(const std::string& pageDir, std::string_view ext, LinePiece line,
                        const LineNames& names, const UnheldColumns& unheld, int lineNo,
                        std::unordered_set<std::string>& keys) {
  ForEachWebFile(pageDir, ext, line, names, unheld, static_cast<std::size_t>(lineNo),
                 [&](ResolvedName&& resolved) { keys.insert(ComparisonKey(resolved.path)); });
}

}  // namespace tarvolin
