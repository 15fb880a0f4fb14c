// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the file names a page line holds around an extension.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "analysis/entry_texts.h"
#include "analysis/web_paths.h"
#include "analysis/window_state.h"
#include "platform/file_system.h"
#include "util/string_table.h"

namespace tarvolin {

// What one page load has learned of the names it met: which files the file list holds already,
// and whether each listed one is a file and how large, asked of the file system once per file
// (a page names the same files over and over, but only a newly listed one is asked about).
class PageFiles {
 public:
  struct Answer {
    bool exists = false;
    std::int64_t size = 0;  // FilesLength of the name
  };

  // The file list takes entries up to about this many bytes; beyond it the list is full.
  static constexpr std::size_t kCapacityBytes = std::size_t{512} << 20;

  // When the file system answers for the listed files: as each is listed, or on a thread of its
  // own beside the lister, so that the waiting for the disk overlaps with the reading of the
  // page; their info entries are then written by AnswerAll.
  enum class Answers { kAtOnce, kBeside };

  // The file system is asked about the names as one run of look-ups, while this object lives.
  explicit PageFiles(FileSystem& fs, std::size_t capacityBytes = kCapacityBytes,
                     Answers answers = Answers::kAtOnce);
  ~PageFiles();
  PageFiles(const PageFiles&) = delete;
  PageFiles& operator=(const PageFiles&) = delete;

  // Asks the file system about a name; called once for each file as it is listed. Spellings of
  // one path that differ only in "." folders (pics\.\a.gif, pics\a.gif) share one answer.
  Answer Find(const std::string& name);

  // Lists an admitted file on line lineNo: its path in the file list and its info entry in the
  // file info list, with the file system's answer, or as a missing file when ask is false.
  // Whether the file exists, when it was answered at once.
  bool List(WindowState& state, std::string path, int lineNo, bool ask = true);

  // Waits for the answers asked beside and writes the info entries that wait for them; the
  // files listed from then on are answered at once.
  void AnswerAll(WindowState& state);

  // With answers beside: read is called there with each listed file that exists as soon as it is
  // answered, to read ahead what will be wanted of it once the page is read. Set before the first
  // List; whatever read keeps is the lister's to use after AnswerAll.
  void ReadBeside(std::function<void(const std::string& path)> read) {
    readBeside_ = std::move(read);
  }

  // The line a listed entry was listed for, by its index in the file list.
  int LineOf(std::size_t entry) const { return lines_[entry]; }
  // Whether some reference names the file of this path relatively.
  bool NamedRelatively(const std::string& path);

  // Takes a path into the list: false when the list holds the file already (compared with spaces
  // cut and in upper case; the first entry of a file stays, with its info entry) or is full.
  // relative tells that this reference names the file relative to the page; a file is
  // remembered as named relatively when any of its references does so.
  bool Admit(const std::string& path, std::size_t infoBytes, bool relative = false);
  // The same for a path whose comparison key (and its StringTable hash) is worked out already.
  bool AdmitKey(std::string_view key, std::size_t hash, std::size_t pathSize, std::size_t infoBytes,
                bool relative);
  bool Full() const { return full_; }
  // Makes room in the list and in the state's lists for this many more entries whose comparison
  // keys take this many bytes in all.
  void Reserve(WindowState& state, std::size_t entries, std::size_t keyBytes);
  // Whether the list holds the file of this comparison key.
  bool HoldsKey(std::string_view key) const { return listed_.Find(key) != nullptr; }

  // The comparison keys of the listed files that some reference names relatively. The list
  // forgets them: this is the last thing asked of it.
  StringSet TakeRelativeKeys();

  // Room to build the path of a name in before it is admitted, so that a name already listed
  // costs no allocation.
  std::string& PathInHand() { return pathInHand_; }

  // Room the file step with web paths keeps from one line to the next.
  struct WebRoom {
    std::string written;      // a name as the line writes it
    std::string lastWritten;  // the name resolved last
    ResolvedName last;        // and what it resolved to
    std::string key;          // a comparison key
    std::string extension;    // a name's own extension
  };
  WebRoom& WebRoomInHand() { return webRoom_; }

  // Listed names that held a character Windows-1251 lacks.
  void CountUnheldName() { ++unheldNames_; }
  std::size_t UnheldNames() const { return unheldNames_; }

 private:
  class Beside;

  FileSystem& fs_;
  LookupRun lookups_;
  std::size_t capacityBytes_;
  std::function<void(const std::string&)> readBeside_;
  std::unique_ptr<Beside> beside_;  // the thread that answers, with what it was asked
  StringTable<Answer> answers_;     // by the path without its "." folders
  std::string dotFree_;             // the key of the name being asked about
  // The keys of the listed files, each with whether some reference names it relatively.
  StringTable<bool> listed_;
  std::string pathInHand_;
  WebRoom webRoom_;
  std::string key_;         // the key of the path being admitted
  std::vector<int> lines_;  // the line of each listed entry
  std::size_t listedBytes_ = 0;
  std::size_t unheldNames_ = 0;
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

// The searches of an extension list, in its order: each non-blank line upper-cased, with a
// leading dot (for example '.GIF'). Finds all of them in a line with one pass over its dots,
// upper-casing only the bytes it compares.
class ExtensionSearches {
 public:
  struct Occurrence {
    std::size_t search;      // which search
    std::size_t at;          // where its dot stands in the line
    std::size_t pieceStart;  // where the piece searched for it begins: behind the one before
  };

  explicit ExtensionSearches(const TextLines& extensionList);
  // It holds views of its own strings.
  ExtensionSearches(const ExtensionSearches&) = delete;
  ExtensionSearches& operator=(const ExtensionSearches&) = delete;

  bool Empty() const { return searches_.empty(); }
  std::size_t Count() const { return searches_.size(); }
  // Whether ext (upper case, with its dot) is one of the searches.
  bool Holds(std::string_view ext) const { return held_.count(ext) != 0; }
  const std::string& operator[](std::size_t i) const { return searches_[i]; }

  // What the search for each extension in turn meets in the line, as ExtractFileRef is called
  // again on the rest behind each occurrence: by the list's order, then from left to right, each
  // occurrence behind the end of the one before. Valid until the next call.
  const std::vector<Occurrence>& Find(std::string_view line);
  // The searches that occur in the line of the last Find, by the list's order.
  const std::vector<std::size_t>& Met() const { return met_; }

 private:
  void FindAtDot(std::string_view line, std::size_t dot);
  void KeepWhatEachSearchMeets();

  std::vector<std::string> searches_;
  std::unordered_set<std::string_view> held_;  // views of searches_
  // The searches by the upper-cased byte behind their dot; a bare dot matches every dot.
  std::array<std::vector<std::size_t>, 256> byFirstByte_;
  std::vector<std::size_t> bareDots_;
  std::array<bool, 256> beginsExtension_{};  // by the byte behind a dot, in either case
  std::vector<Occurrence> found_;
  std::vector<std::size_t> met_;
};

// The file step for an occurrence of an extension whose dot stands at `at` in the piece (a page
// line, or its rest behind an earlier occurrence): the file name around it is added to the file
// list with its size and line in the file info list, unless it is a web, mail or network name
// or the list has the file already. True when an entry was added for an existing file (which
// files that answer beside cannot tell yet). webLike, when given, is set when the name holds
// what web paths read in another way (a slash, quote, %, &, #, parenthesis, =, comma, semicolon,
// white space, or a "." segment).
bool TakeFileName(WindowState& state, PageFiles& files, std::string_view piece, std::size_t at,
                  int lineNo, bool* webLike = nullptr);

// The file name around the extension whose dot stands at `at` in the piece, spaces cut: it runs
// from just behind the nearest delimiter left of the extension to just before the next one.
std::string_view NameAround(std::string_view piece, std::size_t at);

// Whether a name that NameAround found names a local file: network paths, URLs and mail addresses
// (a "/" or "\\" in them, http:, ftp:, mailto:) and names ending in a backslash name none.
bool NamesLocalFile(std::string_view name);
// Whether such a name is relative: without a drive and not from the root.
bool IsRelativeName(std::string_view name);
// Its path: a name written with a drive or from the root stays as written; any other name, bare
// or with a relative directory, lies in the page's directory.
void CompleteWithPageDir(std::string& path, std::string_view pageDir, std::string_view name);

// The file step for a name that NameAround found, as TakeFileName goes on with it.
bool TakeName(WindowState& state, PageFiles& files, std::string_view name, int lineNo,
              bool* webLike = nullptr);

// Whether web paths could read the name otherwise than as it stands: it holds a slash, quote, %,
// &, #, parenthesis, =, comma, semicolon, white space, or a "." segment. False for no name.
bool LooksLikeWebName(std::string_view name);

// What the file step makes of a name before the file list is asked: worked out from the name and
// the page's folder alone, so that it can be done ahead, on any thread.
struct NameStep {
  bool webLike = false;   // web paths could read the name otherwise (as TakeName's webLike)
  bool local = false;     // it names a local file
  bool relative = false;  // relative to the page
  std::string path;       // with local: its path
  std::string key;        // and the path's comparison key
  std::size_t hash = 0;   // with the key's StringTable hash
};
void PrepareName(NameStep& step, std::string_view pageDir, std::string_view name);
// The file step for a prepared name, as TakeName goes on with it; the path is moved into the
// list when the file is listed.
bool TakePreparedName(WindowState& state, PageFiles& files, NameStep& step, int lineNo);

// Looks for ext (upper case, with its dot) in the piece. When found, the file name around it is
// added to the file list with its size and line in the file info list,
// unless it is a web, mail or network name or the list has the file already. rest receives the
// piece behind the extension and more whether ext occurs again there. True when an entry was
// added for an existing file. webLike, when given, is set when the name holds what web paths
// read in another way (a slash, quote, %, &, #, parenthesis, =, comma, semicolon, white space,
// or a "." segment).
bool ExtractFileRef(WindowState& state, PageFiles& files, std::string_view ext, LinePiece piece,
                    int lineNo, LinePiece& rest, bool& more, bool* webLike = nullptr);

// The columns of a page text where a UTF-8 page held a character that Windows-1251 lacks, each
// shown as '?'.
class UnheldColumns {
 public:
  using Mark = std::pair<std::size_t, std::size_t>;  // line, column

  // Marks are added line by line, from left to right.
  void Add(std::size_t line, std::size_t column) { marks_.emplace_back(line, column); }
  // The marks of one line, from left to right.
  std::span<const Mark> OnLine(std::size_t line) const;
  bool Empty() const { return marks_.empty(); }

 private:
  std::vector<Mark> marks_;
};

// The names a reading has taken for one extension. Each is held as a string of its own: a view
// into a page of tens of megabytes would send every look-up to memory far from the line in hand.
class TakenNames {
 public:
  // Whether name is new; it counts as taken from now on.
  bool Take(std::string_view name) {
    if (names_.find(name) != names_.end()) {
      return false;
    }
    names_.emplace(name);
    return true;
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
      return std::hash<std::string_view>()(name);
    }
  };
  std::unordered_set<std::string, Hash, std::equal_to<>> names_;
};

// What the web file step makes of the names of one line: what relative names are completed
// with, which files they name, and what their entries say.
struct WebNames {
  std::string_view baseDir;  // relative names are completed with it
  // kRelative: relative names are the page's relative names (keep folders keeps their places);
  // kAbsolute: they count as absolute ones; kNotLocal: they are web addresses and name no file.
  Reference relativeAs = Reference::kRelative;
  // When given, a name names a file only when its own extension, the part of its file name
  // behind the last dot, is one of these searches: "os.execv" holds ".EXE" but is no file.
  const ExtensionSearches* ownExtensions = nullptr;
  int infoLine = 0;               // the page line the info entries name
  const NamedVia* via = nullptr;  // the style sheet whose line this is
  std::string_view infoSuffix;    // told behind the info entries of such names
  // When given, the names taken so far for the extension in hand, under this reading: a name
  // that holds no unheld column is resolved only the first time. A page names the same files
  // over and over, and taking a name again would list nothing new: the list holds its file
  // already, or it names none.
  TakenNames* taken = nullptr;
};

// Turns the lines of a UTF-8 text into program text (a character the code page lacks escaped),
// noting where a byte that is not valid UTF-8 had to become '?'.
void ReadAsUtf8(TextLines& text, UnheldColumns& unheld);

// The file step with web paths: every name of the line (names, its LineNames, read at least
// through the last occurrence of ext) that holds ext in any letter case is resolved as a browser
// would (web_paths.h), and each local file is listed once with its size and line. A name that
// held a character Windows-1251 lacks, or that holds a wildcard, is listed as missing without
// asking the file system. lineNo is the line's index in its text, for the unheld columns.
void ExtractWebFileRefs(WindowState& state, PageFiles& files, std::string_view ext,
                        std::string_view line, const LineNames& names, const UnheldColumns& unheld,
                        int lineNo, const WebNames& how);

// How far ExtractWebFileRefs needs the names of a line read (LineNames::ReadThrough) for every
// search that found, the last Find of searches on it, met.
std::size_t WebNamesThrough(const ExtensionSearches& searches,
                            const std::vector<ExtensionSearches::Occurrence>& found);

// Adds to keys the comparison keys of the files that ExtractWebFileRefs would list for ext on
// the line (its own text is read; upper is not needed), without asking the file system; room is
// the caller's own.
void CollectWebFileKeys(const std::string& pageDir, std::string_view ext, LinePiece line,
                        const LineNames& names, const UnheldColumns& unheld, int lineNo,
                        PageFiles::WebRoom& room, std::unordered_set<std::string>& keys);

}  // namespace tarvolin
