// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// LoadPage with web paths over the in-memory file system, where the input is a page and two
// style sheets (parted by byte 1) that the page and the sheets may name in any way, <base href>
// included: the load ends, each sheet is read at most once, every file is listed once with an
// info entry, the page's own entries come first, every entry a sheet added names a listed sheet
// that exists and a line of it, and nothing on the disk changes.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "analysis/style_sheets.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "tests/fuzz/fuzz_support.h"
#include "util/text.h"

namespace tarvolin::fuzz {
namespace {

using testing::FakeFileSystem;

const std::string kPage = "C:\\Site\\doc\\index.htm";
const std::string kSheetA = "C:\\Site\\doc\\a.css";
const std::string kSheetB = "C:\\Site\\css\\b.css";

FakeFileSystem SiteWith(std::string_view page, std::string_view a, std::string_view b) {
  FakeFileSystem fs;
  fs.AddFile(kPage, std::string(page));
  fs.AddFile(kSheetA, std::string(a));
  fs.AddFile(kSheetB, std::string(b));
  fs.AddFile("C:\\Site\\img\\x.png", "PNG");
  fs.AddFile("C:\\Site\\doc\\f.woff2", "wOF2");
  fs.AddFile("C:\\Site\\index.htm", "<link href=doc/a.css>");
  fs.AddDirectory("C:\\Site\\dir.css");
  return fs;
}

void CheckLoaded(const WindowState& state, const FakeFileSystem& fs) {
  FUZZ_CHECK(state.fileList.size() == state.fileInfo.size());
  std::unordered_map<std::string, std::size_t> indexOf;
  for (std::size_t i = 0; i < state.fileList.size(); ++i) {
    FUZZ_CHECK(indexOf.emplace(ComparisonKey(state.fileList[i]), i).second);
  }
  bool bySheets = false;
  for (std::size_t i = 0; i < state.fileList.size(); ++i) {
    const auto via = state.namedVia.find(ComparisonKey(state.fileList[i]));
    if (via == state.namedVia.end()) {
      FUZZ_CHECK(!bySheets);  // the page's own entries stand before those of its sheets
      continue;
    }
    bySheets = true;
    const auto sheet = indexOf.find(ComparisonKey(via->second.sheet));
    FUZZ_CHECK(sheet != indexOf.end() && sheet->second < i);
    FUZZ_CHECK(IsStyleSheetName(via->second.sheet) && fs.Has(via->second.sheet));
    FUZZ_CHECK(via->second.line >= 0);
    FUZZ_CHECK(state.fileInfo[i].find("   -> [") != std::string::npos);
  }
  std::unordered_set<std::string> read;
  for (const auto& call : fs.calls) {
    FUZZ_CHECK(call.starts_with("read "));
    FUZZ_CHECK(read.insert(UpCased(call)).second);  // each file read once
  }
}

}  // namespace
}  // namespace tarvolin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvolin;
  using namespace tarvolin::fuzz;
  const auto parts = SplitParts(AsText(data, size), '\x01', 3);
  const std::string_view page = parts[0];
  const std::string_view a = parts.size() > 1 ? parts[1] : "@import '../css/b.css';";
  const std::string_view b = parts.size() > 2 ? parts[2] : "@import url(../doc/a.css);";
  testing::FakeFileSystem fs = SiteWith(page, a, b);
  const testing::FakeFileSystem untouched = SiteWith(page, a, b);
  testing::ScriptedDesktop desktop;
  WindowState state;
  state.webPaths = true;
  state.extensions = TextLines(DefaultExtensions());
  AddMissingWebExtensions(state.extensions);
  FUZZ_CHECK(LoadPage(state, kPage, fs, desktop, desktop));
  CheckLoaded(state, fs);
  FUZZ_CHECK(untouched.AllFiles() == fs.AllFiles());
  for (const auto& name : untouched.AllFiles()) {
    FUZZ_CHECK(untouched.Contents(name) == fs.Contents(name));
  }
  return 0;
}
