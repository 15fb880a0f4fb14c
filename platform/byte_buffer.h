// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes in a buffer of the program's own: unlike a std::string, room made for bytes that are read
// into it at once is not filled with zeros first, which for a page of tens of megabytes costs as
// much as the reading.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace tarvolin {

class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::string_view bytes) { Append(bytes); }
  ByteBuffer(const ByteBuffer& other) : ByteBuffer(other.View()) {}
  ByteBuffer& operator=(const ByteBuffer& other);
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ~ByteBuffer() = default;

  const char* Data() const { return data_.get(); }
  char* Data() { return data_.get(); }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  std::string_view View() const { return {data_.get(), size_}; }
  std::span<char> Bytes() { return {data_.get(), size_}; }
  char operator[](std::size_t i) const { return data_[i]; }

  // Makes the buffer size bytes long; bytes beyond the old size are left unset, for the caller
  // to write.
  void ResizeForOverwrite(std::size_t size);
  // Makes room for size bytes without changing the contents.
  void Reserve(std::size_t size);
  void Append(std::string_view bytes);
  // Takes the first count bytes away, count <= Size().
  void EraseFront(std::size_t count);
  void Clear() { size_ = 0; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace tarvolin
