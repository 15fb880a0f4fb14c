// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs_status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <string_view>

namespace tarvolin {
namespace {

bool IsPlainAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
}

// The words are read by scripts, so each stays as it is. The texts that depend on the system's
// codes are in the tests of each host.
TEST(FsStatus, WordAndTextOfEveryReason) {
  struct Case {
    FsStatus status;
    std::string_view word;
    std::string text;
  };
  const Case cases[] = {
      {{FsError::kNone, 0}, "ok", "no error"},
      {{FsError::kNotFound, ENOENT}, "missing", "no such file or folder"},
      {{FsError::kNotAFile, 0}, "not-a-file", "not a regular file"},
      {{FsError::kReadOnly, 0}, "read-only", "read-only file"},
      {{FsError::kNoPermission, EACCES}, "no-permission", "permission denied"},
      {{FsError::kNoSpace, ENOSPC}, "no-space", "no space left on device"},
      {{FsError::kSameFile, 0}, "same-file", "the same file"},
      {{FsError::kExists, EEXIST}, "exists", "the file exists already"},
      {{FsError::kTooLarge, 0}, "too-large", "file too large"},
      {{FsError::kNoTrash, 0}, "no-trash", "no trash can take the file"},
      {{FsError::kOther, 0}, "failed", "failed"},
  };
  std::set<std::string_view> words;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FsStatusWord(c.status), c.word);
    EXPECT_EQ(FsStatusText(c.status), c.text);
    words.insert(FsStatusWord(c.status));
  }
  EXPECT_EQ(words.size(), static_cast<std::size_t>(FsError::kOther) + 1) << "one word per reason";
}

// A value that names no reason is a plain failure, as kOther without a code is.
TEST(FsStatus, AValueOutsideTheReasonsIsAFailure) {
  const FsStatus odd{static_cast<FsError>(static_cast<int>(FsError::kOther) + 1), 0};
  EXPECT_EQ(FsStatusWord(odd), "failed");
  EXPECT_EQ(FsStatusText(odd), "failed");
}

TEST(FsStatus, AnErrorTheSystemCannotNameStillGetsAPlainText) {
  const std::string text = FsStatusText({FsError::kOther, 99999});
  EXPECT_NE(text.find("99999"), std::string::npos) << text;
  EXPECT_TRUE(IsPlainAscii(text)) << text;
}

}  // namespace
}  // namespace tarvolin
