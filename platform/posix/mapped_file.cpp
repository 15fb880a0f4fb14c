// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace tarvolin::posix {
namespace {

// The mappings alive, for the SIGBUS handler to find the one a fault is in. Slots are taken
// and freed with atomics: the handler may run on any thread at any time.
struct Slot {
  std::atomic<std::uintptr_t> begin{0};  // 0: free
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> cut{false};
};

constexpr std::size_t kSlots = 64;
std::array<Slot, kSlots> slots;
struct sigaction previousBusAction {};

std::uintptr_t PageSize() {
  static const auto size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

// A fault in a mapping whose file was cut short: from the faulting page to the mapping's end
// anonymous zero pages take the file's place, and the mapping is marked; the faulting access then
// reads zeros. A fault anywhere else gets the action there was before, by the same fault again.
// mmap and sigaction are single system calls, safe in a handler on the systems this runs on.
void OnBusError(int /*signal*/, siginfo_t* info, void* /*context*/) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Slot& slot : slots) {
    const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
    if (begin != 0 && at >= begin && at < end) {
      const std::uintptr_t page = at & ~(PageSize() - 1);
      void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
      if (zeros != MAP_FAILED) {
        slot.cut.store(true, std::memory_order_release);
        return;
      }
      break;
    }
  }
  ::sigaction(SIGBUS, &previousBusAction, nullptr);
}

bool GuardInstalled() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &previousBusAction) == 0;
  }();
  return installed;
}

Slot* TakeSlot(std::uintptr_t begin, std::uintptr_t end) {
  for (Slot& slot : slots) {
    std::uintptr_t free = 0;
    if (slot.begin.load(std::memory_order_relaxed) == 0 &&
        slot.end.compare_exchange_strong(free, end, std::memory_order_acq_rel)) {
      slot.cut.store(false, std::memory_order_relaxed);
      slot.begin.store(begin, std::memory_order_release);
      return &slot;
    }
  }
  return nullptr;
}

class MappedBytes : public LentBytes {
 public:
  MappedBytes(char* data, std::size_t size, Slot* slot) : data_(data), size_(size), slot_(slot) {}
  ~MappedBytes() override {
    ::munmap(data_, size_);
    slot_->begin.store(0, std::memory_order_release);
    slot_->end.store(0, std::memory_order_release);
  }
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;

  char* Data() override { return data_; }
  std::size_t Size() const override { return size_; }
  bool Intact() const override { return !slot_->cut.load(std::memory_order_acquire); }

 private:
  char* data_;
  std::size_t size_;
  Slot* slot_;
};

}  // namespace

std::unique_ptr<LentBytes> MapFile(int fd, std::size_t size) {
  if (size == 0 || !GuardInstalled()) {
    return nullptr;
  }
  // Written to only where the text is recoded in place; read once from start to end.
  void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) {
    return nullptr;
  }
  const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
  Slot* slot = TakeSlot(begin, begin + size);
  if (slot == nullptr) {
    ::munmap(mapped, size);
    return nullptr;
  }
  // Advice only. The pages are mapped in ahead for reading (MAP_POPULATE would copy each one, to
  // be written), and read from start to end.
#if defined(MADV_POPULATE_READ)
  ::madvise(mapped, size, MADV_POPULATE_READ);
#endif
  ::madvise(mapped, size, MADV_SEQUENTIAL);
  return std::make_unique<MappedBytes>(static_cast<char*>(mapped), size, slot);
}

}  // namespace tarvolin::posix
