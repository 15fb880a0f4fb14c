// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A JSON writer that escapes and formats into one large block and hands the stream whole blocks:
// the report of a page with 100,000 entries is some tens of megabytes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace tarvolin::cli {

// Writes one JSON value at a time, as "{"key": value, "key": value}" and "[a, b]": members and
// items are separated by ", ", keys from their values by ": ". Strings are program text, written
// as UTF-8. The text is handed to the stream in blocks and at Flush (and destruction).
class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out);
  ~JsonWriter();
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // The key of the next member, as it stands (the program's own keys need no escape).
  void Key(std::string_view key);

  // A program text as a JSON string.
  void String(std::string_view programText);
  void Bool(bool value);
  void Number(std::int64_t value);
  void Null();

  // Ends the text with a line break and hands it to the stream.
  void EndLine();
  void Flush();

 private:
  void Open(char bracket);
  void Close(char bracket);
  // The separator in front of a value of an array (a member's value follows its key).
  void BeforeValue();
  void MaybeFlush();

  std::ostream& out_;
  std::string text_;
  // Whether the innermost array or object holds no value yet, and whether a key was written
  // whose value follows.
  bool first_ = true;
  bool afterKey_ = false;
};

}  // namespace tarvolin::cli
