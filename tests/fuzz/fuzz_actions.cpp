// Copy and move of a page and its files over the in-memory file system, for any page, scope,
// letter-case choice and destination: the contents of every file are still in some file
// afterwards, nothing is written outside the destination, a copy deletes nothing, and a move
// deletes only sources whose copies are in place, after the destination was synced.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "actions/action_runner.h"
#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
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

// The contents of every source (an entry of the run) and of every file outside the destination
// are still in some file. A file of the destination that no entry names may be replaced.
void CheckNothingVanished(const std::map<std::string, std::string>& before,
                          const std::map<std::string, std::string>& after,
                          const std::set<std::string>& entries, const std::string& destination) {
  std::multiset<std::string> present;
  for (const auto& [name, contents] : after) {
    present.insert(contents);
  }
  for (const auto& [name, contents] : before) {
    const bool replaceable =
        DirectoryPart(name) == UpCased(destination) && entries.count(name) == 0;
    FUZZ_CHECK(replaceable || present.count(contents) != 0);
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

// A move deletes after its copies and one sync of the destination, and only what it marks.
void CheckMoveOrder(const FakeFileSystem& fs, const WindowState& state) {
  bool synced = false;
  std::set<std::string> deleted;
  for (const auto& call : fs.calls) {
    FUZZ_CHECK(!(synced && call.starts_with("copy ")));
    synced = synced || call.starts_with("sync ");
    if (call.starts_with("delete ")) {
      FUZZ_CHECK(synced);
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
  testing::FakeFileSystem fs = SiteWith(AsText(data + 1, size - 1));
  testing::ScriptedDesktop desktop;
  WindowState state;
  state.extensions = TextLines(DefaultExtensions());
  FUZZ_CHECK(LoadPage(state, kPage, fs, desktop, desktop));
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
  CheckNothingVanished(before, after, entries, choices.destination);
  CheckOnlyDestinationWritten(before, after, choices.destination, choices.action);
  if (choices.action == Action::kMove) {
    CheckMoveOrder(fs, state);
  }
  FUZZ_CHECK(!choices.syncFails || before.size() <= after.size());
  return 0;
}
