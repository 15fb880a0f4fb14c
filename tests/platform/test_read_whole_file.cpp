// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/read_whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fs_status.h"

namespace tarvolin {
namespace {

// A file of the given bytes, read at most chunk bytes at a time; the read after failAfter bytes
// fails. It counts the bytes it was asked for.
struct FakeFile {
  std::string bytes;
  std::size_t chunk = 1000;
  std::size_t failAfter = SIZE_MAX;
  std::size_t at = 0;
  std::uint64_t asked = 0;
  int reads = 0;

  ReadSomeBytes Reader() {
    return [this](char* buffer, std::size_t room, std::size_t& got) -> FsStatus {
      ++reads;
      asked += room;
      if (at >= failAfter) {
        return {FsError::kOther, 5};
      }
      got = std::min({room, chunk, bytes.size() - at});
      std::copy_n(bytes.data() + at, got, buffer);
      at += got;
      return {};
    };
  }
};

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>(i * 7 + 3);
  }
  return bytes;
}

// The size the system reports is a hint: whatever it says, the file is read to its end, and the
// limit holds for what is read.
TEST(ReadWholeFile, ReadsToTheEndWhateverTheReportedSizeAndHoldsTheLimit) {
  struct Case {
    const char* what;
    std::size_t size;
    std::uint64_t reported;
    std::uint64_t maxBytes;
    std::string_view word;
  };
  const Case cases[] = {
      {"the size reported", 2500, 2500, 2500, "ok"},
      {"an empty file", 0, 0, 0, "ok"},
      {"more than reported, beyond the first growth", 10'000, 0, 20'000, "ok"},
      {"less than reported", 100, 5000, 20'000, "ok"},
      {"no limit", 3000, 3000, UINT64_MAX, "ok"},
      {"more than reported and than the limit", 10'000, 0, 5000, "too-large"},
      {"one byte more than the limit", 5001, 0, 5000, "too-large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFile file{Pattern(c.size)};
    std::string contents = "left over";
    const FsStatus status = ReadWholeFileWith(c.reported, c.maxBytes, file.Reader(), contents);
    EXPECT_EQ(FsStatusWord(status), c.word);
    EXPECT_EQ(contents, status ? file.bytes : "left over");
    if (c.maxBytes != UINT64_MAX) {
      EXPECT_LE(file.at, c.maxBytes + 1) << "read past the byte beyond the limit";
    }
    // The same into a buffer of the program's own, whose room starts out unset.
    FakeFile again{Pattern(c.size)};
    ByteBuffer bytes("left over");
    const FsStatus into = ReadWholeFileWith(c.reported, c.maxBytes, again.Reader(), bytes);
    EXPECT_EQ(FsStatusWord(into), c.word);
    EXPECT_EQ(bytes.View(), into ? std::string_view(again.bytes) : "left over");
    EXPECT_EQ(again.at, file.at);
  }
}

TEST(ReadWholeFile, AFileLargerByItsSizeThanTheLimitIsNotRead) {
  FakeFile file{Pattern(10)};
  std::string contents = "left over";
  EXPECT_EQ(FsStatusWord(ReadWholeFileWith(10, 9, file.Reader(), contents)), "too-large");
  EXPECT_EQ(file.reads, 0);
  EXPECT_EQ(contents, "left over");
}

TEST(ReadWholeFile, AFailedReadLeavesTheContentsAndTellsItsReason) {
  FakeFile file{Pattern(5000), 1000, 3000};
  std::string contents = "left over";
  const FsStatus status = ReadWholeFileWith(5000, 10'000, file.Reader(), contents);
  EXPECT_EQ(status, (FsStatus{FsError::kOther, 5}));
  EXPECT_EQ(contents, "left over");
}

// The first room is the reported size and the one byte that tells the end, given to reserve.
TEST(ReadWholeFile, TheFirstRoomIsTheReportedSizeAndOneByteMore) {
  static std::size_t reserved;
  reserved = 0;
  const ReserveRoom reserve = [](std::string& buffer, std::size_t size) {
    buffer.reserve(size);
    reserved = size;
  };
  FakeFile file{Pattern(3000), 5000};
  std::string contents;
  ASSERT_TRUE(ReadWholeFileWith(3000, 10'000, file.Reader(), contents, reserve));
  EXPECT_EQ(reserved, 3001u);
  EXPECT_EQ(file.reads, 2) << "the whole file, then its end";
  EXPECT_EQ(file.asked, 3001u + 1u);
  EXPECT_EQ(contents, file.bytes);
}

}  // namespace
}  // namespace tarvolin
