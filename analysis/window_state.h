// The state of the main window: what its controls show. Each element carries the name of the
// control that shows it, so the window, the state files and the routines speak of the same
// thing by the same name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// The lines of a multi-line text view. Its text is the lines joined by CR LF, followed by one more
// CR LF when endsWithBreak is set; a text that ends in a line break has no empty last line.
struct MemoLines {
  std::vector<std::string> lines;
  bool endsWithBreak = false;

  // The lines joined by lineBreak, with one more at the end when endsWithBreak is set.
  static std::string Join(const std::vector<std::string>& lines, bool endsWithBreak,
                          std::string_view lineBreak);

  // Splits text at CR LF, lone CR and lone LF.
  static MemoLines FromText(std::string_view text);
  // How many lines FromText would make, without making them.
  static std::size_t CountLines(std::string_view text);
  std::string Text() const;

  // Appends a whole line, as a view does when a line is added to it.
  void Add(std::string line);
  void Clear();
  bool Empty() const { return lines.empty(); }
  std::size_t Count() const { return lines.size(); }

  bool operator==(const MemoLines&) const = default;
};

// The most lines a text view holds: some 16 million, half a gigabyte of bookkeeping alone. A
// text of more lines is refused as too large, before it can exhaust the memory.
inline constexpr std::size_t kMaxTextLines = std::size_t{1} << 24;

inline constexpr int kCharsetNone = -1;
inline constexpr int kCharsetWindows = 0;
inline constexpr int kCharsetKoi8r = 1;

inline constexpr int kActionCopy = 0;
inline constexpr int kActionMove = 1;
inline constexpr int kActionDelete = 2;

inline constexpr int kTabFiles = 0;
inline constexpr int kTabPageText = 1;
inline constexpr int kTabLinks = 2;
inline constexpr int kTabSettings = 3;

struct WindowState {
  std::string Edit1;                  // page path; "*" in front once an action handled the page
  std::string PageDir;                // directory of the last loaded page, with its backslash
  bool RecodeEnabled = false;         // while false, a charset change does not recode Memo1
  MemoLines Memo1;                    // page text
  MemoLines Memo2;                    // links
  MemoLines Memo3;                    // links to HTML pages
  MemoLines Memo4;                    // extension list
  std::vector<std::string> ListBox2;  // file list
  std::vector<std::string> ListBox1;  // file info list, entry i belongs to ListBox2[i]
  int RadioGroup1 = kCharsetNone;     // charset choice
  int RG2 = kActionCopy;              // action choice
  bool CheckBox1 = true;              // destination names in lower case
  bool CheckBox2 = true;              // immediate action on drop; stored, never acted on
  int TN1 = kTabFiles;                // current tab
};

}  // namespace tarvolin
