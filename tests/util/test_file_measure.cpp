// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/file_measure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"

namespace tarvolin::testing {
namespace {

using ::testing::ElementsAre;

// Checks the sizes measured for names and wildcard masks against an in-memory file system. A
// directory or a missing file adds 0, while an unreadable file adds -1 to the sum.
TEST(FilesLength, SumsTheMatchingFiles) {
  FakeFileSystem fs;
  fs.AddFile("C:\\Site\\big.gif", std::string(1500, 'x'), /*readOnly=*/true);
  fs.AddFile("C:\\Site\\empty.gif", "");
  fs.AddFile("C:\\Site\\a.jpg", "12345");
  fs.AddFile("C:\\Site\\locked.jpg", "123");
  fs.unreadable.insert("C:\\Site\\locked.jpg");
  fs.AddDirectory("C:\\Site\\dir.jpg");

  // The differences are spelled out as sums: for *.jpg, a.jpg gives 5 and locked.jpg -1, so 4, and
  // dir.jpg adds nothing.
  const std::pair<const char*, std::int64_t> cases[] = {
      {"C:\\Site\\missing.gif", 0},
      {"C:\\Site\\big.gif", 1500},  // read-only files have their real
                                    // size
      {"C:\\Site\\BIG.GIF", 1500},
      {"C:\\Site\\empty.gif", 0},
      {"C:\\Site\\locked.jpg", -1},
      {"C:\\Site\\*.jpg", 5 - 1},
      {"C:\\Site\\*.*", 1500 + 5 - 1},
      {"C:\\Site\\dir.jpg", 0},
  };
  for (const auto& [mask, size] : cases) {
    EXPECT_EQ(FilesLength(fs, mask), size) << mask;
  }
  // For one file a missing name gives -1, where the mask version above gives 0.
  EXPECT_EQ(FileLength(fs, "C:\\Site\\big.gif"), 1500);
  EXPECT_EQ(FileLength(fs, "C:\\Site\\missing.gif"), -1);
}

}  // namespace
}  // namespace tarvolin::testing
