#include "analysis/window_state.h"

#include <gtest/gtest.h>

namespace tarvolin {
namespace {

TEST(TextLines, SplitCountAndJoin) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    bool endsWithBreak;
    std::string joined;  // the text as the view holds it: CR LF between lines
  };
  const Case cases[] = {
      {"", {}, false, ""},
      {"a", {"a"}, false, "a"},
      {"a\r\n", {"a"}, true, "a\r\n"},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, false, "a\r\nb\r\nc\r\nd"},
      {"\n\r", {"", ""}, true, "\r\n\r\n"},
      {"\r\r\n\n", {"", "", ""}, true, "\r\n\r\n\r\n"},
      {"x\r", {"x"}, true, "x\r\n"},
      {"\r\n", {""}, true, "\r\n"},
  };
  for (const auto& c : cases) {
    const TextLines memo = TextLines::FromText(c.text);
    EXPECT_EQ(memo.lines, c.lines) << c.text;
    EXPECT_EQ(memo.endsWithBreak, c.endsWithBreak) << c.text;
    EXPECT_EQ(TextLines::CountLines(c.text), c.lines.size()) << c.text;
    EXPECT_EQ(memo.Text(), c.joined) << c.text;
    EXPECT_TRUE(TextLines::FromText(memo.Text()) == memo) << c.text;
  }
}

}  // namespace
}  // namespace tarvolin
