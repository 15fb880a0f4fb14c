// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/window_state.h"

#include <gtest/gtest.h>

#include <random>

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
    EXPECT_EQ(memo.Lines(), c.lines) << c.text;
    EXPECT_EQ(memo.EndsWithBreak(), c.endsWithBreak) << c.text;
    EXPECT_EQ(TextLines::CountLines(c.text), c.lines.size()) << c.text;
    EXPECT_EQ(memo.Text(), c.joined) << c.text;
    EXPECT_TRUE(TextLines::FromText(memo.Text()) == memo) << c.text;
    EXPECT_TRUE(TextLines(c.lines, c.endsWithBreak) == memo) << c.text;
  }
}

// The split as the text rules state it, one byte at a time.
std::vector<std::string> SplitByteByByte(const std::string& text, bool& endsWithBreak) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  endsWithBreak = false;
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
      endsWithBreak = true;
    } else {
      line += text[i];
      open = true;
      endsWithBreak = false;
    }
  }
  if (open) {
    lines.push_back(line);
  }
  return lines;
}

// Breaks and NUL bytes at every place of short texts, and long runs
// without any.
TEST(TextLines, FileTextSplitsAsByteByByteAndEndsAtNul) {
  std::mt19937 random(7);
  const char bytes[] = {'a', 'b', '\r', '\n', '\0', '\t', '\x0b', '\xff'};
  std::uniform_int_distribution<int> pick(0, 7);
  std::uniform_int_distribution<int> length(0, 40);
  std::bernoulli_distribution plain(0.7);
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
      text += plain(random) ? 'x' : bytes[pick(random)];
    }
    bool endsWithBreak = false;
    const std::vector<std::string> expected = SplitByteByByte(text, endsWithBreak);
    auto memo = TextLines::FromFileText(text, 1000);
    ASSERT_TRUE(memo.has_value());
    ASSERT_EQ(memo->Lines(), expected) << round;
    ASSERT_EQ(memo->EndsWithBreak(), endsWithBreak) << round;
    ASSERT_EQ(memo->Buffer(), std::string_view(text).substr(0, text.find('\0'))) << round;
    // The buffer given back is the one the lines were read from; no lines are left.
    const std::string buffer(memo->Buffer());
    ASSERT_EQ(memo->TakeBuffer().View(), buffer) << round;
    ASSERT_TRUE(memo->Empty() && memo->Buffer().empty()) << round;
  }
}

TEST(TextLines, FileTextOfMoreLinesThanAllowedIsRefused) {
  EXPECT_TRUE(TextLines::FromFileText("a\nb\nc", 3).has_value());
  EXPECT_TRUE(TextLines::FromFileText("a\nb\nc\n", 3).has_value());
  EXPECT_FALSE(TextLines::FromFileText("a\nb\nc\nd", 3).has_value());
  EXPECT_FALSE(TextLines::FromFileText("\n\n\n\n", 3).has_value());
  // Lines behind a NUL byte do not count. A text that is not a file's keeps its NUL bytes.
  EXPECT_EQ(TextLines::FromText(std::string("a\0b\nc", 5)).Lines(),
            (std::vector<std::string>{std::string("a\0b", 3), "c"}));
  EXPECT_TRUE(TextLines::FromFileText(std::string("a\nb\nc\0\nd\ne", 11), 3).has_value());
}

// Lines added behind a text that ends without a break start a line of their own; the break
// behind the last line comes and goes without touching the lines.
TEST(TextLines, AddAndTheLastBreak) {
  TextLines memo = TextLines::FromText("a\rb");
  memo.Add("c");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(memo.Text(), "a\r\nb\r\nc\r\n");
  memo.SetEndsWithBreak(false);
  EXPECT_EQ(memo.Text(), "a\r\nb\r\nc");
  EXPECT_EQ(memo.Back(), "c");
  memo.Add("");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_TRUE(memo.EndsWithBreak());
  EXPECT_EQ(memo.Joined("\n"), "a\nb\nc\n\n");

  TextLines empty;
  empty.SetEndsWithBreak(true);
  EXPECT_FALSE(empty.EndsWithBreak());
  EXPECT_TRUE(empty == TextLines::FromText(""));
  memo.Clear();
  EXPECT_TRUE(memo == empty);
}

}  // namespace
}  // namespace tarvolin
