// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and the launching of files of the Windows console program.
#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/start_file.h"
#include "platform/windows/support.h"
#include "platform/windows/text.h"

namespace tarvolin {
namespace {

std::string CurrentDirectory() {
  wchar_t dir[MAX_PATH + 1];
  const DWORD length = ::GetCurrentDirectoryW(MAX_PATH + 1, dir);
  return win::ProgramFromWide(std::wstring(dir, length)).value_or("?");
}

TEST(ProgramPathOfArgument, IsAbsoluteNormalisedAndInWindows1251) {
  std::string here = CurrentDirectory();
  if (!here.empty() && here.back() != '\\') {
    here += '\\';
  }
  struct Case {
    std::string argument;
    std::string path;
  };
  const Case cases[] = {
      {"C:\\site\\index.htm", "C:\\site\\index.htm"},
      {"C:/site/pics/../index.htm", "C:\\site\\index.htm"},
      {"C:\\site\\.\\", "C:\\site\\"},
      {"page.htm", here + "page.htm"},
      {"C:\\сайт\\ёлка.htm", "C:\\"_w + "сайт"_w + "\\"_w + "ёлка.htm"_w},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(ProgramPathOfArgument(c.argument), c.path);
  }
  EXPECT_EQ(ProgramPathOfArgument("C:\\страница-日本.htm"), "C:\\"_w + "страница-"_w +
                                                                "\x98"
                                                                "0026085\x98"
                                                                "0026412.htm");
  EXPECT_EQ(ProgramPathOfArgument("C:\\bad\xFF.htm"), std::nullopt);  // not UTF-8
  EXPECT_EQ(ProgramPathOfArgument(""), std::nullopt);
}

// The file is handed to the system whole, spaces and shell characters included: a file that
// exists but has no program for its kind is found (31), not taken apart into missing names (2).
TEST(StartFile, OpensOnlyExistingFilesAndPassesTheNameWhole) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  ASSERT_GT(length, 0u);
  const std::wstring file = std::wstring(temp, length) + L"a b & c; ёж.tarvolin-unknown";
  const HANDLE created = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  ::CloseHandle(created);
  const std::string path = *win::ProgramFromWide(file);
  const std::string dir = *win::ProgramFromWide(std::wstring(temp, length));

  EXPECT_EQ(StartFile(path), kStartNoAssociation);
  EXPECT_EQ(StartFile(path + ".missing"), kStartFileNotFound);
  EXPECT_EQ(StartFile(dir), kStartFileNotFound);
  EXPECT_EQ(StartFile(""), kStartFileNotFound);
  EXPECT_EQ(StartFile("cmd"), kStartFileNotFound);  // a bare name is no program to look up
  ::DeleteFileW(file.c_str());
}

}  // namespace
}  // namespace tarvolin
