#include "analysis/entry_texts.h"

#include <gtest/gtest.h>

namespace tarvolin {
namespace {

TEST(EntryTexts, TheMark) {
  const struct {
    std::string entry;
    bool marked;
    std::string unmarked;
  } cases[] = {
      {"*C:\\Site\\a.gif", true, "C:\\Site\\a.gif"},
      {"**C:\\Site\\a.gif", true, "*C:\\Site\\a.gif"},  // marked twice, unmarked once
      {"C:\\Site\\a*.gif", false, "C:\\Site\\a*.gif"},
      {" *C:\\Site\\a.gif", false, " *C:\\Site\\a.gif"},
      {"*", true, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsMarked(c.entry), c.marked) << c.entry;
    EXPECT_EQ(Unmarked(c.entry), c.unmarked) << c.entry;
    std::string marked = c.entry;
    Mark(marked);
    EXPECT_EQ(marked, "*" + c.entry);
    EXPECT_EQ(Unmarked(marked), c.entry);
  }
}

}  // namespace
}  // namespace tarvolin
