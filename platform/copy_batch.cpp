// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/copy_batch.h"

#include <memory>
#include <utility>

namespace tarvolin {

// Provides the batch that copies serially: Add makes the whole copy before it returns, and its
// outcome waits in done_ until taken.
std::unique_ptr<CopyBatch> FileSystem::BeginCopies() {
  return std::make_unique<SerialCopyBatch>(*this);
}

void SerialCopyBatch::Add(std::size_t tag, const std::string& source,
                          const std::string& destination,
                          const std::function<bool(const std::string&)>& keep) {
  Done done{tag, {}, false};
  done.status = fs_.CopyFileUnlessKept(source, destination, keep, done.kept);
  done_.push_back(std::move(done));
}

std::vector<CopyBatch::Done> SerialCopyBatch::TakeDone() {
  // Empties done_, so no outcome is handed out twice, also through Settle and Finish.
  return std::exchange(done_, {});
}

}  // namespace tarvolin
