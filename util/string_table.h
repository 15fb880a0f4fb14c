// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A table of strings with a small value each, kept flat.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvolin {

// Strings with a value each, for the many short names of one page load: the strings' bytes lie in
// one block and the slots in one array that holds a part of each hash, so that an entry costs no
// allocation of its own, a look-up compares bytes only where the hash agrees, and the table is
// freed at once. Entries are never removed; they are walked in the order they were added.
template <typename Value>
class StringTable {
 public:
  static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  Value* Find(std::string_view key) { return FindHashed(key, Hash(key)); }
  const Value* Find(std::string_view key) const { return FindHashed(key, Hash(key)); }
  // hash is Hash(key), worked out by the caller (perhaps on another thread).
  Value* FindHashed(std::string_view key, std::size_t hash) {
    return const_cast<Value*>(std::as_const(*this).FindHashed(key, hash));
  }
  const Value* FindHashed(std::string_view key, std::size_t hash) const {
    if (slots_.empty()) {
      return nullptr;
    }
    const std::uint32_t slot = slots_[SlotOf(key, hash)].entry;
    return slot == 0 ? nullptr : &entries_[slot - 1].value;
  }

  // Makes room for this many more entries with this many bytes of keys in all, so that adding
  // them moves nothing.
  void Reserve(std::size_t moreEntries, std::size_t moreBytes) {
    const std::size_t entries = entries_.size() + moreEntries;
    std::size_t slots = slots_.empty() ? 16 : slots_.size();
    while (entries * 4 > slots * 3) {
      slots *= 2;
    }
    if (slots != slots_.size()) {
      Rehash(slots);
    }
    if (entries > entries_.capacity()) {
      entries_.reserve(std::max(entries, 2 * entries_.capacity()));
    }
    bytes_.reserve(bytes_.size() + moreBytes);  // a string's room grows by doubling at least
  }

  // Adds key with value unless the table holds it: the value in the table, and whether it was
  // added.
  std::pair<Value*, bool> Insert(std::string_view key, Value value = {}) {
    return InsertHashed(key, Hash(key), std::move(value));
  }
  std::pair<Value*, bool> InsertHashed(std::string_view key, std::size_t hash, Value value = {}) {
    if ((entries_.size() + 1) * 4 > slots_.size() * 3) {
      Grow();
    }
    Slot& slot = slots_[SlotOf(key, hash)];
    if (slot.entry != 0) {
      return {&entries_[slot.entry - 1].value, false};
    }
    entries_.push_back({hash, bytes_.size(), key.size(), std::move(value)});
    bytes_.append(key);
    slot = {Tag(hash), static_cast<std::uint32_t>(entries_.size())};
    return {&entries_.back().value, true};
  }

  // Calls each(key, hash, value) for every entry, in the order they were added; the values may
  // change.
  template <typename Each>
  void ForEachEntry(Each&& each) {
    for (Entry& entry : entries_) {
      each(KeyOf(entry), entry.hash, entry.value);
    }
  }
  // Calls each(key, value) for every entry, in the order they were added.
  template <typename Each>
  void ForEach(Each&& each) const {
    for (const Entry& entry : entries_) {
      each(KeyOf(entry), entry.value);
    }
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t entry = 0;  // the entry's index + 1; 0 when the slot is free
  };
  struct Entry {
    std::size_t hash;
    std::size_t offset;  // of its bytes
    std::size_t size;
    Value value;
  };

  static std::uint32_t Tag(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
  }
  std::string_view KeyOf(const Entry& entry) const {
    return {bytes_.data() + entry.offset, entry.size};
  }

  // The slot of key: where it stands, or the free one where it would go.
  std::size_t SlotOf(std::string_view key, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = Tag(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.entry == 0) {
        return i;
      }
      if (slot.tag == tag) {
        const Entry& entry = entries_[slot.entry - 1];
        if (entry.size == key.size() && (key.empty() || std::memcmp(bytes_.data() + entry.offset,
                                                                    key.data(), key.size()) == 0)) {
          return i;
        }
      }
    }
  }

  void Grow() { Rehash(slots_.empty() ? 16 : slots_.size() * 2); }

  void Rehash(std::size_t count) {
    std::vector<Slot> slots(count);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      std::size_t i = entries_[e].hash & mask;
      while (slots[i].entry != 0) {
        i = (i + 1) & mask;
      }
      slots[i] = {Tag(entries_[e].hash), static_cast<std::uint32_t>(e + 1)};
    }
    slots_ = std::move(slots);
  }

  std::vector<Slot> slots_;  // a power of two of them, at most three quarters taken
  std::vector<Entry> entries_;
  std::string bytes_;
};

// A set of strings, flat as StringTable is.
class StringSet {
 public:
  StringSet() = default;
  StringSet(std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
      Add(key);
    }
  }

  bool Holds(std::string_view key) const {
    const bool* in = table_.Find(key);
    return in != nullptr && *in;
  }
  // Whether key was added now.
  bool Add(std::string_view key) {
    auto [in, added] = table_.Insert(key, true);
    if (added || !*in) {
      *in = true;
      ++size_;
      return true;
    }
    return false;
  }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  template <typename Each>
  void ForEach(Each&& each) const {
    table_.ForEach([&](std::string_view key, bool in) {
      if (in) {
        each(key);
      }
    });
  }
  bool operator==(const StringSet& other) const {
    if (size_ != other.size_) {
      return false;
    }
    bool same = true;
    ForEach([&](std::string_view key) { same = same && other.Holds(key); });
    return same;
  }

  // A set made of a table's keys whose value is true, without copying them.
  static StringSet FromMarked(StringTable<bool>&& table) {
    StringSet set;
    table.ForEach([&](std::string_view, bool in) { set.size_ += in ? 1 : 0; });
    set.table_ = std::move(table);
    return set;
  }

 private:
  StringTable<bool> table_;  // a key is in the set when its value is true
  std::size_t size_ = 0;
};

}  // namespace tarvolin
