// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/page_loader.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "analysis/batched_worker.h"
#include "analysis/file_ref_extractor.h"
#include "analysis/gathered_names.h"
#include "analysis/line_search.h"
#include "analysis/link_lister.h"
#include "analysis/style_sheets.h"
#include "analysis/web_paths.h"
#include "platform/code_page.h"
#include "platform/fs_status.h"
#include "platform/host_path.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin {

// The line pass searches with one, the web keys with the other, side by side.
struct LoadRoom::Searches {
  explicit Searches(const TextLines& extensionList)
      : list(extensionList), pass(extensionList), webKeys(extensionList) {}

  TextLines list;  // what they were made of
  ExtensionSearches pass;
  ExtensionSearches webKeys;
};

LoadRoom::LoadRoom(Wants wants) : wants_(wants) {}
LoadRoom::~LoadRoom() = default;

LoadRoom::Searches& LoadRoom::For(const TextLines& extensionList) {
  if (!searches_ || !(searches_->list == extensionList)) {
    searches_ = std::make_unique<Searches>(extensionList);
  }
  return *searches_;
}

static_assert(LoadLimits{}.listBytes == PageFiles::kCapacityBytes);

namespace {

std::string_view ReadLine(std::string_view line) {
  return line.substr(0, kLineReadLimit);
}

// The ranges a page's file names are gathered in side by side: one for every few megabytes of
// text, at most four (each range costs fresh memory for its names, and a page naming its files
// all over repeats them in every range) and at most the machine's threads; a small page is read
// at once.
std::size_t PartsFor(const TextLines& text, std::size_t asked) {
  if (asked != 0) {
    return asked;
  }
  constexpr std::size_t kBytesPerPart = std::size_t{4} << 20;
  constexpr std::size_t kMostParts = 4;
  const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(text.Buffer().size() / kBytesPerPart, 1,
                                 std::min(threads, kMostParts));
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
// Each line is searched as read, without turning it to upper case: cutting its spaces changes
// nothing that the search finds.
Declarations FindCharset(const TextLines& text) {
  Declarations found;
  const auto names = [](std::string_view declared, std::string_view name) {
    return FindUpCased(declared, name) != std::string_view::npos;
  };
  ForEachLineHolding(text, "CHARSET", [&](std::size_t j) {
    const std::string_view read = ReadLine(text[j]);
    const auto at = FindUpCased(read, "CHARSET");
    if (at == std::string_view::npos) {
      return;
    }
    const std::string_view declared = read.substr(at + 7);
    if (names(declared, "WINDOWS")) {
      found.choice = Charset::kWindows;
      found.last = Declared::kWindows;
    }
    if (names(declared, "KOI8-R")) {
      found.choice = Charset::kKoi8r;
      found.last = Declared::kKoi8r;
    }
    if (names(declared, "UTF-8") || names(declared, "UTF8")) {
      found.last = Declared::kUtf8;
    }
  });
  return found;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A page is UTF-8 when it starts with the byte-order mark, when its last declaration says so,
// or when it declares nothing and is valid UTF-8 with at least one character beyond ASCII.
bool IsUtf8Page(std::string_view contents, Declared last) {
  return contents.starts_with(kUtf8ByteOrderMark) || last == Declared::kUtf8 ||
         (last == Declared::kNone && IsMultibyteUtf8(contents));
}

// With web paths off, the lines whose names web paths could read otherwise are read that way on a
// thread of their own beside the line pass, without asking the file system: the keys of the files
// found there are counted at the end against the list as it then stands. The page text does not
// change while the pass runs; the line pass hands over line numbers, in batches. Without a thread
// (beside is false, or none to be had) the lines are read as they come.
class WebKeysBeside {
 public:
  WebKeysBeside(const WindowState& state, ExtensionSearches& searches, bool beside)
      : state_(state),
        searches_(searches),
        lines_([this](std::size_t& line) { Collect(line); }, beside) {}

  void Add(std::size_t line) { lines_.Add(line); }

  // Waits for the lines handed over and gives the keys of the files found there.
  std::unordered_set<std::string> Take() {
    lines_.Finish();
    return std::move(keys_);
  }

 private:
  // As web paths would read the line: a UTF-8 page converted first. Only the extensions that
  // occur in the text can name a file there; the names of a text without any are never needed.
  void Collect(std::size_t j) {
    const std::string_view line = state_.pageText[j];
    std::string_view text = line;
    UnheldColumns unheld;
    if (state_.notes.utf8Unread) {
      std::vector<std::size_t> columns;
      probeText_ = ProgramTextFromUtf8Replacing(line, &columns);
      for (const std::size_t column : columns) {
        unheld.Add(0, column);
      }
      text = probeText_;
    }
    searches_.Find(text);
    bool named = false;
    for (const std::size_t i : searches_.Met()) {
      if (!named) {
        probeUpper_.assign(text);
        UpCaseText(probeUpper_);
        names_.Read(text, probeUpper_);
        named = true;
      }
      CollectWebFileKeys(state_.PageDir, searches_[i], {text, probeUpper_}, names_, unheld, 0,
                         room_, keys_);
    }
  }

  const WindowState& state_;     // its text, page folder and notes are only read meanwhile
  ExtensionSearches& searches_;  // its own: the line pass searches with others
  LineNames names_;
  PageFiles::WebRoom room_;
  std::string probeText_;
  std::string probeUpper_;
  std::unordered_set<std::string> keys_;
  BatchedWorker<std::size_t> lines_;  // last: its thread starts when everything else is made
};

// The line pass: links, then the files of every extension. With web paths off, the lines whose
// names web paths could read otherwise are read that way too, without asking the file system,
// to tell how many files web paths would add.
class LinePass {
 public:
  LinePass(WindowState& state, FileSystem& fs, const UnheldColumns& unheld, NameLookups lookups,
           LoadRoom* room, const LoadLimits& limits)
      : state_(state),
        fs_(fs),
        sheets_(fs, &state.extensions),
        files_(fs, limits.listBytes,
               lookups == NameLookups::kBeside ? PageFiles::Answers::kBeside
                                               : PageFiles::Answers::kAtOnce),
        roomSearches_(room != nullptr ? &room->For(state.extensions) : nullptr),
        all_(room == nullptr || room->Wanted() == LoadRoom::Wants::kAll),
        searches_(roomSearches_ != nullptr ? roomSearches_->pass
                                           : ownSearches_.emplace(state.extensions)),
        unheld_(unheld),
        parts_(lookups == NameLookups::kBeside && room == nullptr
                   ? PartsFor(state.pageText, limits.ranges)
                   : 1) {
    if (state_.webPaths) {
      TakeBase();
      takenNames_.resize(searches_.Count());
      files_.ReadBeside([this](const std::string& path) { sheets_.ReadAhead(path); });
    } else if (all_) {
      // When the names are gathered in ranges, each range reads its own lines as web paths
      // would; the lines are read here then only after the list filled up.
      webKeys_.emplace(state_,
                       roomSearches_ != nullptr ? roomSearches_->webKeys
                                                : ownWebSearches_.emplace(state_.extensions),
                       lookups == NameLookups::kBeside && parts_ <= 1);
    }
  }

  // When the file list can take no more entries the pass stops, and the line it stopped at is
  // returned.
  std::optional<std::size_t> Run() {
    std::optional<std::size_t> stoppedAt;
    bool linksListed = false;
    if (!state_.webPaths && parts_ > 1) {
      stoppedAt = ListFilesBesideLinks(linksListed);
    } else {
      for (std::size_t j = 0; j < state_.pageText.Count() && !stoppedAt; ++j) {
        if (state_.webPaths) {
          AnalyseWebLine(j);
        } else {
          AnalyseLine(j);
        }
        if (files_.Full()) {
          stoppedAt = j;
        }
      }
    }
    if (all_ && !linksListed) {
      ListLinks(stoppedAt.value_or(state_.pageText.Count()));
    }
    files_.AnswerAll(state_);
    if (state_.webPaths && !stoppedAt) {
      FollowStyleSheets(state_, files_, searches_, fs_, &sheets_);
      if (files_.Full()) {
        stoppedAt = state_.pageText.Count() - 1;  // the sheets come after its last line
      }
    }
    state_.notes.unheldNames = files_.UnheldNames();
    if (webKeys_) {
      const std::unordered_set<std::string> keys =
          webKeysInRanges_ ? std::move(*webKeysInRanges_) : webKeys_->Take();
      state_.notes.filesForWebPaths = static_cast<std::size_t>(std::count_if(
          keys.begin(), keys.end(), [&](const auto& key) { return !files_.HoldsKey(key); }));
    }
    state_.relativeFiles = files_.TakeRelativeKeys();
    return stoppedAt;
  }

 private:
  // As the program reads a line: its first 4096 characters, spaces cut. The extensions are
  // found with one pass over the line's dots, in the order the per-extension search meets them.
  void AnalyseLine(std::size_t j) {
    const int lineNo = static_cast<int>(j);
    const std::string_view line = state_.pageText[j];
    if (searches_.Empty()) {
      return;
    }
    bool webLike = false;
    ForEachFileStepName(searches_, line, [&](std::string_view name) {
      if (files_.Full()) {
        return false;
      }
      // A page names its files over and over: a name read before adds nothing to the list
      // (its file is listed, or it names none), and tells again what it told.
      const std::size_t hash = StringTable<bool>::Hash(name);
      if (const bool* read = namesRead_.FindHashed(name, hash)) {
        webLike = webLike || *read;
        return true;
      }
      bool nameWebLike = false;
      TakeName(state_, files_, name, lineNo, &nameWebLike);
      namesRead_.InsertHashed(name, hash, nameWebLike);
      webLike = webLike || nameWebLike;
      return true;
    });
    if (webKeys_ && WebPathsReadOtherwise(line, webLike)) {
      webKeys_->Add(j);
    }
  }

  // The file step in ranges, with the links of every line listed beside it on a thread of its
  // own (they fill lists of their own); linksListed tells whether they were. When the file list
  // fills up, the links are listed anew up to the line the pass stopped at.
  std::optional<std::size_t> ListFilesBesideLinks(bool& linksListed) {
    std::thread links;
    std::exception_ptr linksFailed;
    if (all_) {
      try {
        links = std::thread([&] {
          try {
            ListLinks(state_.pageText.Count());
          } catch (...) {
            linksFailed = std::current_exception();
          }
        });
      } catch (const std::system_error&) {
        // Listed after the files, as without ranges.
      }
    }
    struct Joined {
      std::thread& thread;
      ~Joined() {
        if (thread.joinable()) {
          thread.join();
        }
      }
    } joined{links};
    const std::optional<std::size_t> stoppedAt = ListFilesInRanges();
    if (!links.joinable()) {
      return stoppedAt;
    }
    links.join();
    if (linksFailed) {
      std::rethrow_exception(linksFailed);
    }
    linksListed = true;
    if (stoppedAt) {
      state_.links.Clear();
      state_.pageLinks.Clear();
      state_.linkFacts.clear();
      ListLinks(*stoppedAt);
    }
    return stoppedAt;
  }

  // The file step of every line as AnalyseLine takes it, with the names of the lines found in
  // ranges on several threads and then listed here in order; the line the pass stopped at when
  // the list is full.
  std::optional<std::size_t> ListFilesInRanges() {
    std::optional<std::size_t> stoppedAt;
    std::function<void(GatheredNames&)> readWebKeys;
    if (webKeys_) {
      webKeysInRanges_.emplace();
      readWebKeys = [this](GatheredNames& gathered) {
        ExtensionSearches searches(state_.extensions);
        WebKeysBeside keys(state_, searches, false);
        for (const std::size_t j : gathered.webLines) {
          keys.Add(j);
        }
        gathered.webKeys = keys.Take();
      };
    }
    GatherInRanges(
        state_, webKeys_.has_value(), parts_,
        [&](GatheredNames& gathered) {
          stoppedAt = TakeGathered(gathered);
          return !stoppedAt;
        },
        readWebKeys);
    return stoppedAt;
  }

  // Lists the names of a range that the pass has not met before.
  std::optional<std::size_t> TakeGathered(GatheredNames& gathered) {
    std::size_t keyBytes = 0;
    for (const NameStep& step : gathered.steps) {
      keyBytes += step.key.size();
    }
    files_.Reserve(state_, gathered.steps.size(), keyBytes);
    std::optional<std::size_t> stoppedAt;
    gathered.names.ForEach([&](std::string_view, const GatheredNames::Name& found) {
      if (stoppedAt || found.step == GatheredNames::kNoStep) {
        return;
      }
      TakePreparedName(state_, files_, gathered.steps[found.step], static_cast<int>(found.line));
      if (files_.Full()) {
        TakeWebLinesUpTo(gathered, found);
        stoppedAt = found.line;
      }
    });
    if (webKeys_ && !stoppedAt) {
      webLinesTaken_.insert(webLinesTaken_.end(), gathered.webLines.begin(),
                            gathered.webLines.end());
      webKeysInRanges_->merge(gathered.webKeys);
    }
    return stoppedAt;
  }

  // With the list full at the name last found, the lines web paths could read otherwise up to
  // its line, which counts as the file step left it: with the names up to that one.
  void TakeWebLinesUpTo(const GatheredNames& gathered, const GatheredNames::Name& last) {
    if (!webKeys_) {
      return;
    }
    webKeysInRanges_.reset();
    for (const std::size_t j : webLinesTaken_) {
      webKeys_->Add(j);
    }
    for (const std::size_t j : gathered.webLines) {
      if (j < last.line) {
        webKeys_->Add(j);
      }
    }
    const std::string_view line = state_.pageText[last.line];
    bool webLike = false;
    std::uint32_t occurrence = 0;
    ForEachFileStepName(searches_, line, [&](std::string_view name) {
      webLike = webLike || LooksLikeWebName(name);
      return occurrence++ < last.occurrence;
    });
    if (WebPathsReadOtherwise(line, webLike)) {
      webKeys_->Add(last.line);
    }
  }

  // The links of the lines up to the one the pass stopped at, as each line reads: a line without
  // the keyword has none.
  void ListLinks(std::size_t lastLine) {
    ForEachLineHolding(state_.pageText, "HREF", [&](std::size_t j) {
      if (j > lastLine) {
        return;
      }
      ExtractLink(state_, CutSpaces(ReadLine(state_.pageText[j])), static_cast<int>(j));
    });
  }

  // With web paths the file step reads the whole line: a page saved by a browser may hold all
  // of its markup on a few long lines. Its names are read as far as its last occurrence of an
  // extension.
  void AnalyseWebLine(std::size_t j) {
    const int lineNo = static_cast<int>(j);
    const std::string_view line = state_.pageText[j];
    if (searches_.Empty()) {
      return;
    }
    const auto& found = searches_.Find(line);
    if (found.empty()) {
      return;
    }
    names_.ReadThrough(line, WebNamesThrough(searches_, found));
    pageNames_.infoLine = lineNo;
    for (const std::size_t i : searches_.Met()) {
      if (files_.Full()) {
        break;
      }
      pageNames_.taken = &takenNames_[i];
      ExtractWebFileRefs(state_, files_, searches_[i], line, names_, unheld_, lineNo, pageNames_);
    }
  }

  // The page's first <base href> decides what its relative names are completed with.
  void TakeBase() {
    pageNames_.baseDir = state_.PageDir;
    pageNames_.ownExtensions = &searches_;
    std::optional<PageBase> base;
    ForEachLineHolding(state_.pageText, "<BASE", [&](std::size_t j) {
      if (base) {
        return;
      }
      const std::string_view line = state_.pageText[j];
      UpCaseInto(upper_, line);
      if (const auto href = BaseHref(line, upper_)) {
        base = ResolveBase(*href, state_.PageDir);
      }
    });
    if (!base) {
      return;
    }
    base_ = std::move(*base);
    pageNames_.relativeAs = base_.kind;
    pageNames_.baseDir = base_.dir;
    if (base_.kind == Reference::kRelative) {
      state_.baseDir = base_.dir;
    }
  }

  WindowState& state_;
  FileSystem& fs_;
  SheetShelf sheets_;  // read ahead on the thread of files_, which ends first
  PageFiles files_;
  // The searches of the extension list: the room's, or made for this page alone.
  LoadRoom::Searches* roomSearches_;
  bool all_;  // whether the links and the web keys are read too
  std::optional<ExtensionSearches> ownSearches_;
  std::optional<ExtensionSearches> ownWebSearches_;
  ExtensionSearches& searches_;
  PageBase base_;
  WebNames pageNames_;  // how the page's names are read
  const UnheldColumns& unheld_;
  std::string upper_;
  LineNames names_;  // of the line in hand, kept to save its room
  // With web paths: the names of the page taken so far, for each extension.
  std::vector<TakenNames> takenNames_;
  // With web paths off: the lines web paths could read otherwise, read beside.
  std::optional<WebKeysBeside> webKeys_;
  // Read in ranges: what the ranges taken found so, and the lines they found it on.
  std::optional<std::unordered_set<std::string>> webKeysInRanges_;
  std::vector<std::size_t> webLinesTaken_;
  std::size_t parts_;  // the ranges the file step's names are gathered in
  // The names the file step has read, and whether each looks like what web paths read otherwise.
  StringTable<bool> namesRead_;
};

}  // namespace

PageCoding CodingOfPage(const TextLines& text, bool webPaths, bool byteOrderMark) {
  const Declarations declared = FindCharset(text);
  if (webPaths && (byteOrderMark || IsUtf8Page(text.Buffer(), declared.last))) {
    return PageCoding::kUtf8;
  }
  return declared.choice == Charset::kKoi8r ? PageCoding::kKoi8r : PageCoding::kWindows1251;
}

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

bool PageLoad::Reached() const {
  return outcome == Outcome::kEmpty || outcome == Outcome::kLoaded;
}

PageLoad ReadPage(WindowState& state, const std::string& path, FileSystem& fs, Feedback* cursor,
                  NameLookups lookups, LoadRoom* room, const LoadLimits& limits) {
  const auto failed = [](std::string error) {
    return PageLoad{PageLoad::Outcome::kFailed, std::move(error)};
  };
  if (const FsStatus access = PageAccess(fs, path); !access) {
    if (access.error != FsError::kNotFound && access.error != FsError::kNotAFile) {
      return failed(WithReason("Cannot open file " + ShownPath(path), access));
    }
    return {};
  }
  state.PageDir = DirectoryWithBackslash(path);
  state.charset = Charset::kNone;
  state.pagePath = path;
  state.ClearResults();

  ByteBuffer contents;
  if (const FsStatus read = fs.ReadWholeFileBytes(path, contents, kMaxPageBytes); !read) {
    if (read.error == FsError::kTooLarge) {
      return failed("File " + ShownPath(path) + " is too large to be shown as a page");
    }
    return failed(WithReason("Cannot open file " + ShownPath(path), read));
  }
  if (state.webPaths && contents.View().starts_with(kUtf8ByteOrderMark)) {
    contents.EraseFront(kUtf8ByteOrderMark.size());
    state.notes.readAsUtf8 = true;
  }
  // A NUL byte ends the text; the split stops at a text of more lines than the view takes.
  std::optional<TextLines> text = TextLines::FromFileText(std::move(contents), kMaxTextLines);
  if (!text) {
    return failed("File " + ShownPath(path) + " is too large to be shown as a page");
  }
  state.pageText = std::move(*text);
  if (state.pageText.Empty()) {
    return {PageLoad::Outcome::kEmpty, {}};
  }

  std::optional<WaitCursor> wait;
  if (cursor != nullptr) {
    wait.emplace(*cursor);
  }
  state.RecodeEnabled = false;
  const Declarations declared = FindCharset(state.pageText);
  // Asked of the text as read, before any recoding; with web paths off only the notes tell it.
  const bool utf8 =
      (state.webPaths || room == nullptr || room->Wanted() == LoadRoom::Wants::kAll) &&
      IsUtf8Page(state.pageText.Buffer(), declared.last);
  UnheldColumns unheld;
  if (!state.webPaths) {
    state.charset = declared.choice;
    if (declared.choice == Charset::kKoi8r) {
      RecodePageText(state, RecodeDirection::kKoiToWin);
    }
    state.notes.utf8Unread = utf8;
  } else if (state.notes.readAsUtf8 || utf8) {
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
  const auto stoppedAt = LinePass(state, fs, unheld, lookups, room, limits).Run();
  wait.reset();
  if (stoppedAt) {
    return failed("The file list cannot take more entries: " + ShownPath(path) +
                  " was analysed up to line " + std::to_string(*stoppedAt));
  }
  return {PageLoad::Outcome::kLoaded, {}};
}

void TellPageLoad(const PageLoad& load, Questions& questions, Feedback& feedback) {
  if (load.outcome == PageLoad::Outcome::kFailed) {
    questions.ShowException(load.error);
  } else if (load.outcome == PageLoad::Outcome::kLoaded) {
    feedback.Beep(Sound::kDefault);
    questions.ShowMessage("Загрузка страницы завершилась"_w);
  }
}

bool LoadPage(WindowState& state, const std::string& path, FileSystem& fs, Questions& questions,
              Feedback& feedback) {
  const PageLoad load = ReadPage(state, path, fs, &feedback);
  TellPageLoad(load, questions, feedback);
  return load.Reached();
}

void RecodePageText(WindowState& state, RecodeDirection direction) {
  state.pageText.ConvertBytes([direction](std::span<char> bytes) {
    if (direction == RecodeDirection::kKoiToWin) {
      KoiToWinText(bytes);
    } else {
      WinToKoiText(bytes);
    }
  });
}

}  // namespace tarvolin
