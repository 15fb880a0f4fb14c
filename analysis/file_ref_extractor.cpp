// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/file_ref_extractor.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "analysis/batched_worker.h"
#include "platform/code_page.h"
#include "util/byte_scan.h"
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

}  // namespace

bool NamesLocalFile(std::string_view name) {
  if (name.find("\\\\") != std::string_view::npos || name.find('/') != std::string_view::npos) {
    return false;
  }
  // Each scheme ends in a colon: a name without one names none of them.
  if (name.find(':') != std::string_view::npos) {
    for (const std::string_view scheme : {"HTTP:", "FTP:", "MAILTO:"}) {
      if (FindUpCased(name, scheme) != std::string_view::npos) {
        return false;
      }
    }
  }
  return name.back() != '\\';
}

bool IsRelativeName(std::string_view name) {
  return name.find(':') == std::string_view::npos && name.front() != '\\';
}

void CompleteWithPageDir(std::string& path, std::string_view pageDir, std::string_view name) {
  path.clear();
  if (IsRelativeName(name)) {
    path += pageDir;
  }
  path += name;
}

namespace {

// The bytes of a name that web paths read otherwise than as they stand.
constexpr std::array<bool, 256> kWebPathBytes = [] {
  std::array<bool, 256> bytes{};
  for (const char c : std::string_view("/'%&#()=,; \t")) {
    bytes[static_cast<unsigned char>(c)] = true;
  }
  return bytes;
}();

}  // namespace

bool LooksLikeWebName(std::string_view name) {
  if (name.empty()) {
    return false;
  }
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return kWebPathBytes[static_cast<unsigned char>(c)]; }) ||
         name.find(".\\") != std::string_view::npos || name.find("\\.") != std::string_view::npos ||
         name.front() == '.';
}

namespace {

constexpr std::size_t kInfoBytes = 32;  // "? 123.456   -> [12345]" and the like

}  // namespace

namespace {

// The path with every "." folder inside it taken out, into out: "a\.\b" names what "a\b" names
// on every host. A trailing "\." names a folder and stays, as does "..", which a link may lead
// elsewhere.
void AssignWithoutDotFolders(std::string& out, const std::string& path) {
  // One pass: each "\." in front of a backslash is left out, as often as it comes in a row.
  out.clear();
  std::size_t from = 0;
  for (std::size_t at = path.find("\\.\\"); at != std::string::npos;
       at = path.find("\\.\\", at + 2)) {
    out.append(path, from, at - from);
    from = at + 2;
  }
  out.append(path, from);
}

}  // namespace

// The answers of the file system given on a thread of their own. The lister queues each file as
// it lists it; the thread takes the queue in batches, so that waking it costs little.
class PageFiles::Beside {
 public:
  explicit Beside(PageFiles& files)
      : files_(files), paths_([this](std::string& path) { Answer(path); }, true) {}

  void Ask(std::string path, std::size_t entry, int lineNo) {
    asked_.push_back({entry, lineNo});
    paths_.Add(std::move(path));
  }

  // Waits for every answer and writes the info entries.
  void Settle(WindowState& state) {
    paths_.Finish();
    for (std::size_t i = 0; i < asked_.size(); ++i) {
      FileFacts& facts = state.fileFacts[asked_[i].entry];
      facts.exists = answers_[i].exists;
      facts.bytes = answers_[i].size;
      state.fileInfo[asked_[i].entry] = InfoText(facts.exists, facts.bytes, asked_[i].lineNo);
    }
  }

 private:
  struct Asked {
    std::size_t entry;
    int lineNo;
  };

  void Answer(const std::string& path) {
    answers_.push_back(files_.Find(path));
    if (answers_.back().exists && files_.readBeside_) {
      files_.readBeside_(path);
    }
  }

  PageFiles& files_;
  std::vector<Asked> asked_;                // the lister's own
  std::vector<PageFiles::Answer> answers_;  // the thread's own until it has ended
  BatchedWorker<std::string> paths_;        // last: its thread starts when everything is made
};

PageFiles::PageFiles(FileSystem& fs, std::size_t capacityBytes, Answers answers)
    : fs_(fs), lookups_(fs), capacityBytes_(capacityBytes) {
  if (answers == Answers::kBeside) {
    beside_ = std::make_unique<Beside>(*this);  // without a thread to be had, it answers at once
  }
}

PageFiles::~PageFiles() {
  // The thread asks of the members below; it ends first.
  beside_.reset();
}

bool PageFiles::List(WindowState& state, std::string path, int lineNo, bool ask) {
  lines_.push_back(lineNo);
  if (ask && beside_) {
    beside_->Ask(path, state.fileList.size(), lineNo);
    state.fileList.push_back(std::move(path));
    state.fileInfo.emplace_back();
    state.fileFacts.push_back({0, lineNo, false});
    return false;
  }
  const Answer answer = ask ? Find(path) : Answer{};
  state.fileList.push_back(std::move(path));
  state.fileInfo.push_back(InfoText(answer.exists, answer.size, lineNo));
  state.fileFacts.push_back({answer.size, lineNo, answer.exists});
  return answer.exists;
}

void PageFiles::AnswerAll(WindowState& state) {
  if (beside_) {
    beside_->Settle(state);
    beside_.reset();
  }
}

bool PageFiles::NamedRelatively(const std::string& path) {
  AssignComparisonKey(key_, path);
  const bool* relative = listed_.Find(key_);
  return relative != nullptr && *relative;
}

PageFiles::Answer PageFiles::Find(const std::string& name) {
  AssignWithoutDotFolders(dotFree_, name);
  const std::size_t hash = StringTable<Answer>::Hash(dotFree_);
  if (const Answer* known = answers_.FindHashed(dotFree_, hash)) {
    return *known;
  }
  // One look-up for whether it is a file and how large: the size sums what the name matches.
  const FileProbe probe = fs_.Probe(name);
  const Answer answer{probe.exists, probe.exists ? probe.size : 0};
  answers_.InsertHashed(dotFree_, hash, answer);
  return answer;
}

bool PageFiles::Admit(const std::string& path, std::size_t infoBytes, bool relative) {
  AssignComparisonKey(key_, path);
  return AdmitKey(key_, StringTable<bool>::Hash(key_), path.size(), infoBytes, relative);
}

bool PageFiles::AdmitKey(std::string_view key, std::size_t hash, std::size_t pathSize,
                         std::size_t infoBytes, bool relative) {
  // A file listed already stays as it is listed; it counts as named relatively from now on when
  // this reference names it so.
  if (bool* named = listed_.FindHashed(key, hash)) {
    *named = *named || relative;
    return false;
  }
  // What an entry costs: its path, the key kept here, its info entry, and their bookkeeping.
  const std::size_t cost = pathSize + key.size() + infoBytes + 3 * sizeof(std::string);
  if (full_ || listedBytes_ + cost > capacityBytes_) {
    full_ = true;
    return false;
  }
  listed_.InsertHashed(key, hash, relative);
  listedBytes_ += cost;
  return true;
}

namespace {

// Room for more items, grown by doubling at least, as adding them one by one would grow it.
template <typename Item>
void ReserveMore(std::vector<Item>& items, std::size_t more) {
  const std::size_t wanted = items.size() + more;
  if (wanted > items.capacity()) {
    items.reserve(std::max(wanted, 2 * items.capacity()));
  }
}

}  // namespace

void PageFiles::Reserve(WindowState& state, std::size_t entries, std::size_t keyBytes) {
  listed_.Reserve(entries, keyBytes);
  ReserveMore(state.fileList, entries);
  ReserveMore(state.fileInfo, entries);
  ReserveMore(state.fileFacts, entries);
  ReserveMore(lines_, entries);
}

StringSet PageFiles::TakeRelativeKeys() {
  return StringSet::FromMarked(std::move(listed_));
}

LinePiece LinePiece::CutSpaces() const {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return Sub(text.size());
  }
  return Sub(first, text.find_last_not_of(' ') - first + 1);
}

std::string_view NameAround(std::string_view piece, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && !IsDelimiter(piece[start - 1])) {
    --start;
  }
  std::size_t end = start;
  while (end < piece.size() && !IsDelimiter(piece[end])) {
    ++end;
  }
  return CutSpaces(piece.substr(start, end - start));
}

bool TakeFileName(WindowState& state, PageFiles& files, std::string_view piece, std::size_t at,
                  int lineNo, bool* webLike) {
  return TakeName(state, files, NameAround(piece, at), lineNo, webLike);
}

bool TakeName(WindowState& state, PageFiles& files, std::string_view name, int lineNo,
              bool* webLike) {
  if (name.empty()) {
    return false;
  }
  if (webLike != nullptr && LooksLikeWebName(name)) {
    *webLike = true;
  }
  if (!NamesLocalFile(name)) {
    return false;
  }

  std::string& path = files.PathInHand();
  CompleteWithPageDir(path, state.PageDir, name);
  if (!files.Admit(path, kInfoBytes, IsRelativeName(name))) {
    return false;
  }
  return files.List(state, path, lineNo);
}

void PrepareName(NameStep& step, std::string_view pageDir, std::string_view name) {
  step.webLike = LooksLikeWebName(name);
  step.local = !name.empty() && NamesLocalFile(name);
  if (!step.local) {
    return;
  }
  step.relative = IsRelativeName(name);
  CompleteWithPageDir(step.path, pageDir, name);
  AssignComparisonKey(step.key, step.path);
  step.hash = StringTable<bool>::Hash(step.key);
}

bool TakePreparedName(WindowState& state, PageFiles& files, NameStep& step, int lineNo) {
  if (!step.local ||
      !files.AdmitKey(step.key, step.hash, step.path.size(), kInfoBytes, step.relative)) {
    return false;
  }
  return files.List(state, std::move(step.path), lineNo);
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
  return TakeFileName(state, files, piece.text, p, lineNo, webLike);
}

ExtensionSearches::ExtensionSearches(const TextLines& extensionList) {
  for (const std::string_view line : extensionList) {
    std::string ext = ComparisonKey(line);
    if (ext.empty()) {
      continue;
    }
    if (ext.front() != '.') {
      ext.insert(0, 1, '.');
    }
    const std::size_t index = searches_.size();
    if (ext.size() == 1) {
      bareDots_.push_back(index);
    } else {
      byFirstByte_[static_cast<unsigned char>(ext[1])].push_back(index);
    }
    searches_.push_back(std::move(ext));
  }
  for (const std::string& search : searches_) {
    held_.insert(search);
  }
  for (unsigned b = 0; b < 256; ++b) {
    beginsExtension_[b] = !byFirstByte_[UpCaseChar(static_cast<unsigned char>(b))].empty();
  }
}

const std::vector<ExtensionSearches::Occurrence>& ExtensionSearches::Find(std::string_view line) {
  found_.clear();
  met_.clear();
  // Every search begins with a dot, and a dot is its own upper case. Most dots of a text end a
  // sentence: only one followed by a byte that begins an extension is looked at closer.
  ForEachByteOf<'.'>(line, [&](std::size_t at) {
    if (!bareDots_.empty() ||
        (at + 1 < line.size() && beginsExtension_[static_cast<unsigned char>(line[at + 1])])) {
      FindAtDot(line, at);
    }
    return true;
  });
  if (!found_.empty()) {
    KeepWhatEachSearchMeets();
  }
  return found_;
}

void ExtensionSearches::FindAtDot(std::string_view line, std::size_t dot) {
  for (const std::size_t i : bareDots_) {
    found_.push_back({i, dot, 0});
  }
  if (dot + 1 == line.size()) {
    return;
  }
  for (const std::size_t i : byFirstByte_[UpCaseChar(static_cast<unsigned char>(line[dot + 1]))]) {
    const std::string_view search = searches_[i];
    if (EqualsUpCased(line.substr(dot + 2, search.size() - 2), search.substr(2))) {
      found_.push_back({i, dot, 0});
    }
  }
}

// Orders the occurrences by search, then from left to right, and keeps of each search those that
// begin behind the end of the one kept before it.
void ExtensionSearches::KeepWhatEachSearchMeets() {
  std::sort(found_.begin(), found_.end(), [](const Occurrence& a, const Occurrence& b) {
    return a.search != b.search ? a.search < b.search : a.at < b.at;
  });
  std::size_t kept = 0;
  std::size_t pieceStart = 0;
  std::size_t search = searches_.size();
  for (std::size_t i = 0; i < found_.size(); ++i) {
    Occurrence occurrence = found_[i];
    if (occurrence.search != search) {
      search = occurrence.search;
      pieceStart = 0;
      met_.push_back(search);
    }
    if (occurrence.at < pieceStart) {
      continue;
    }
    occurrence.pieceStart = pieceStart;
    pieceStart = occurrence.at + searches_[occurrence.search].size();
    found_[kept++] = occurrence;
  }
  found_.resize(kept);
}

void ReadAsUtf8(TextLines& text, UnheldColumns& unheld) {
  TextLines converted;
  std::vector<std::size_t> columns;
  for (std::size_t j = 0; j < text.Count(); ++j) {
    columns.clear();
    converted.Add(ProgramTextFromUtf8Replacing(text[j], &columns));
    for (const std::size_t column : columns) {
      unheld.Add(j, column);
    }
  }
  converted.SetEndsWithBreak(text.EndsWithBreak());
  text = std::move(converted);
}

std::span<const UnheldColumns::Mark> UnheldColumns::OnLine(std::size_t line) const {
  const auto first = std::lower_bound(marks_.begin(), marks_.end(), Mark{line, 0});
  const auto last = std::lower_bound(first, marks_.end(), Mark{line + 1, 0});
  return {first, last};
}

namespace {

// Whether the resolved name names a file by ext: its file name holds ext, and when own is given
// its own extension is one of those searches.
bool NamesFileBy(const ResolvedName& name, std::string_view ext, const ExtensionSearches* own,
                 std::string& room) {
  const std::string_view fileName = FileNamePart(name.path);
  if (FindUpCased(fileName, ext) == std::string_view::npos) {
    return false;
  }
  if (own == nullptr) {
    return true;
  }
  room.assign(ExtensionPart(fileName));
  UpCaseText(room);
  return own->Holds(room);
}

// Calls take with each local file that a name of the line holding ext names. Each name is read
// once: the search goes on behind it, and the spans and marks are walked from left to right.
template <typename Take>
void ForEachWebFile(const WebNames& how, std::string_view ext, std::string_view line,
                    const LineNames& names, const UnheldColumns& unheld, std::size_t lineNo,
                    PageFiles::WebRoom& room, Take&& take) {
  std::string& written = room.written;
  ResolvedName& last = room.last;
  bool resolvedOne = false;
  bool lastNamesFile = false;
  const std::span<const UnheldColumns::Mark> marks = unheld.OnLine(lineNo);
  std::size_t nextMark = 0;
  std::size_t nextSpan = 0;
  std::optional<std::string_view> lastTaken;  // the name taken last, when it held no mark
  for (std::size_t at = FindUpCased(line, ext); at != std::string_view::npos;) {
    const auto span = names.Around(at, ext.size(), nextSpan);
    if (!span) {
      at = FindUpCased(line, ext, at + 1);
      continue;
    }
    const std::string_view name = line.substr(span->begin, span->end - span->begin);
    // A '?' that stands for a character of the page is part of the name, not its query.
    while (nextMark < marks.size() && marks[nextMark].second < span->begin) {
      ++nextMark;
    }
    const bool marked = nextMark < marks.size() && marks[nextMark].second < span->end;
    if (how.taken != nullptr && !marked) {
      const bool again = lastTaken == name || !how.taken->Take(name);
      lastTaken = name;
      if (again) {
        at = FindUpCased(line, ext, span->end);
        continue;
      }
    }
    written.assign(name);
    for (; nextMark < marks.size() && marks[nextMark].second < span->end; ++nextMark) {
      written[marks[nextMark].second - span->begin] = kUnheldMark;
    }
    // A page names a file twice on one line as often as not (a link and its picture): the name
    // taken last is the same file again, and taking it once is enough.
    if (!resolvedOne || written != room.lastWritten) {
      resolvedOne = true;
      room.lastWritten.assign(written);
      last = ResolveReference(written, how.baseDir);
      if (last.kind == Reference::kRelative) {
        last.kind = how.relativeAs;
      }
      lastNamesFile = last.kind != Reference::kNotLocal &&
                      NamesFileBy(last, ext, how.ownExtensions, room.extension);
      if (lastNamesFile) {
        take(std::as_const(last));
      }
    }
    at = FindUpCased(line, ext, span->end);
  }
}

}  // namespace

std::size_t WebNamesThrough(const ExtensionSearches& searches,
                            const std::vector<ExtensionSearches::Occurrence>& found) {
  // An occurrence that the search leaves out begins inside one it keeps of the same extension.
  std::size_t through = 0;
  for (const auto& occurrence : found) {
    through = std::max(through, occurrence.at + searches[occurrence.search].size());
  }
  return through;
}

void ExtractWebFileRefs(WindowState& state, PageFiles& files, std::string_view ext,
                        std::string_view line, const LineNames& names, const UnheldColumns& unheld,
                        int lineNo, const WebNames& how) {
  ForEachWebFile(how, ext, line, names, unheld, static_cast<std::size_t>(lineNo),
                 files.WebRoomInHand(), [&](const ResolvedName& resolved) {
                   if (files.Full() || !files.Admit(resolved.path, kInfoBytes,
                                                    resolved.kind == Reference::kRelative)) {
                     return;
                   }
                   // A wildcard would let the file system answer for another file.
                   const bool exact =
                       !resolved.unheld && resolved.path.find_first_of("*?") == std::string::npos;
                   if (resolved.unheld) {
                     files.CountUnheldName();
                   }
                   files.List(state, resolved.path, how.infoLine, exact);
                   if (how.via != nullptr) {
                     state.fileInfo.back() += how.infoSuffix;
                     state.namedVia.emplace(ComparisonKey(resolved.path), *how.via);
                   }
                 });
}

void CollectWebFileKeys(const std::string& pageDir, std::string_view ext, LinePiece line,
                        const LineNames& names, const UnheldColumns& unheld, int lineNo,
                        PageFiles::WebRoom& room, std::unordered_set<std::string>& keys) {
  std::string& key = room.key;
  WebNames how;
  how.baseDir = pageDir;
  ForEachWebFile(how, ext, line.text, names, unheld, static_cast<std::size_t>(lineNo), room,
                 [&](const ResolvedName& resolved) {
                   AssignComparisonKey(key, resolved.path);
                   keys.insert(key);
                 });
}

}  // namespace tarvolin
