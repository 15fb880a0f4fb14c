// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/link_lister.h"

#include <string>

#include "analysis/entry_texts.h"
#include "util/text.h"

namespace tarvolin {

namespace {

// The link behind the keyword that ends at `behind`: the first value in double quotation marks,
// spaces cut; empty when there is none.
std::string_view LinkBehind(std::string_view line, std::size_t behind) {
  std::string_view rest = CutSpaces(line.substr(behind));
  const auto quote = rest.find('"');
  if (rest.empty() || quote == std::string_view::npos) {
    return {};
  }
  rest = CutSpaces(rest.substr(quote + 1));
  return CutSpaces(rest.substr(0, rest.find('"')));
}

void AddLink(WindowState& state, std::string_view link, int lineNo) {
  const std::string entry = LinkText(link, lineNo);
  if (link.find(".HTM") != std::string_view::npos) {
    state.pageLinks.Add(entry);
  }
  state.links.Add(entry);
  state.linkFacts.push_back({link.size(), lineNo});
}

}  // namespace

bool ExtractHref(WindowState& state, std::string_view keyword, std::string_view line, int lineNo) {
  const auto at = line.find(keyword);
  if (at == std::string_view::npos) {
    return false;
  }
  const std::string_view link = LinkBehind(line, at + keyword.size());
  if (link.empty()) {
    return false;
  }
  AddLink(state, link, lineNo);
  return true;
}

// Spaces and quotation marks are their own upper case, and no other byte turns into them: the
// link stands where it stands in the upper-cased line.
bool ExtractLink(WindowState& state, std::string_view line, int lineNo) {
  static constexpr std::string_view kKeyword = "HREF";
  const auto at = FindUpCased(line, kKeyword);
  if (at == std::string_view::npos) {
    return false;
  }
  const std::string_view link = LinkBehind(line, at + kKeyword.size());
  if (link.empty()) {
    return false;
  }
  AddLink(state, UpCased(link), lineNo);
  return true;
}

}  // namespace tarvolin
