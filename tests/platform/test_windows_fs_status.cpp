// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons of the Win32 error codes the Windows file system reports, and their texts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/fs_status.h"
#include "platform/windows/support.h"

namespace tarvolin {
namespace {

TEST(FsStatus, EachWin32CodeMapsToItsReason) {
  struct Case {
    DWORD systemError;
    FsError error;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, FsError::kNotFound},
      {ERROR_PATH_NOT_FOUND, FsError::kNotFound},
      {ERROR_INVALID_NAME, FsError::kNotFound},
      {ERROR_INVALID_DRIVE, FsError::kNotFound},
      {ERROR_BAD_NETPATH, FsError::kNotFound},
      {ERROR_WRITE_PROTECT, FsError::kReadOnly},
      {ERROR_ACCESS_DENIED, FsError::kNoPermission},
      {ERROR_DISK_FULL, FsError::kNoSpace},
      {ERROR_HANDLE_DISK_FULL, FsError::kNoSpace},
      {win::kErrorDiskQuotaExceeded, FsError::kNoSpace},
      {ERROR_FILE_TOO_LARGE, FsError::kNoSpace},
      {ERROR_FILE_EXISTS, FsError::kExists},
      {ERROR_ALREADY_EXISTS, FsError::kExists},
      {ERROR_SHARING_VIOLATION, FsError::kOther},  // in use by another program
      {ERROR_LOCK_VIOLATION, FsError::kOther},
      {0, FsError::kOther},  // a failure without a code is still a failure
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.systemError);
    const FsStatus status = win::SystemFailure(c.systemError);
    EXPECT_EQ(FsStatusWord(status), FsStatusWord({c.error, 0}));
    EXPECT_EQ(status.systemError, static_cast<int>(c.systemError));
  }
}

TEST(FsStatus, TextsTheWin32CodeMakesMoreSpecific) {
  struct Case {
    FsStatus status;
    std::string text;
  };
  const Case cases[] = {
      {{FsError::kReadOnly, ERROR_WRITE_PROTECT}, "write-protected medium"},
      {{FsError::kReadOnly, 0}, "read-only file"},
      {{FsError::kNoSpace, win::kErrorDiskQuotaExceeded}, "disk quota exceeded"},
      {{FsError::kNoSpace, ERROR_FILE_TOO_LARGE}, "file size limit exceeded"},
      {{FsError::kNoSpace, ERROR_DISK_FULL}, "no space left on device"},
      {{FsError::kNoPermission, ERROR_ACCESS_DENIED}, "permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FsStatusText(c.status), c.text);
  }
}

// Another code is told in the system's own words, trimmed to one phrase in lower case.
TEST(FsStatus, TheSystemsWordsForAnotherCodeAreOnePlainPhrase) {
  const std::string text = FsStatusText({FsError::kOther, ERROR_SHARING_VIOLATION});
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text, "failed");
  EXPECT_FALSE(text[0] >= 'A' && text[0] <= 'Z') << text;
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  EXPECT_NE(text.back(), '.') << text;
  EXPECT_NE(text.back(), ' ') << text;
}

}  // namespace
}  // namespace tarvolin
