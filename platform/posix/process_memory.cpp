// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarvolin {

void PrepareHeapForLargeWork() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  // The heap grows by this much beyond each request, so the first growth makes one mapping that
  // the advice below covers; the system keeps the advice only for the mapping it was given to.
  constexpr std::size_t kHeapPad = std::size_t{64} << 20;
  constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
  constexpr std::size_t kChunk = std::size_t{64} << 10;  // below the size glibc maps on its own
  // Blocks up to this size come from the heap too, rather than from mappings of their own in
  // small pages: the line index and the lists of a large page.
  constexpr std::size_t kOwnMappingFrom = std::size_t{32} << 20;
  if (::mallopt(M_TOP_PAD, static_cast<int>(kHeapPad)) == 0) {
    return;
  }
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingFrom));
  const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  std::vector<void*> chunks;
  std::uintptr_t after = before;
  while (after == before && chunks.size() < 64) {
    chunks.push_back(::malloc(kChunk));
    after = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  }
  const std::uintptr_t first = (before + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = after & ~(kHugePage - 1);
  if (last > first) {
    // Advice only: refused, the heap works in small pages as before.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
  for (void* chunk : chunks) {
    ::free(chunk);
  }
#endif
}

}  // namespace tarvolin
