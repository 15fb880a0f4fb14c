#include "analysis/page_loader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "analysis/file_ref_extractor.h"
#include "analysis/link_lister.h"
#include "analysis/web_paths.h"
#include "platform/code_page.h"
#include "platform/fs_status.h"
#include "platform/host_path.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {
namespace {

std::string_view ReadLine(const std::string& line) {
  return std::string_view(line).substr(0, kLineReadLimit);
}

void UpCaseInto(std::string& buffer, std::string_view text) {
  buffer.assign(text);
  UpCaseText(buffer);
}

enum class Declared { kNone, kWindows, kKoi8r, kUtf8 };

// What the charset declarations of a page say: the choice as the charset choice takes it
// (Windows or KOI8-R), and the last declaration when UTF-8 counts too.
struct Declarations {
  Charset choice = Charset::kNone;
  Declared last = Declared::kNone;
};

// The last declaration wins; a line naming both code pages counts as KOI8-R, one naming UTF-8
// as well as UTF-8.
Declarations FindCharset(const TextLines& text) {
  Declarations found;
  std::string upper;
  for (const auto& line : text.lines) {
    UpCaseInto(upper, CutSpaces(ReadLine(line)));
    const auto at = upper.find("CHARSET");
    if (at == std::string::npos) {
      continue;
    }
    const std::string_view declared = std::string_view(upper).substr(at + 7);
    if (declared.find("WINDOWS") != std::string_view::npos) {
      found.choice = Charset::kWindows;
      found.last = Declared::kWindows;
    }
    if (declared.find("KOI8-R") != std::string_view::npos) {
      found.choice = Charset::kKoi8r;
      found.last = Declared::kKoi8r;
    }
    if (declared.find("UTF-8") != std::string_view::npos ||
        declared.find("UTF8") != std::string_view::npos) {
      found.last = Declared::kUtf8;
    }
  }
  return found;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A page is UTF-8 when it starts with the byte-order mark, when its last declaration says so,
// or when it declares nothing and is valid UTF-8 with at least one character beyond ASCII.
bool IsUtf8Page(std::string_view contents, Declared last) {
  return contents.starts_with(kUtf8ByteOrderMark) || last == Declared::kUtf8 ||
         (last == Declared::kNone && IsMultibyteUtf8(contents));
}

// Turns the lines of a UTF-8 page into Windows-1251, noting where a character had to become '?'.
void ReadAsUtf8(TextLines& text, UnheldColumns& unheld) {
  std::vector<std::size_t> columns;
  for (std::size_t j = 0; j < text.lines.size(); ++j) {
    columns.clear();
    text.lines[j] = Utf8ToCp1251Replacing(text.lines[j], &columns);
    for (const std::size_t column : columns) {
      unheld.Add(j, column);
    }
  }
}

// The searches of the extension list, in its order: each non-blank line upper-cased, with a
// leading dot. Tells for a line which of them occur in it, with one pass over its dots.
class ExtensionSearches {
 public:
  explicit ExtensionSearches(const TextLines& extensionList) {
    for (const auto& line : extensionList.lines) {
      std::string ext = ComparisonKey(line);
      if (ext.empty()) {
        continue;
      }
      if (ext.front() != '.') {
        ext.insert(0, 1, '.');
      }
      const std::size_t index = searches_.size();
      if (ext.size() == 1) {
        anyDot_.push_back(index);
      } else {
        bySecondByte_[static_cast<unsigned char>(ext[1])].push_back(index);
      }
      searches_.push_back(std::move(ext));
    }
    seenOnLine_.assign(searches_.size(), -1);
  }

  bool Empty() const { return searches_.empty(); }
  std::size_t Count() const { return searches_.size(); }
  const std::string& operator[](std::size_t i) const { return searches_[i]; }

  // Marks the searches that occur in the upper-cased line; OccursOnLine then answers for it.
  void Scan(std::string_view upper, int lineNo) {
    for (auto dot = upper.find('.'); dot != std::string_view::npos;
         dot = upper.find('.', dot + 1)) {
      for (const std::size_t i : anyDot_) {
        seenOnLine_[i] = lineNo;
      }
      if (dot + 1 == upper.size()) {
        break;
      }
      for (const std::size_t i : bySecondByte_[static_cast<unsigned char>(upper[dot + 1])]) {
        if (upper.compare(dot, searches_[i].size(), searches_[i]) == 0) {
          seenOnLine_[i] = lineNo;
        }
      }
    }
  }
  bool OccursOnLine(std::size_t i, int lineNo) const { return seenOnLine_[i] == lineNo; }

 private:
  std::vector<std::string> searches_;
  std::array<std::vector<std::size_t>, 256> bySecondByte_;
  std::vector<std::size_t> anyDot_;
  std::vector<int> seenOnLine_;
};

void ExtractFileRefs(WindowState& state, PageFiles& files, std::string_view ext, LinePiece line,
                     int lineNo, bool& webLike) {
  LinePiece piece = line;
  while (!files.Full()) {
    LinePiece rest;
    bool more = false;
    ExtractFileRef(state, files, ext, piece, lineNo, rest, more, &webLike);
    piece = rest.CutSpaces();
    if (piece.Empty() || !more) {
      return;
    }
  }
}

// The line pass: links, then the files of every extension. With web paths off, the lines whose
// names web paths could read otherwise are read that way too, without asking the file system,
// to tell how many files web paths would add.
class LinePass {
 public:
  LinePass(WindowState& state, FileSystem& fs, const UnheldColumns& unheld)
      : state_(state), files_(fs), searches_(state.extensions), unheld_(unheld) {}

  // When the file list can take no more entries the pass stops, and the line it stopped at is
  // returned.
  std::optional<std::size_t> Run() {
    std::optional<std::size_t> stoppedAt;
    for (std::size_t j = 0; j < state_.pageText.lines.size() && !stoppedAt; ++j) {
      if (state_.webPaths) {
        AnalyseWebLine(j);
      } else {
        AnalyseLine(j);
      }
      if (files_.Full()) {
        stoppedAt = j;
      }
    }
    state_.relativeFiles = files_.RelativeKeys();
    state_.notes.unheldNames = files_.UnheldNames();
    state_.notes.filesForWebPaths = static_cast<std::size_t>(std::count_if(
        webKeys_.begin(), webKeys_.end(), [&](const auto& key) { return !files_.HoldsKey(key); }));
    return stoppedAt;
  }

 private:
  // As the program reads a line: its first 4096 characters, spaces cut.
  void AnalyseLine(std::size_t j) {
    const int lineNo = static_cast<int>(j);
    const std::string& line = state_.pageText.lines[j];
    const std::string_view own = CutSpaces(ReadLine(line));
    UpCaseInto(upper_, own);
    ExtractHref(state_, "HREF", upper_, lineNo);
    if (searches_.Empty()) {
      return;
    }
    searches_.Scan(upper_, lineNo);
    bool webLike = false;
    for (std::size_t i = 0; i < searches_.Count(); ++i) {
      if (searches_.OccursOnLine(i, lineNo)) {
        ExtractFileRefs(state_, files_, searches_[i], {own, upper_}, lineNo, webLike);
      }
    }
    if (webLike || line.size() > kLineReadLimit) {
      CollectWebKeys(line);
    }
  }

  // With web paths the file step reads the whole line: a page saved by a browser may hold all
  // of its markup on a few long lines.
  void AnalyseWebLine(std::size_t j) {
    const int lineNo = static_cast<int>(j);
    const std::string& line = state_.pageText.lines[j];
    UpCaseInto(upper_, line);
    ExtractHref(state_, "HREF", CutSpaces(ReadLine(upper_)), lineNo);
    if (searches_.Empty()) {
      return;
    }
    searches_.Scan(upper_, lineNo);
    std::optional<LineNames> names;
    for (std::size_t i = 0; i < searches_.Count() && !files_.Full(); ++i) {
      if (searches_.OccursOnLine(i, lineNo)) {
        if (!names) {
          names.emplace(line, upper_);
        }
        ExtractWebFileRefs(state_, files_, searches_[i], {line, upper_}, *names, unheld_, lineNo);
      }
    }
  }

  // As web paths would read the line: a UTF-8 page converted first.
  void CollectWebKeys(const std::string& line) {
    std::string_view text = line;
    UnheldColumns unheld;
    if (state_.notes.utf8Unread) {
      std::vector<std::size_t> columns;
      probeText_ = Utf8ToCp1251Replacing(line, &columns);
      for (const std::size_t column : columns) {
        unheld.Add(0, column);
      }
      text = probeText_;
    }
    UpCaseInto(probeUpper_, text);
    const LineNames names(text, probeUpper_);
    for (std::size_t i = 0; i < searches_.Count(); ++i) {
      CollectWebFileKeys(state_.PageDir, searches_[i], {text, probeUpper_}, names, unheld, 0,
                         webKeys_);
    }
  }

  WindowState& state_;
  PageFiles files_;
  ExtensionSearches searches_;
  const UnheldColumns& unheld_;
  std::string upper_;
  std::string probeText_;
  std::string probeUpper_;
  std::unordered_set<std::string> webKeys_;
};

std::string TextUpToNul(std::string&& contents) {
  const auto nul = contents.find('\0');
  if (nul != std::string::npos) {
    contents.resize(nul);
  }
  return std::move(contents);
}

}  // namespace

FsStatus PageAccess(FileSystem& fs, const std::string& path) {
  if (fs.FileExists(path)) {
    return {};
  }
  // A path with wildcards names files by matching: no file of that name is there to be reached.
  // A marked page path ("*" in front) is one.
  if (path.find_first_of("*?") != std::string::npos) {
    return {FsError::kNotFound, 0};
  }
  // A read limited to no bytes reads nothing: it only tells why the path names no file.
  std::string nothing;
  const FsStatus read = fs.ReadWholeFile(path, nothing, 0);
  const bool appearedMeanwhile = read || read.error == FsError::kTooLarge;
  return appearedMeanwhile ? FsStatus{} : read;
}

bool LoadPage(WindowState& state, const std::string& path, FileSystem& fs, Desktop& desktop) {
  if (const FsStatus access = PageAccess(fs, path); !access) {
    if (access.error != FsError::kNotFound && access.error != FsError::kNotAFile) {
      desktop.ShowException(WithReason("Cannot open file " + ShownPath(path), access));
    }
    return false;
  }
  state.PageDir = DirectoryWithBackslash(path);
  state.charset = Charset::kNone;
  state.pagePath = path;
  state.ClearResults();

  std::string contents;
  if (const FsStatus read = fs.ReadWholeFile(path, contents, kMaxPageBytes); !read) {
    if (read.error == FsError::kTooLarge) {
      desktop.ShowException("File " + ShownPath(path) + " is too large to be shown as a page");
    } else {
      desktop.ShowException(WithReason("Cannot open file " + ShownPath(path), read));
    }
    return false;
  }
  contents = TextUpToNul(std::move(contents));
  if (state.webPaths && contents.starts_with(kUtf8ByteOrderMark)) {
    contents.erase(0, kUtf8ByteOrderMark.size());
    state.notes.readAsUtf8 = true;
  }
  if (TextLines::CountLines(contents) > kMaxTextLines) {
    desktop.ShowException("File " + ShownPath(path) + " is too large to be shown as a page");
    return false;
  }
  state.pageText = TextLines::FromText(contents);
  if (state.pageText.Empty()) {
    return true;
  }

  WaitCursor wait(desktop);
  state.RecodeEnabled = false;
  const Declarations declared = FindCharset(state.pageText);
  UnheldColumns unheld;
  if (!state.webPaths) {
    state.charset = declared.choice;
    if (declared.choice == Charset::kKoi8r) {
      RecodePageText(state, RecodeDirection::kKoiToWin);
    }
    state.notes.utf8Unread = IsUtf8Page(contents, declared.last);
  } else if (state.notes.readAsUtf8 || IsUtf8Page(contents, declared.last)) {
    // Held in Windows-1251 as a KOI8-R page is; the choice has no item for UTF-8.
    state.charset = Charset::kNone;
    state.notes.readAsUtf8 = true;
    ReadAsUtf8(state.pageText, unheld);
  } else {
    state.charset = declared.choice;
    if (state.charset == Charset::kKoi8r) {
      RecodePageText(state, RecodeDirection::kKoiToWin);
    }
  }
  // Duplicates never enter the file list: the first entry of every file stays, with its info.
  const auto stoppedAt = LinePass(state, fs, unheld).Run();
  wait.Release();
  if (stoppedAt) {
    desktop.ShowException("The file list cannot take more entries: " + ShownPath(path) +
                          " was analysed up to line " + std::to_string(*stoppedAt));
    return false;
  }

  desktop.Beep(Sound::kDefault);
  desktop.ShowMessage("Загрузка страницы завершилась"_w);
  return true;
}

void RecodePageText(WindowState& state, RecodeDirection direction) {
  for (auto& line : state.pageText.lines) {
    if (direction == RecodeDirection::kKoiToWin) {
      KoiToWinText(line);
    } else {
      WinToKoiText(line);
    }
  }
}

}  // namespace tarvolin
