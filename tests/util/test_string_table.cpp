// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/string_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvolin {
namespace {

// Keys of every length from none to a few dozen bytes, many sharing long prefixes, with NUL
// bytes and repeats among them, as the names of a page are.
std::vector<std::string> SomeKeys(std::size_t count) {
  std::mt19937 random(7);
  std::vector<std::string> keys{"", std::string(1, '\0'), std::string(2, '\0')};
  for (std::size_t i = 0; keys.size() < count; ++i) {
    std::string key = i % 3 == 0 ? "\\SITE\\PICS\\" : "";
    const std::size_t size = random() % 24;
    for (std::size_t b = 0; b < size; ++b) {
      key += static_cast<char>("ab.\\\0\xE0"[random() % 6]);
    }
    keys.push_back(key);
    if (i % 5 == 0) {
      keys.push_back(key);  // named again
    }
  }
  return keys;
}

TEST(StringTable, AgreesWithAHashMapThroughItsGrowthAndReserve) {
  StringTable<int> table;
  std::unordered_map<std::string, int> expected;
  std::vector<std::string> order;
  const std::vector<std::string> keys = SomeKeys(20000);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    if (i == keys.size() / 3) {
      table.Reserve(keys.size(), 20 * keys.size());  // moves every entry to a larger table
    }
    const bool known = expected.count(key) != 0;
    EXPECT_EQ(table.Find(key) != nullptr, known) << i;
    const auto [value, added] = table.Insert(key, static_cast<int>(i));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(added, !known) << i;
    if (added) {
      expected.emplace(key, static_cast<int>(i));
      order.push_back(key);
    } else {
      ++*value;  // the value in the table is the one kept
      ++expected[key];
    }
  }
  EXPECT_EQ(table.Size(), expected.size());
  for (const auto& [key, value] : expected) {
    const int* found = table.FindHashed(key, StringTable<int>::Hash(key));
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(*found, value) << key;
  }
  EXPECT_EQ(table.Find("not among them, longer than any of them"), nullptr);
  std::vector<std::string> walked;
  table.ForEach([&](std::string_view key, int) { walked.emplace_back(key); });
  EXPECT_EQ(walked, order);
}

TEST(StringSet, HoldsWhatWasAddedAndComparesAsASet) {
  StringSet set;
  EXPECT_TRUE(set.Empty());
  EXPECT_TRUE(set.Add("\\A.GIF"));
  EXPECT_FALSE(set.Add("\\A.GIF"));
  EXPECT_TRUE(set.Add(""));
  EXPECT_TRUE(set.Holds("\\A.GIF"));
  EXPECT_TRUE(set.Holds(""));
  EXPECT_FALSE(set.Holds("\\a.gif"));
  EXPECT_EQ(set.Size(), 2u);
  EXPECT_EQ(set, (StringSet{"", "\\A.GIF"}));
  EXPECT_FALSE(set == (StringSet{"\\A.GIF"}));
  EXPECT_FALSE(set == (StringSet{"\\A.GIF", "\\B.GIF"}));

  // Made of a table's keys marked true: the others are not in it, and adding one counts it.
  StringTable<bool> marked;
  marked.Insert("\\IN", true);
  marked.Insert("\\OUT", false);
  StringSet taken = StringSet::FromMarked(std::move(marked));
  EXPECT_EQ(taken.Size(), 1u);
  EXPECT_TRUE(taken.Holds("\\IN"));
  EXPECT_FALSE(taken.Holds("\\OUT"));
  EXPECT_EQ(taken, StringSet{"\\IN"});
  EXPECT_TRUE(taken.Add("\\OUT"));
  EXPECT_EQ(taken, (StringSet{"\\OUT", "\\IN"}));
}

}  // namespace
}  // namespace tarvolin
