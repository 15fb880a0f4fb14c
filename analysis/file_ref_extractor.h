// Finds the file names a page line holds around an extension.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "analysis/window_state.h"
#include "platform/file_system.h"

namespace tarvolin {

// What one page load has learned of the names it met: whether each is a file and how large,
// asked of the file system once per name (a page names the same files over and over), and which
// files the file list holds already.
class PageFiles {
 public:
  struct Answer {
    bool exists = false;
    std::int64_t size = 0;  // FilesLength of the name
  };

  // The file list takes entries up to about this many bytes; beyond it the list is full.
  static constexpr std::size_t kCapacityBytes = std::size_t{512} << 20;

  explicit PageFiles(FileSystem& fs, std::size_t capacityBytes = kCapacityBytes)
      : fs_(fs), capacityBytes_(capacityBytes) {}

  const Answer& Find(const std::string& name);

  // Takes a path into the list: false when the list holds the file already (compared with spaces
  // cut and in upper case; the first entry of a file stays, with its info entry) or is full.
  bool Admit(const std::string& path, std::size_t infoBytes);
  bool Full() const { return full_; }

 private:
  FileSystem& fs_;
  std::size_t capacityBytes_;
  std::unordered_map<std::string, Answer> answers_;
  std::unordered_set<std::string> listed_;
  std::size_t listedBytes_ = 0;
  bool full_ = false;
};

// A piece of a page line together with its upper-case copy (UpCaseText keeps length and spaces,
// so both views always cover the same bytes).
struct LinePiece {
  std::string_view text;
  std::string_view upper;

  LinePiece Sub(std::size_t pos, std::size_t count = std::string_view::npos) const {
    return {text.substr(pos, count), upper.substr(pos, count)};
  }
  LinePiece CutSpaces() const;
  bool Empty() const { return text.empty(); }
};

// Looks for ext (upper case, with its dot) in the piece. When found, the file name around it is
// added to the file list with its size and line in the file info list,
// unless it is a web, mail or network name or the list has the file already. rest receives the
// piece behind the extension and more whether ext occurs again there. True when an entry was
// added for an existing file.
bool ExtractFileRef(WindowState& state, PageFiles& files, std::string_view ext, LinePiece piece,
                    int lineNo, LinePiece& rest, bool& more);

// The size text of a file-list info entry: bytes / 1000 with three decimals.
std::string SizeText(std::int64_t bytes);

}  // namespace tarvolin
