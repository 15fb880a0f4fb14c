// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the page being worked on: its path, text, links and files, and the choices that
// the analysis and the actions read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/byte_buffer.h"
#include "util/string_table.h"

namespace tarvolin {

// The lines of a multi-line text view, held as one buffer and the place of each line in it: a
// page of ten million lines is one allocation and four bytes a line, not ten million strings.
// Its text is the lines joined by CR LF, followed by one more CR LF when EndsWithBreak(); a text
// that ends in a line break has no empty last line.
class TextLines {
 public:
  TextLines() = default;
  // The given lines, with a break behind the last one when endsWithBreak (and there is one).
  TextLines(const std::vector<std::string>& lines, bool endsWithBreak = false);
  TextLines(std::initializer_list<std::string_view> lines, bool endsWithBreak = false);

  // The lines joined by lineBreak, with one more at the end when endsWithBreak is set.
  static std::string Join(const std::vector<std::string>& lines, bool endsWithBreak,
                          std::string_view lineBreak);

  // Splits text at CR LF, lone CR and lone LF. A copy of the text, made once, becomes the buffer
  // the lines are read from.
  static TextLines FromText(std::string_view text);
  // The same for text that ends at its first NUL byte, as a page file and a state file do.
  // Nothing when it holds more than maxLines lines; the split stops there.
  static std::optional<TextLines> FromFileText(std::string text, std::size_t maxLines);
  // The same for a file read into a buffer of the program's own.
  static std::optional<TextLines> FromFileText(ByteBuffer text, std::size_t maxLines);
  // Gives back the buffer the lines were read from, as FromFileText took it (up to its first
  // NUL); the lines are gone.
  ByteBuffer TakeBuffer();
  // How many lines FromText would make, without making them.
  static std::size_t CountLines(std::string_view text);

  std::size_t Count() const { return starts_.empty() ? 0 : starts_.size() - 1; }
  bool Empty() const { return starts_.empty(); }
  bool EndsWithBreak() const { return endsWithBreak_; }
  // Line i, 0 <= i < Count(); valid until the lines change.
  std::string_view operator[](std::size_t i) const;
  std::string_view Back() const { return (*this)[Count() - 1]; }

  // The text the lines are read from: the lines and the breaks that part them, as they came.
  std::string_view Buffer() const { return buffer_.View(); }
  // Where line i begins in Buffer(), 0 <= i < Count().
  std::size_t LineStart(std::size_t i) const { return starts_[i]; }
  // The line that holds the byte at offset of Buffer(), or whose break does, looked for from
  // line from on (which begins at or before offset); Count() > 0.
  std::size_t LineAt(std::size_t offset, std::size_t from = 0) const;
  // Copies of the lines.
  std::vector<std::string> Lines() const;
  // The lines joined by lineBreak, as Text() joins them by CR LF.
  std::string Joined(std::string_view lineBreak) const;
  std::string Text() const { return Joined("\r\n"); }

  // Appends a whole line, as a view does when a line is added to it.
  void Add(std::string_view line);
  // Adds or removes the break behind the last line; a text without lines has none.
  void SetEndsWithBreak(bool endsWithBreak);
  void Clear();

  // Hands the whole text to convert, to change in place byte for byte with a map that keeps CR
  // and LF (a code page's letters).
  template <typename Convert>
  void ConvertBytes(Convert&& convert) {
    convert(buffer_.Bytes());
  }

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    Iterator() = default;
    Iterator(const TextLines* lines, std::size_t i) : lines_(lines), i_(i) {}
    std::string_view operator*() const { return (*lines_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++i_;
      return old;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const TextLines* lines_ = nullptr;
    std::size_t i_ = 0;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, Count()}; }

  bool operator==(const TextLines& other) const;

 private:
  // Four bytes a line: a page is at most 1 GiB, and no text the program holds is larger than 4 GiB
  // (a larger one is refused with std::length_error, as memory that cannot be had).
  using Offset = std::uint32_t;
  static void RefuseBeyondOffsets(std::size_t size);

  template <bool endsAtNul>
  static std::optional<TextLines> Split(ByteBuffer text, std::size_t maxLines);

  // Line i begins at starts_[i]; starts_[Count()] is the end of the buffer. Between two lines the
  // buffer holds the break that parted them (CR LF, CR or LF); behind the last line it holds one
  // exactly when endsWithBreak_.
  ByteBuffer buffer_;
  std::vector<Offset> starts_;
  bool endsWithBreak_ = false;
};

// The most lines a text view holds: some 16 million, half a gigabyte of bookkeeping alone. A
// text of more lines is refused as too large, before it can exhaust the memory.
inline constexpr std::size_t kMaxTextLines = std::size_t{1} << 24;

// The code page the charset choice names; the numbers are those the settings file stores.
enum class Charset { kNone = -1, kWindows = 0, kKoi8r = 1 };

// The choice a stored number selects: above 1 the last item, below -1 none.
Charset CharsetFromIndex(int index);
int CharsetIndex(Charset charset);

// The action choice; the numbers are the order of its items.
enum class Action { kCopy = 0, kMove = 1, kDelete = 2 };

// What the last page load found worth telling beside its lists, in the status bar.
struct PageNotes {
  std::size_t filesForWebPaths = 0;  // web paths off: files that web paths would list besides
  bool utf8Unread = false;           // web paths off: the page is UTF-8 and was read as bytes
  bool readAsUtf8 = false;           // web paths on: the page was read as UTF-8
  std::size_t unheldNames = 0;       // web paths on: listed names with characters 1251 lacks

  bool operator==(const PageNotes&) const = default;
};

// The style sheet that named a listed file, and where.
struct NamedVia {
  std::string sheet;  // program path of the style sheet
  int line = 0;       // its 0-based line

  bool operator==(const NamedVia&) const = default;
};

// What the analysis found of a listed file, beside the info entry that shows it
// (entry_texts.h). Whether an action handled it is told by the mark of its file-list entry.
struct FileFacts {
  std::int64_t bytes = 0;   // its size at load time; 0 for a missing file
  std::optional<int> line;  // the page line that names it
  bool exists = false;      // a file was there at load time

  bool operator==(const FileFacts&) const = default;
};

// What a links entry tells: its url, the entry's first urlSize bytes, and the line of the link.
struct LinkFacts {
  std::size_t urlSize = 0;
  std::optional<int> line;

  bool operator==(const LinkFacts&) const = default;
};

// The state of the page being worked on, as the window shows it and the analysis and the actions
// fill and use it.
struct WindowState {
  std::string pagePath;               // "*" in front once an action handled the page
  std::string PageDir;                // directory of the last loaded page, with its backslash
  bool RecodeEnabled = false;         // while false, a charset change does not recode the text
  TextLines pageText;                 // the page's lines, in Windows-1251
  TextLines links;                    // "<link> -> строка=<n>", the first link of each line
  TextLines pageLinks;                // the links that name an HTML page
  TextLines extensions;               // the extension list, as the user wrote it
  std::vector<std::string> fileList;  // the files the page names
  std::vector<std::string> fileInfo;  // size and line of each, entry i belongs to fileList[i]
  Charset charset = Charset::kNone;   // charset choice
  Action action = Action::kCopy;      // action choice
  bool lowerCaseNames = true;         // destination names in lower case
  bool actOnDrop = true;              // immediate action on drop; stored, never acted on
  bool webPaths = false;              // names read as a browser resolves them, UTF-8 pages read
  bool keepFolders = false;           // copies keep the places of the page and its files
  bool rewriteCopies = false;         // copies name their files anew, so that they find them
  bool useTrash = false;              // the delete command moves the files into the trash
  // What the analysis found of each file and link, entry i beside fileList[i] and links[i]; empty
  // when the lists came from their files.
  std::vector<FileFacts> fileFacts;
  std::vector<LinkFacts> linkFacts;
  // The listed files that the page names by a relative reference, by ComparisonKey; nothing
  // when that is not known (the lists came from their files).
  std::optional<StringSet> relativeFiles;
  // With web paths: the listed files that a style sheet named and the page did not, by
  // ComparisonKey.
  std::unordered_map<std::string, NamedVia> namedVia;
  // With web paths: the folder a <base href> relative to the page names, with its backslash;
  // the page's relative names lie below it. Empty without one.
  std::string baseDir;
  PageNotes notes;  // of the last page load

  // Empties what a page load or the clear command starts from: file list and info, links, their
  // facts, and what was known of them.
  void ClearResults();

  // Removes entry i from the file list, and its info entry and facts where it has them.
  void RemoveFileEntry(std::size_t i);

  // A copy of all but the page text and the results, which a load that reaches its page
  // replaces; a large page's state is copied in a moment. The state lends those parts out while
  // it copies, so nothing may read it meanwhile.
  WindowState CopyWithoutPage();
};

}  // namespace tarvolin
