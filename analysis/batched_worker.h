// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Work handed to a thread of its own in batches, beside the caller.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tarvolin {

// Each item handed over is given to work on a thread of its own, in the order handed over. The
// thread takes them in batches, so that waking it costs little. Without a thread (none wanted, or
// none to be had) each item is worked on at once on the caller's thread. The owner makes the
// worker the last of its members, so that the thread starts when everything work uses is made and
// ends before any of it goes.
template <typename Item>
class BatchedWorker {
 public:
  using Work = std::function<void(Item&)>;

  BatchedWorker(Work work, bool beside) : work_(std::move(work)) {
    if (!beside) {
      return;
    }
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: the items are worked on as they come.
    }
  }
  ~BatchedWorker() { Close(); }
  BatchedWorker(const BatchedWorker&) = delete;
  BatchedWorker& operator=(const BatchedWorker&) = delete;

  void Add(Item item) {
    if (!thread_.joinable()) {
      work_(item);
      return;
    }
    std::size_t pending = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      pending_.push_back(std::move(item));
      pending = pending_.size();
    }
    if (pending == kBatch) {
      wake_.notify_one();
    }
  }

  // Waits until every item handed over is worked on; what work threw on the thread is thrown here.
  void Finish() {
    Close();
    if (failure_) {
      std::rethrow_exception(std::exchange(failure_, nullptr));
    }
  }

 private:
  static constexpr std::size_t kBatch = 64;

  void Close() {
    if (!thread_.joinable()) {
      return;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void Run() {
    std::vector<Item> batch;
    try {
      for (;;) {
        {
          std::unique_lock<std::mutex> lock(mutex_);
          wake_.wait(lock, [&] { return pending_.size() >= kBatch || closing_; });
          if (pending_.empty()) {
            return;
          }
          batch.swap(pending_);
        }
        for (Item& item : batch) {
          work_(item);
        }
        batch.clear();
      }
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  Work work_;
  std::exception_ptr failure_;  // the thread's own until it has ended
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Item> pending_;  // guarded by mutex_
  bool closing_ = false;       // guarded by mutex_
  std::thread thread_;         // last: it starts when everything else is made
};

}  // namespace tarvolin
