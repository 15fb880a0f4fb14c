// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process_memory.h"

namespace tarvolin {

// The Windows heap takes large pages only with a privilege a user rarely holds.
void PrepareHeapForLargeWork() {}

}  // namespace tarvolin
