// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loads a page file into the window state: page text, charset, links and referenced files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "analysis/window_state.h"
#include "platform/desktop.h"
#include "platform/file_system.h"

namespace tarvolin {

// The largest page file the page-text view takes.
inline constexpr std::uint64_t kMaxPageBytes = std::uint64_t{1} << 30;

// Lines are analysed up to this many characters, as the view hands a line back.
inline constexpr std::size_t kLineReadLimit = 4096;

// What a page load ended with, for its caller to tell.
struct PageLoad {
  enum class Outcome {
    kNoPage,  // no file is there: nothing changed, nothing to tell
    kFailed,  // the page could not be read or analysed to its end
    kEmpty,   // an empty page: its lists are empty, nothing to tell
    kLoaded,  // to be told with the default beep and "Загрузка страницы завершилась"
  };
  Outcome outcome = Outcome::kNoPage;
  std::string error;  // with kFailed: the text of the error box, naming the page and why

  // Whether the page was reached and read.
  bool Reached() const;
};

// How a load asks the file system about the names it lists, and reads the lines for the files
// web paths would add: on threads of their own, beside the analysis of the page (one page loaded
// at a time), or on the loading thread itself (many pages loaded side by side, each on a thread
// of its own already). Either way the load finds the same.
enum class NameLookups { kBeside, kOnLoadingThread };

// What a caller that loads page after page on one thread keeps from one load to the next, so that
// a load need not make it again: the searches of the extension list, made anew only when the list
// changes. One load at a time uses it.
class LoadRoom {
 public:
  // What the loads find: everything; or the files alone, for a caller that asks only about
  // them: the links lists are left empty, and so are the notes that only tell of the other
  // reading (with web paths off, the files web paths would list besides and whether the page is
  // UTF-8). The file lists are the same either way.
  enum class Wants { kAll, kFiles };
  explicit LoadRoom(Wants wants = Wants::kAll);
  ~LoadRoom();
  LoadRoom(const LoadRoom&) = delete;
  LoadRoom& operator=(const LoadRoom&) = delete;

  struct Searches;
  // The searches of the list: those made before when it is the list they were made of.
  Searches& For(const TextLines& extensionList);
  Wants Wanted() const { return wants_; }

 private:
  Wants wants_;
  std::unique_ptr<Searches> searches_;
};

// How far a load goes and how it splits its work: the bytes the file list takes, and with
// NameLookups::kBeside the ranges of lines whose file names are gathered side by side (0: by the
// page's size and the machine's threads; 1: none). Tests set them to reach a full list and the
// splitting with small pages.
struct LoadLimits {
  std::size_t listBytes = std::size_t{512} << 20;
  std::size_t ranges = 0;
};

// Fills the state from the page at path, telling nobody: a missing file changes nothing; one that
// cannot be read or reached fails with the reason (permission denied on the file or its folder,
// a loop of links...). The wait cursor of cursor, when given, is shown while the page is
// analysed. A room, when given, is what the load keeps for the next one and tells what it finds.
PageLoad ReadPage(WindowState& state, const std::string& path, FileSystem& fs,
                  Feedback* cursor = nullptr, NameLookups lookups = NameLookups::kBeside,
                  LoadRoom* room = nullptr, const LoadLimits& limits = {});

// Tells the end of a load as the window does: a failure in an error box, a loaded page with the
// default beep and the message "Загрузка страницы завершилась".
void TellPageLoad(const PageLoad& load, Questions& questions, Feedback& feedback);

// ReadPage under the wait cursor, then TellPageLoad; whether the page was reached.
bool LoadPage(WindowState& state, const std::string& path, FileSystem& fs, Questions& questions,
              Feedback& feedback);

// Success when path names a file; otherwise why not: kNotFound or kNotAFile when nothing that can
// be a page is there, another reason (kNoPermission, ...) when something keeps it from being
// reached.
FsStatus PageAccess(FileSystem& fs, const std::string& path);

// The code page a load reads a page's bytes in: KOI8-R when it declares it, UTF-8 with web paths
// when it is a UTF-8 page (byteOrderMark: it started with the mark, which text no longer holds),
// Windows-1251 otherwise.
enum class PageCoding { kWindows1251, kKoi8r, kUtf8 };
PageCoding CodingOfPage(const TextLines& text, bool webPaths, bool byteOrderMark);

enum class RecodeDirection { kKoiToWin, kWinToKoi };

// Converts every line of the page text: direction 0 from KOI8-R to Windows-1251, 1 back.
void RecodePageText(WindowState& state, RecodeDirection direction);

}  // namespace tarvolin
