// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes in a buffer of the program's own: unlike a std::string, room made for bytes that are read
// into it at once is not filled with zeros first, which for a page of tens of megabytes costs as
// much as the reading. A host may instead hand over a private mapping of the file itself.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace tarvolin {

// Memory a host lent a buffer, a mapped file say: given back when the buffer lets it go.
class LentBytes {
 public:
  virtual ~LentBytes() = default;
  // The bytes, writable: changes stay the program's own.
  virtual char* Data() = 0;
  virtual std::size_t Size() const = 0;
  // False once the bytes could no longer be had as the file held them (a mapped file cut short
  // meanwhile): what was read of them since is not the file's.
  virtual bool Intact() const = 0;
};

class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::string_view bytes) { Append(bytes); }
  // A buffer of the lent bytes, all of them.
  explicit ByteBuffer(std::unique_ptr<LentBytes> lent);
  ByteBuffer(const ByteBuffer& other) : ByteBuffer(other.View()) {}
  ByteBuffer& operator=(const ByteBuffer& other);
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ~ByteBuffer() = default;

  const char* Data() const { return data_; }
  char* Data() { return data_; }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  std::string_view View() const { return {data_, size_}; }
  std::span<char> Bytes() { return {data_, size_}; }
  char operator[](std::size_t i) const { return data_[i]; }
  // Whether the bytes are still those that were put or lent (see LentBytes::Intact).
  bool Intact() const { return !lent_ || lent_->Intact(); }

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
  std::unique_ptr<char[]> own_;      // the room, when it is the program's own
  std::unique_ptr<LentBytes> lent_;  // or the room a host lent
  char* data_ = nullptr;             // where the bytes begin, inside one of them
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // from data_ on
};

}  // namespace tarvolin
