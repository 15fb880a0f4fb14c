// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/byte_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tarvolin {

// Keeps a growable byte array with size_ bytes in use out of capacity_ allocated. Reserve alone
// allocates; Append and ResizeForOverwrite go through it, while Clear and EraseFront keep the room
// for later bytes.
ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
  if (this != &other) {
    Clear();
    Append(other.View());
  }
  return *this;
}

// The counts are zeroed by hand because moving data_ nulls only the pointer: a leftover capacity_
// would let Reserve return early and Append write through null.
ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::move(other.data_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  data_ = std::move(other.data_);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  return *this;
}

void ByteBuffer::Reserve(std::size_t size) {
  if (size <= capacity_) {
    return;
  }
  // new char[] without () leaves the bytes as they are.
  std::unique_ptr<char[]> room(new char[size]);
  if (size_ > 0) {
    std::memcpy(room.get(), data_.get(), size_);
  }
  data_ = std::move(room);
  capacity_ = size;
}

void ByteBuffer::ResizeForOverwrite(std::size_t size) {
  Reserve(size);
  size_ = size;
}

void ByteBuffer::Append(std::string_view bytes) {
  if (bytes.empty()) {
    return;
  }
  if (size_ + bytes.size() > capacity_) {
    // Doubling keeps many small appends cheap: with 90 of 100 bytes used, 20 more give max(110,
    // 200) = 200.
    Reserve(std::max(size_ + bytes.size(), 2 * capacity_));
  }
  std::memcpy(data_.get() + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

void ByteBuffer::EraseFront(std::size_t count) {
  if (count == 0) {
    return;
  }
  // memmove, since the two ranges overlap whenever fewer bytes go than stay.
  std::memmove(data_.get(), data_.get() + count, size_ - count);
  size_ -= count;
}

}  // namespace tarvolin
