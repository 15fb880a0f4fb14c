#include "analysis/entry_texts.h"

namespace tarvolin {

bool IsMarked(std::string_view entry) {
  return !entry.empty() && entry.front() == kHandledMark;
}

void Mark(std::string& entry) {
  entry.insert(0, 1, kHandledMark);
}

std::string_view Unmarked(std::string_view entry) {
  return IsMarked(entry) ? entry.substr(1) : entry;
}

}  // namespace tarvolin
