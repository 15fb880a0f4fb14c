// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A file read by mapping it instead of copying it: its pages are the system's cache of the file,
// with nothing to allocate, zero-fill or copy. The mapping is private, so what the program
// changes stays its own.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/byte_buffer.h"

namespace tarvolin::posix {

// The size bytes of the open regular file fd, mapped; nothing when the system refuses the
// mapping or too many are mapped already, for the caller to read the file instead. The
// descriptor may be closed afterwards.
//
// A mapped file that is cut short while it is mapped would kill the process at the first page
// beyond its new end (SIGBUS). Instead such a page reads as zeros from then on, and the bytes are
// no longer Intact(): the caller asks that when it is done with them.
std::unique_ptr<LentBytes> MapFile(int fd, std::size_t size);

}  // namespace tarvolin::posix
