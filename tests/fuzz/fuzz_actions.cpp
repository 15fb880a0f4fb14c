// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copy and move of a page and its files over the in-memory file system, for any page, scope,
// letter-case choice and destination: the contents of every file are still in some file
// afterwards, nothing is written outside the destination, a copy deletes nothing, and a move
// deletes only sources whose copies are in place, after the destination was synced. With the
// references rewritten (the last byte of the input turns it on, web paths and a full disk), the
// copied page and style sheets differ from their sources in their names alone, and a source stays
// as it was unless a move took it.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "actions/action_runner.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "analysis/reference_spans.h"
#include "analysis/style_sheets.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "tests/fuzz/fuzz_support.h"
#include "util/path_parts.h"
#include "util/text.h"

namespace tarvolin::fuzz {
namespace {

using testing::FakeFileSystem;

const std::string kPage = "C:\\Site\\index.htm";

// Destinations a person could choose: a fresh folder, one with files of the same names, a folder
// below the page's, the page's own in other spellings, one that the page names files in.
const char* const kDestinations[] = {"C:\\Out\\",  "C:\\Full\\", "C:\\Site\\Pics\\",
                                     "C:\\SITE\\", "C:\\Site\\", "C:\\"};

// Files whose contents are all different, so that a vanished one is seen: same names in two
// folders, names that differ only in case, a read-only file, a file already in a destination.
FakeFileSystem SiteWith(std::string_view page) {
  FakeFileSystem fs;
  fs.AddFile(kPage, std::string(page));
  fs.AddFile("C:\\Site\\a.gif", "site a");
  fs.AddFile("C:\\Site\\Pics\\a.gif", "pics a");
  fs.AddFile("C:\\Site\\Pics\\B.GIF", "pics B");
  fs.AddFile("C:\\Site\\ro.jpg", "read-only", true);
  fs.AddFile("C:\\Site\\next.html", "next page");
  fs.AddFile("C:\\Full\\a.gif", "full a");
  fs.AddFile("C:\\Full\\ro.jpg", "full read-only", true);
  fs.AddFile("C:\\Full\\index.htm", "full index");
  fs.AddFile("C:\\Other\\c.css", "other c");
  fs.AddDirectory("C:\\Out");
  return fs;
}

std::map<std::string, std::string> ContentsByName(const FakeFileSystem& fs) {
  std::map<std::string, std::string> contents;
  for (const auto& name : fs.AllFiles()) {
    contents[UpCased(name)] = fs.Contents(name);
  }
  return contents;
}

// Whether copy is original with other bytes in the places of its names alone: every stretch
// between two names is there, in its order, the first and the last at the ends.
bool DiffersInNamesAlone(const std::string& original, const std::string& copy,
                         const ReferenceSpans& spans) {
  std::vector<std::string_view> stretches;
  std::size_t at = 0;
  std::vector<ReferenceSpan> all = spans.spans;
  if (spans.base) {
    all.push_back(*spans.base);
  }
  std::sort(all.begin(), all.end(),
            [](const ReferenceSpan& a, const ReferenceSpan& b) { return a.begin < b.begin; });
  // Names that overlap make one place.
  for (const ReferenceSpan& span : all) {
    if (span.begin < at) {
      at = std::max(at, span.end);
      continue;
    }
    stretches.push_back(std::string_view(original).substr(at, span.begin - at));
    at = span.end;
  }
  stretches.push_back(std::string_view(original).substr(at));
  if (!std::string_view(copy).starts_with(stretches.front()) ||
      !std::string_view(copy).ends_with(stretches.back())) {
    return false;
  }
  std::size_t from = 0;
  for (const std::string_view stretch : stretches) {
    const std::size_t found = copy.find(stretch, from);
    if (found == std::string::npos) {
      return false;
    }
    from = found + stretch.size();
  }
  return true;
}

// What the rewriting may make of a source: a page or a style sheet written with other names.
struct Rewriting {
  bool on = false;
  bool webPaths = false;
  const TextLines* extensions = nullptr;

  bool Rewrote(const std::string& name, const std::string& original,
               const std::string& copy) const {
    if (!on) {
      return false;
    }
    const std::string dir(DirectoryPart(name));
    if (name == UpCased(kPage)) {
      return DiffersInNamesAlone(original, copy,
                                 FindPageReferences(original, dir + "\\", *extensions, webPaths));
    }
    return IsStyleSheetName(name) &&
           DiffersInNamesAlone(original, copy,
                               FindSheetReferences(original, dir + "\\", *extensions));
  }
};

// The contents of every source (an entry of the run) and of every file outside the destination
// are still in some file, or, rewritten, in a copy that differs in its names alone. A file of the
// destination that no entry names may be replaced.
void CheckNothingVanished(const std::map<std::string, std::string>& before,
                          const std::map<std::string, std::string>& after,
                          const std::set<std::string>& entries, const std::string& destination,
                          const Rewriting& rewriting) {
  std::multiset<std::string> present;
  for (const auto& [name, contents] : after) {
    present.insert(contents);
  }
  for (const auto& [name, contents] : before) {
    const bool replaceable =
        DirectoryPart(name) == UpCased(destination) && entries.count(name) == 0;
    if (replaceable || present.count(contents) != 0) {
      continue;
    }
    bool rewritten = false;
    for (const auto& [copyName, copy] : after) {
      rewritten = rewritten || (DirectoryPart(copyName) == UpCased(destination) &&
                                rewriting.Rewrote(name, contents, copy));
    }
    FUZZ_CHECK(rewritten);
  }
}

// The entries of the scope, as names of the file system (upper case), before any mark.
std::set<std::string> EntryNames(const WindowState& state, Scope scope) {
  std::set<std::string> names;
  if (IncludesPage(scope)) {
    names.insert(UpCased(state.pagePath));
  }
  for (std::size_t i = 0; IncludesFiles(scope) && i < state.fileList.size(); ++i) {
    names.insert(UpCased(state.fileList[i]));
  }
  return names;
}

// Every file that is new or changed lies in the destination; a file outside it either stayed as
// it was or, in a move, went.
void CheckOnlyDestinationWritten(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after,
                                 const std::string& destination, Action action) {
  for (const auto& [name, contents] : after) {
    const auto old = before.find(name);
    if (old == before.end() || old->second != contents) {
      FUZZ_CHECK(DirectoryPart(name) == UpCased(destination));
    }
  }
  for (const auto& [name, contents] : before) {
    FUZZ_CHECK(action == Action::kMove || after.count(name) != 0);
  }
}

// A move deletes its sources after its copies and one sync of the destination, and only what it
// marks; before the sync it deletes none but a copy it could not write anew.
void CheckMoveOrder(const FakeFileSystem& fs, const WindowState& state,
                    const std::set<std::string>& sources) {
  bool synced = false;
  std::set<std::string> deleted;
  for (const auto& call : fs.calls) {
    FUZZ_CHECK(!(synced && call.starts_with("copy ")));
    synced = synced || call.starts_with("sync ");
    if (call.starts_with("delete ")) {
      FUZZ_CHECK(synced || (state.rewriteCopies && sources.count(UpCased(call.substr(7))) == 0));
      deleted.insert(call.substr(7));
    }
  }
  std::vector<std::string> entries = state.fileList;
  entries.push_back(state.pagePath);
  for (const auto& entry : entries) {
    const bool marked = entry.starts_with("*");
    FUZZ_CHECK(!marked || deleted.count(entry.substr(1)) != 0);
    FUZZ_CHECK(!marked || !fs.Has(entry.substr(1)));
  }
}

struct Choices {
  Action action;
  Scope scope;
  bool lowerCaseNames;
  std::string destination;
  bool syncFails;
};

Choices ChoicesOf(std::uint8_t bits) {
  const std::size_t destinations = sizeof kDestinations / sizeof kDestinations[0];
  return {bits & 1 ? Action::kMove : Action::kCopy, static_cast<Scope>((bits >> 1) % 3),
          (bits & 8) == 0, kDestinations[(bits >> 4) % destinations], (bits & 0x80) != 0};
}

}  // namespace
}  // namespace tarvolin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvolin;
  using namespace tarvolin::fuzz;
  if (size == 0) {
    return 0;
  }
  const Choices choices = ChoicesOf(data[0]);
  const std::string_view page = AsText(data + 1, size - 1);
  testing::FakeFileSystem fs = SiteWith(page);
  testing::ScriptedDesktop desktop;
  WindowState state;
  state.extensions = TextLines(DefaultExtensions());
  const std::uint8_t last = size > 1 ? data[size - 1] : 0;
  state.webPaths = (last & 2) != 0;
  FUZZ_CHECK(LoadPage(state, kPage, fs, desktop, desktop));
  state.rewriteCopies = (last & 1) != 0;
  if ((last & 4) != 0) {
    // The copies of the site's files fit; a page written anew longer than it was does not.
    fs.failAfterBytes = static_cast<std::int64_t>(std::max<std::size_t>(page.size(), 16));
  }
  state.action = choices.action;
  state.lowerCaseNames = choices.lowerCaseNames;
  if (choices.syncFails) {
    fs.unsyncable.insert(choices.destination);
  }
  desktop.confirmAnswers = {true, true};
  desktop.saveAnswers = {choices.destination + "index.htm"};
  const auto before = ContentsByName(fs);
  const auto entries = EntryNames(state, choices.scope);
  fs.calls.clear();
  // Files outside the page's folder, files other pages use and linked pages go along unasked: the
  // file work on every entry is what is checked here.
  RunAction(state, choices.scope, fs, desktop,
            {Settle::kInclude, Settle::kInclude, Settle::kInclude});
  const auto after = ContentsByName(fs);
  CheckNothingVanished(before, after, entries, choices.destination,
                       {state.rewriteCopies, state.webPaths, &state.extensions});
  CheckOnlyDestinationWritten(before, after, choices.destination, choices.action);
  if (choices.action == Action::kMove) {
    CheckMoveOrder(fs, state, entries);
  }
  FUZZ_CHECK(!choices.syncFails || before.size() <= after.size());
  return 0;
}
