// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The invariants of a loaded page that hold whatever the page holds and whatever file system it
// was read from.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "analysis/entry_texts.h"
#include "analysis/page_loader.h"
#include "analysis/window_state.h"
#include "platform/code_page.h"
#include "tests/fuzz/fuzz_support.h"
#include "util/text.h"

namespace tarvolin::fuzz {

// The page text is the file's lines up to a NUL byte, recoded from KOI8-R when the page says so,
// and the recoding goes back without a loss.
inline void CheckPageText(const WindowState& state, std::string_view contents) {
  const std::string_view text = contents.substr(0, contents.find('\0'));
  FUZZ_CHECK(state.pageText.Count() == TextLines::CountLines(text));
  WindowState back = state;
  if (state.charset == Charset::kKoi8r) {
    RecodePageText(back, RecodeDirection::kWinToKoi);
  }
  FUZZ_CHECK(back.pageText == TextLines::FromText(std::string(text)));
  RecodePageText(back, RecodeDirection::kKoiToWin);
  RecodePageText(back, RecodeDirection::kWinToKoi);
  FUZZ_CHECK(back.pageText == TextLines::FromText(std::string(text)));
}

// One info entry per file, each file once (spaces cut, letter case ignored), every info entry of
// the form "[? ]<size>   -> [<line>]" with a line of the page, and its facts beside it, as the
// entry reads.
inline void CheckFileList(const WindowState& state) {
  FUZZ_CHECK(state.fileList.size() == state.fileInfo.size());
  FUZZ_CHECK(FileFactsInStep(state));
  std::unordered_set<std::string> keys;
  for (std::size_t i = 0; i < state.fileList.size(); ++i) {
    FUZZ_CHECK(keys.insert(ComparisonKey(state.fileList[i])).second);
    const std::string& info = state.fileInfo[i];
    const auto arrow = info.find("   -> [");
    FUZZ_CHECK(arrow != std::string::npos && info.back() == ']');
    const std::string line = info.substr(arrow + 7, info.size() - arrow - 8);
    FUZZ_CHECK(!line.empty() && line.find_first_not_of("0123456789") == std::string::npos);
    FUZZ_CHECK(std::stoull(line) < state.pageText.Count());
    FUZZ_CHECK(ReadInfoText(info) == state.fileFacts[i]);
  }
}

// At most one link a line, labelled with its line and with its facts beside it, in the order of
// the lines; the page links are some of the links, in their order.
inline void CheckLinks(const WindowState& state) {
  static const std::string kLabel = " -> строка="_w;
  FUZZ_CHECK(state.linkFacts.size() == state.links.Count());
  for (std::size_t i = 0; i < state.links.Count(); ++i) {
    FUZZ_CHECK(ReadLinkText(state.links[i]) == state.linkFacts[i]);
  }
  long previous = -1;
  for (const auto& link : state.links.Lines()) {
    const auto at = link.rfind(kLabel);
    FUZZ_CHECK(at != std::string::npos);
    const long line = std::stol(link.substr(at + kLabel.size()));
    FUZZ_CHECK(line > previous && static_cast<std::size_t>(line) < state.pageText.Count());
    previous = line;
  }
  std::size_t next = 0;
  for (const auto& pageLink : state.pageLinks.Lines()) {
    while (next < state.links.Count() && state.links[next] != pageLink) {
      ++next;
    }
    FUZZ_CHECK(next < state.links.Count());
    ++next;
  }
}

inline void CheckLoadedPage(const WindowState& state, std::string_view contents) {
  CheckPageText(state, contents);
  CheckFileList(state);
  CheckLinks(state);
}

}  // namespace tarvolin::fuzz
