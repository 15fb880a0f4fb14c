// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The loop that reads a whole open file into memory, which every host's ReadWholeFile runs with
// its own call for the next bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/byte_buffer.h"
#include "platform/file_system.h"

namespace tarvolin {

// Reads up to room bytes of the open file into buffer and tells in got how many came; 0 at the
// end of the file.
using ReadSomeBytes = std::function<FsStatus(char* buffer, std::size_t room, std::size_t& got)>;

// Gives an empty buffer room for size bytes before the file is read into it.
using ReserveRoom = void (*)(std::string& buffer, std::size_t size);

// Reads an open file, whose size the system gave as reportedSize, with readSome up to its end
// into contents, which stays as it was on failure. kTooLarge when the file holds more than
// maxBytes bytes, by its size or by what is read: the file may grow while it is read, or hold
// more than its size says (the kernel's files report 0), and no more than one byte past the
// limit is read. reserve, when given, gives the buffer its first room.
FsStatus ReadWholeFileWith(std::uint64_t reportedSize, std::uint64_t maxBytes,
                           const ReadSomeBytes& readSome, std::string& contents,
                           ReserveRoom reserve = nullptr);

// Maps in ahead the memory of a buffer of size bytes that is about to be read into.
using MapAhead = void (*)(char* data, std::size_t size);

// The same into a buffer of the program's own, whose room is not zero-filled before the file is
// read into it.
FsStatus ReadWholeFileWith(std::uint64_t reportedSize, std::uint64_t maxBytes,
                           const ReadSomeBytes& readSome, ByteBuffer& contents,
                           MapAhead mapAhead = nullptr);

}  // namespace tarvolin
