// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/byte_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tarvolin {

ByteBuffer::ByteBuffer(std::unique_ptr<LentBytes> lent)
    : lent_(std::move(lent)),
      data_(lent_->Data()),
      size_(lent_->Size()),
      capacity_(lent_->Size()) {}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
  if (this != &other) {
    ByteBuffer copy(other);
    *this = std::move(copy);
  }
  return *this;
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : own_(std::move(other.own_)),
      lent_(std::move(other.lent_)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  own_ = std::move(other.own_);
  lent_ = std::move(other.lent_);
  data_ = std::exchange(other.data_, nullptr);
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
    std::memcpy(room.get(), data_, size_);
  }
  own_ = std::move(room);
  lent_.reset();
  data_ = own_.get();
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
    Reserve(std::max(size_ + bytes.size(), 2 * capacity_));
  }
  std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

void ByteBuffer::EraseFront(std::size_t count) {
  // The bytes stay where they are: the room in front is left unused.
  data_ += count;
  size_ -= count;
  capacity_ -= count;
}

}  // namespace tarvolin
