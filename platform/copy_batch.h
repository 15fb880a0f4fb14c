// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of many files handed to the file system at once, so that a host can write the data of
// several files at the same time and make replacing copies durable together.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tarvolin {

// One batch of copies, each as FileSystem::CopyFileUnlessKept makes it: complete or absent, an
// existing destination replaced only by complete new contents. A copy that replaces a file has its
// new contents on the disk before the rename that replaces it. Every call comes from the thread
// that began the batch; between the calls it may ask the file system anything else.
class CopyBatch {
 public:
  // What became of one copy, known by the tag it was added with.
  struct Done {
    std::size_t tag = 0;
    FsStatus status;
    bool kept = false;       // keep said so: nothing was written
    bool cancelled = false;  // Cancel dropped it before it was begun: nothing was written
  };

  virtual ~CopyBatch() = default;

  // Starts the copy; keep is asked, on this thread, before Add returns.
  virtual void Add(std::size_t tag, const std::string& source, const std::string& destination,
                   const std::function<bool(const std::string&)>& keep) = 0;

  // The copies that ended since the last call, without waiting for the others.
  virtual std::vector<Done> TakeDone() = 0;

  // Waits until every copy added has been written; copies waiting to replace a file may still
  // wait for Finish.
  virtual std::vector<Done> Settle() = 0;

  // Waits for every copy added and puts the replacing ones in place: the outcomes not taken yet.
  virtual std::vector<Done> Finish() = 0;

  // Drops the copies added that no one has begun to write; they end as cancelled (TakeDone). A
  // copy being written is finished.
  virtual void Cancel() {}
};

// The batch of a host that copies one file after another: each copy is made by Add.
class SerialCopyBatch : public CopyBatch {
 public:
  explicit SerialCopyBatch(FileSystem& fs) : fs_(fs) {}

  void Add(std::size_t tag, const std::string& source, const std::string& destination,
           const std::function<bool(const std::string&)>& keep) override;
  std::vector<Done> TakeDone() override;
  std::vector<Done> Settle() override { return TakeDone(); }
  std::vector<Done> Finish() override { return TakeDone(); }

 private:
  FileSystem& fs_;
  std::vector<Done> done_;
};

}  // namespace tarvolin
