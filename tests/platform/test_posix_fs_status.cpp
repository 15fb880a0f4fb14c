// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons of the errno values the POSIX file system reports, and their texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/fs_status.h"
#include "platform/posix/support.h"

namespace tarvolin {
namespace {

// Checks both directions between errno values and the program's file-system reasons. The first
// test takes statuses built by hand and compares their texts. The second feeds errno values to
// posix::SystemFailure and looks at the reason that comes back. Both run through a table and trace
// the current row, so a failure names its case.
TEST(FsStatus, TextsTheErrnoValueMakesMoreSpecific) {
  struct Case {
    FsStatus status;
    std::string text;
  };
  // Rows that share an FsError differ only in errno: kReadOnly reads "read-only file system" with
  // EROFS but "read-only file" with EACCES.
  const Case cases[] = {
      {{FsError::kReadOnly, EROFS}, "read-only file system"},
      {{FsError::kReadOnly, EACCES}, "read-only file"},
      {{FsError::kNoSpace, EDQUOT}, "disk quota exceeded"},
      {{FsError::kNoSpace, EFBIG}, "file size limit exceeded"},
      {{FsError::kNoSpace, ENOSPC}, "no space left on device"},
      {{FsError::kOther, EIO}, "input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FsStatusText(c.status), c.text);
  }
}

TEST(FsStatus, EachErrnoValueMapsToItsReason) {
  struct Case {
    int systemError;
    FsError error;
  };
  const Case cases[] = {
      {ENOENT, FsError::kNotFound},
      {ENOTDIR, FsError::kNotFound},
      {EISDIR, FsError::kNotAFile},
      {EROFS, FsError::kReadOnly},
      {EACCES, FsError::kNoPermission},
      {EPERM, FsError::kNoPermission},
      {ENOSPC, FsError::kNoSpace},
      {EDQUOT, FsError::kNoSpace},
      {EFBIG, FsError::kNoSpace},
      {EEXIST, FsError::kExists},
      {EIO, FsError::kOther},
      {ELOOP, FsError::kOther},
      {0, FsError::kOther},  // a failure without errno is still a failure
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.systemError);
    const FsStatus status = posix::SystemFailure(c.systemError);
    // The expected status carries errno 0, so only the reason's word is compared here; the number
    // itself is checked next.
    EXPECT_EQ(FsStatusWord(status), FsStatusWord({c.error, 0}));
    EXPECT_EQ(status.systemError, c.systemError);
  }
}

}  // namespace
}  // namespace tarvolin
