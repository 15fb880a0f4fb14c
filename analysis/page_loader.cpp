#include "analysis/page_loader.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/file_ref_extractor.h"
#include "analysis/link_lister.h"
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

// The charset the page declares: the last declaration wins, and a line naming both code pages
// counts as KOI8-R.
Charset FindCharset(const TextLines& text) {
  Charset charset = Charset::kNone;
  std::string upper;
  for (const auto& line : text.lines) {
    UpCaseInto(upper, CutSpaces(ReadLine(line)));
    const auto at = upper.find("CHARSET");
    if (at == std::string::npos) {
      continue;
    }
    const std::string_view declared = std::string_view(upper).substr(at + 7);
    if (declared.find("WINDOWS") != std::string_view::npos) {
      charset = Charset::kWindows;
    }
    if (declared.find("KOI8-R") != std::string_view::npos) {
      charset = Charset::kKoi8r;
    }
  }
  return charset;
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
                     int lineNo) {
  LinePiece piece = line;
  while (!files.Full()) {
    LinePiece rest;
    bool more = false;
    ExtractFileRef(state, files, ext, piece, lineNo, rest, more);
    piece = rest.CutSpaces();
    if (piece.Empty() || !more) {
      return;
    }
  }
}

// The line pass: links, then the files of every extension. When the file list can take no more
// entries the pass stops, and the line it stopped at is returned.
std::optional<std::size_t> AnalyseLines(WindowState& state, FileSystem& fs) {
  PageFiles files(fs);
  ExtensionSearches searches(state.extensions);
  std::string upper;
  for (std::size_t j = 0; j < state.pageText.lines.size(); ++j) {
    const int lineNo = static_cast<int>(j);
    const std::string_view own = CutSpaces(ReadLine(state.pageText.lines[j]));
    UpCaseInto(upper, own);
    ExtractHref(state, "HREF", upper, lineNo);
    if (searches.Empty()) {
      continue;
    }
    searches.Scan(upper, lineNo);
    for (std::size_t i = 0; i < searches.Count(); ++i) {
      if (searches.OccursOnLine(i, lineNo)) {
        ExtractFileRefs(state, files, searches[i], {own, upper}, lineNo);
      }
    }
    if (files.Full()) {
      return j;
    }
  }
  return std::nullopt;
}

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
  state.fileInfo.clear();
  state.fileList.clear();
  state.links.Clear();
  state.pageLinks.Clear();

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
  const Charset charset = FindCharset(state.pageText);
  state.charset = charset;
  if (charset == Charset::kKoi8r) {
    RecodePageText(state, RecodeDirection::kKoiToWin);
  }
  // Duplicates never enter the file list: the first entry of every file stays, with its info.
  const auto stoppedAt = AnalyseLines(state, fs);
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
