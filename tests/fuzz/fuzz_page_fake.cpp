// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page analysis over the in-memory file system: any page loads, its text, file list and
// links keep their invariants, the file list tells existing files from missing ones as the file
// system does, and the analysis changes no file.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "tests/fuzz/page_checks.h"

namespace tarvolin::fuzz {
namespace {

using testing::FakeFileSystem;

const std::string kPage = "C:\\Site\\index.htm";

// A site whose names a page can reach in many spellings: beside the page, below it, above it,
// a folder named like a file, a read-only file and one that cannot be opened.
FakeFileSystem SiteWith(std::string_view page) {
  FakeFileSystem fs;
  fs.AddFile(kPage, std::string(page));
  fs.AddFile("C:\\Site\\a.gif", "GIF89");
  fs.AddFile("C:\\Site\\Pics\\B.gif", "GIF89abc");
  fs.AddFile("C:\\Site\\next.html", "<a href=\"index.htm\">");
  fs.AddFile("C:\\Site\\ro.jpg", "JFIF", true);
  fs.AddFile("C:\\Site\\locked.png", "PNG");
  fs.AddFile("C:\\Other\\c.css", "body{}");
  fs.AddDirectory("C:\\Site\\dir.gif");
  fs.unreadable.insert("C:\\Site\\locked.png");
  return fs;
}

// Every entry is marked missing exactly when the file system has no file of that name.
void CheckExistence(const WindowState& state, FakeFileSystem& fs) {
  for (std::size_t i = 0; i < state.fileList.size(); ++i) {
    const bool markedMissing = state.fileInfo[i].starts_with("? ");
    FUZZ_CHECK(markedMissing == !fs.FileExists(state.fileList[i]));
  }
}

void CheckNothingChanged(const FakeFileSystem& before, const FakeFileSystem& after) {
  FUZZ_CHECK(before.AllFiles() == after.AllFiles());
  for (const auto& name : before.AllFiles()) {
    FUZZ_CHECK(before.Contents(name) == after.Contents(name));
  }
  for (const auto& call : after.calls) {
    FUZZ_CHECK(call.starts_with("read "));
  }
}

}  // namespace
}  // namespace tarvolin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvolin;
  using namespace tarvolin::fuzz;
  const std::string_view page = AsText(data, size);
  testing::FakeFileSystem fs = SiteWith(page);
  const testing::FakeFileSystem untouched = SiteWith(page);
  testing::ScriptedDesktop desktop;
  WindowState state;
  state.extensions = TextLines(DefaultExtensions());
  FUZZ_CHECK(LoadPage(state, kPage, fs, desktop, desktop));
  FUZZ_CHECK(state.pagePath == kPage && state.PageDir == "C:\\Site\\");
  CheckLoadedPage(state, page);
  CheckNothingChanged(untouched, fs);
  CheckExistence(state, fs);
  return 0;
}
