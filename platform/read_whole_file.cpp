// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/read_whole_file.h"

#include <algorithm>
#include <utility>

namespace tarvolin {
namespace {

// Reads an open file to its end through a callback, with one loop for both kinds of buffer. The
// small overloads give std::string and ByteBuffer the same face, so that the template can size,
// fill and measure either. Each public function passes in its own way to prepare the first room;
// the loop then fills a local buffer and moves it to the caller only on success.
void Resize(std::string& buffer, std::size_t size) {
  buffer.resize(size);
}

void Resize(ByteBuffer& buffer, std::size_t size) {
  buffer.ResizeForOverwrite(size);
}

char* DataOf(std::string& buffer) {
  return buffer.data();
}

char* DataOf(ByteBuffer& buffer) {
  return buffer.Data();
}

std::size_t SizeOf(const std::string& buffer) {
  return buffer.size();
}

std::size_t SizeOf(const ByteBuffer& buffer) {
  return buffer.Size();
}

// The loop for either buffer; prepare, when given, readies the first room for the reading.
template <typename Buffer, typename Prepare>
FsStatus ReadInto(std::uint64_t reportedSize, std::uint64_t maxBytes, const ReadSomeBytes& readSome,
                  Buffer& contents, Prepare&& prepare) {
  if (reportedSize > maxBytes) {
    return {FsError::kTooLarge, 0};
  }
  // Never more than one byte past the limit, however the file changes while it is read.
  const std::uint64_t limit = maxBytes == UINT64_MAX ? maxBytes : maxBytes + 1;
  Buffer data;
  // The byte beyond the reported size lets the end show without growing: a file of 10 bytes gets
  // room for 11, the first read may bring 10 and the next, into the spare byte, 0.
  const auto expected = std::min<std::uint64_t>(reportedSize + 1, limit);
  prepare(data, expected);
  Resize(data, expected);
  std::size_t size = 0;
  for (;;) {
    if (size == SizeOf(data)) {
      if (SizeOf(data) >= limit) {
        break;
      }
      // Doubling keeps the calls few when the reported size was too small: a reported 0 gives room
      // for 1 byte, then 4096, then 8192, up to the limit.
      Resize(data, std::min<std::uint64_t>(std::max<std::size_t>(SizeOf(data) * 2, 4096), limit));
    }
    std::size_t got = 0;
    if (const FsStatus read = readSome(DataOf(data) + size, SizeOf(data) - size, got); !read) {
      return read;
    }
    if (got == 0) {
      break;
    }
    size += got;
  }
  // Only the byte past the limit makes this true: with maxBytes 100 the room ends at 101.
  if (size > maxBytes) {
    return {FsError::kTooLarge, 0};
  }
  Resize(data, size);
  contents = std::move(data);
  return {};
}

}  // namespace

FsStatus ReadWholeFileWith(std::uint64_t reportedSize, std::uint64_t maxBytes,
                           const ReadSomeBytes& readSome, std::string& contents,
                           ReserveRoom reserve) {
  return ReadInto(reportedSize, maxBytes, readSome, contents,
                  [reserve](std::string& data, std::size_t size) {
                    if (reserve != nullptr) {
                      reserve(data, size);
                    }
                  });
}

FsStatus ReadWholeFileWith(std::uint64_t reportedSize, std::uint64_t maxBytes,
                           const ReadSomeBytes& readSome, ByteBuffer& contents, MapAhead mapAhead) {
  return ReadInto(reportedSize, maxBytes, readSome, contents,
                  [mapAhead](ByteBuffer& data, std::size_t size) {
                    // The room must exist before mapAhead, which is given its address.
                    data.Reserve(size);
                    if (mapAhead != nullptr) {
                      mapAhead(data.Data(), size);
                    }
                  });
}

}  // namespace tarvolin
