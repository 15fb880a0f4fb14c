#include "analysis/file_ref_extractor.h"

#include "util/file_measure.h"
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

// A name written with a drive or from the root stays as written; any other name, bare or with a
// relative directory, lies in the page's directory.
std::string CompleteWithPageDir(const std::string& pageDir, std::string_view name) {
  if (name.find(':') != std::string_view::npos || name.front() == '\\') {
    return std::string(name);
  }
  std::string path;
  path.reserve(pageDir.size() + name.size());
  path += pageDir;
  path += name;
  return path;
}

}  // namespace

const PageFiles::Answer& PageFiles::Find(const std::string& name) {
  auto [it, added] = answers_.try_emplace(name);
  if (added) {
    it->second.exists = fs_.FileExists(name);
    // Wildcards are delimiters, so a name holds none: when it is no file, nothing matches it.
    it->second.size = it->second.exists ? FilesLength(fs_, name) : 0;
  }
  return it->second;
}

bool PageFiles::Admit(const std::string& path, std::size_t infoBytes) {
  std::string key = ComparisonKey(path);
  if (listed_.count(key) != 0) {
    return false;
  }
  // What an entry costs: its path, the key kept here, its info entry, and their bookkeeping.
  const std::size_t cost = path.size() + key.size() + infoBytes + 3 * sizeof(std::string);
  if (full_ || listedBytes_ + cost > capacityBytes_) {
    full_ = true;
    return false;
  }
  listed_.insert(std::move(key));
  listedBytes_ += cost;
  return true;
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
                    int lineNo, LinePiece& rest, bool& more) {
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
  if (name.Empty() || !NamesLocalFile(name.text, name.upper)) {
    return false;
  }

  std::string path = CompleteWithPageDir(state.PageDir, name.text);
  constexpr std::size_t kInfoBytes = 32;  // "? 123.456   -> [12345]" and the like
  if (!files.Admit(path, kInfoBytes)) {
    return false;
  }
  const PageFiles::Answer& answer = files.Find(path);
  std::string info = answer.exists ? "" : "? ";
  info += SizeText(answer.size);
  info += "   -> [";
  info += std::to_string(lineNo);
  info += "]";
  state.fileList.push_back(std::move(path));
  state.fileInfo.push_back(std::move(info));
  return answer.exists;
}

}  // namespace tarvolin
