#include "platform/read_whole_file.h"

#include <algorithm>
#include <utility>

namespace tarvolin {

FsStatus ReadWholeFileWith(std::uint64_t reportedSize, std::uint64_t maxBytes,
                           const ReadSomeBytes& readSome, std::string& contents,
                           ReserveRoom reserve) {
  if (reportedSize > maxBytes) {
    return {FsError::kTooLarge, 0};
  }
  // Never more than one byte past the limit, however the file changes while it is read.
  const std::uint64_t limit = maxBytes == UINT64_MAX ? maxBytes : maxBytes + 1;
  std::string data;
  const auto expected = std::min<std::uint64_t>(reportedSize + 1, limit);
  if (reserve != nullptr) {
    reserve(data, expected);
  }
  data.resize(expected);
  std::size_t size = 0;
  for (;;) {
    if (size == data.size()) {
      if (data.size() >= limit) {
        break;
      }
      data.resize(std::min<std::uint64_t>(std::max<std::size_t>(data.size() * 2, 4096), limit));
    }
    std::size_t got = 0;
    if (const FsStatus read = readSome(data.data() + size, data.size() - size, got); !read) {
      return read;
    }
    if (got == 0) {
      break;
    }
    size += got;
  }
  if (size > maxBytes) {
    return {FsError::kTooLarge, 0};
  }
  data.resize(size);
  contents = std::move(data);
  return {};
}

}  // namespace tarvolin
