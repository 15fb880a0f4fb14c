// The state of the page being worked on: its path, text, links and files, and the choices that
// the analysis and the actions read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tarvolin {

// The lines of a multi-line text view. Its text is the lines joined by CR LF, followed by one more
// CR LF when endsWithBreak is set; a text that ends in a line break has no empty last line.
struct TextLines {
  std::vector<std::string> lines;
  bool endsWithBreak = false;

  // The lines joined by lineBreak, with one more at the end when endsWithBreak is set.
  static std::string Join(const std::vector<std::string>& lines, bool endsWithBreak,
                          std::string_view lineBreak);

  // Splits text at CR LF, lone CR and lone LF.
  static TextLines FromText(std::string_view text);
  // How many lines FromText would make, without making them.
  static std::size_t CountLines(std::string_view text);
  std::string Text() const;

  // Appends a whole line, as a view does when a line is added to it.
  void Add(std::string line);
  void Clear();
  bool Empty() const { return lines.empty(); }
  std::size_t Count() const { return lines.size(); }

  bool operator==(const TextLines&) const = default;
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
  bool useTrash = false;              // the delete command moves the files into the trash
  // The listed files that the page names by a relative reference, by ComparisonKey; nothing
  // when that is not known (the lists came from their files).
  std::optional<std::unordered_set<std::string>> relativeFiles;
  PageNotes notes;  // of the last page load

  // Empties what a page load or the clear command starts from: file list and info, links, and
  // what was known of them.
  void ClearResults();
};

}  // namespace tarvolin
