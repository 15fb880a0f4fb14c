#include "analysis/link_lister.h"

#include <string>

#include "platform/code_page.h"
#include "util/text.h"

namespace tarvolin {

bool ExtractHref(WindowState& state, std::string_view keyword, std::string_view line, int lineNo) {
  const auto at = line.find(keyword);
  if (at == std::string_view::npos) {
    return false;
  }
  std::string_view rest = CutSpaces(line.substr(at + keyword.size()));
  const auto quote = rest.find('"');
  if (rest.empty() || quote == std::string_view::npos) {
    return false;
  }
  rest = CutSpaces(rest.substr(quote + 1));
  if (rest.empty()) {
    return false;
  }
  const std::string_view link = CutSpaces(rest.substr(0, rest.find('"')));
  if (link.empty()) {
    return false;
  }
  static const std::string kLineLabel = " -> строка="_w;
  std::string entry = std::string(link) + kLineLabel + std::to_string(lineNo);
  if (link.find(".HTM") != std::string_view::npos) {
    state.pageLinks.Add(entry);
  }
  state.links.Add(std::move(entry));
  return true;
}

}  // namespace tarvolin
