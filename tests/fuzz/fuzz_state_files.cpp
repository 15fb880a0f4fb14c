// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The state files: whatever the settings file and the six list files hold, the window state
// restored from them is saved, and restoring what was saved gives the same state again; a second
// save writes the same bytes.
// The input: the settings file and the six files, separated by the byte 0x1E; a file the input
// does not reach is not there.
#include <cstdint>
#include <map>
#include <string>

#include "persist/state_files.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "tests/fuzz/fuzz_support.h"

namespace tarvolin::fuzz {
namespace {

using testing::FakeFileSystem;

const std::string kMainDir = "C:\\Tarvolin\\";
const char* const kFiles[] = {"Tarvolin.ini", "~LFiles1.~~~", "~LFiles2.~~~", "~HTML.~~~",
                              "~EXT.~~~",     "~REF.~~~",     "~REF1.~~~"};

bool SameState(const WindowState& a, const WindowState& b) {
  return a.pagePath == b.pagePath && a.pageText == b.pageText && a.links == b.links &&
         a.pageLinks == b.pageLinks && a.extensions == b.extensions && a.fileList == b.fileList &&
         a.fileInfo == b.fileInfo && a.charset == b.charset &&
         a.lowerCaseNames == b.lowerCaseNames && a.actOnDrop == b.actOnDrop &&
         a.RecodeEnabled == b.RecodeEnabled;
}

std::map<std::string, std::string> Saved(const FakeFileSystem& fs) {
  std::map<std::string, std::string> files;
  for (const char* name : kFiles) {
    files[name] = fs.Contents(kMainDir + name);
  }
  return files;
}

}  // namespace
}  // namespace tarvolin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvolin;
  using namespace tarvolin::fuzz;
  const auto parts = SplitParts(AsText(data, size), '\x1E', std::size(kFiles));
  testing::FakeFileSystem fs;
  fs.AddDirectory(kMainDir);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    fs.AddFile(kMainDir + kFiles[i], std::string(parts[i]));
  }
  testing::ScriptedDesktop desktop;
  WindowState restored;
  FUZZ_CHECK(RestoreWindowState(restored, fs, desktop, kMainDir));
  FUZZ_CHECK(SaveWindowState(restored, fs, desktop, kMainDir));
  const auto saved = Saved(fs);
  WindowState again;
  FUZZ_CHECK(RestoreWindowState(again, fs, desktop, kMainDir));
  FUZZ_CHECK(SameState(restored, again));
  FUZZ_CHECK(SaveWindowState(again, fs, desktop, kMainDir));
  FUZZ_CHECK(Saved(fs) == saved);
  FUZZ_CHECK(desktop.log.empty());
  return 0;
}
