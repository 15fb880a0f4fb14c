// Finds the file names a page line holds around an extension.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "analysis/window_state.h"
#include "platform/file_system.h"

namespace tarvolin {

// Answers whether a name is a file and how large, asking the file system once per name: a page
// names the same files over and over.
class FileLookup {
 public:
  struct Answer {
    bool exists = false;
    std::int64_t size = 0;  // FilesLength of the name
  };

  explicit FileLookup(FileSystem& fs) : fs_(fs) {}
  const Answer& Find(const std::string& name);

 private:
  FileSystem& fs_;
  std::unordered_map<std::string, Answer> answers_;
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
// added to the file list (ListBox2) with its size and line in the file info list (ListBox1),
// unless it is a web, mail or network name. rest receives the piece behind the extension and
// more whether ext occurs again there. True when an entry was added for an existing file.
bool ExtractFileRef(WindowState& state, FileLookup& files, std::string_view ext, LinePiece piece,
                    int lineNo, LinePiece& rest, bool& more);

// The size text of a file-list info entry: bytes / 1000 with three decimals.
std::string SizeText(std::int64_t bytes);

}  // namespace tarvolin
