// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/listing_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tarvolin::posix {
namespace {

namespace fs = std::filesystem;

// A fresh directory under /tmp and a cache that lists it.
class ListingCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvolin-listing-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void Put(const std::string& name) { std::ofstream(dir_ + "/" + name) << name; }

  struct stat DirStat() const {
    struct stat st {};
    EXPECT_EQ(::stat(dir_.c_str(), &st), 0);
    return st;
  }

  const Listing* Listed() {
    struct stat st = DirStat();
    return cache_.ListingOf(dir_, st);
  }

  // The host name a component finds, or "" for none.
  std::string Found(const std::string& component) {
    const Listing* listing = Listed();
    const std::string* match = listing != nullptr ? listing->Find(component) : nullptr;
    return match != nullptr ? *match : std::string();
  }

  // A file this process writes, noted as the file system notes its own changes.
  void PutOwn(const std::string& name) {
    const struct stat before = DirStat();
    Put(name);
    cache_.NoteChange(dir_, before, name, true);
  }

  std::string dir_;
  ListingCache cache_;
};

// Where the system reports changes, a folder is read once however many files go into it, and a
// change made behind the cache's back in the very tick of its own change is seen at once.
TEST_F(ListingCacheTest, AWatchedFolderIsReadOnceAndSeesEveryChange) {
  Put("first.txt");
  const Listing* listing = Listed();
  ASSERT_NE(listing, nullptr);
  if (!listing->watched) {
    GTEST_SKIP() << "no change reports for " << dir_;
  }
  for (int i = 0; i < 300; ++i) {
    const std::string own = "own" + std::to_string(i) + ".gif";
    PutOwn(own);
    ASSERT_EQ(Found("OWN" + std::to_string(i) + ".GIF"), own);
    if (i % 50 == 0) {
      const std::string foreign = "Foreign" + std::to_string(i) + ".GIF";
      Put(foreign);  // not noted
      ASSERT_EQ(Found("foreign" + std::to_string(i) + ".gif"), foreign);
    }
  }
  EXPECT_EQ(cache_.Reads(), 1u);

  // Removed and renamed behind its back.
  ASSERT_EQ(::unlink((dir_ + "/first.txt").c_str()), 0);
  EXPECT_EQ(Found("FIRST.TXT"), "");
  ASSERT_EQ(::rename((dir_ + "/own7.gif").c_str(), (dir_ + "/Moved.GIF").c_str()), 0);
  EXPECT_EQ(Found("OWN7.GIF"), "");
  EXPECT_EQ(Found("moved.gif"), "Moved.GIF");
  // Two spellings: the first in byte order wins, and the second is found once the first goes.
  Put("moved.gif");
  EXPECT_EQ(Found("MOVED.GIF"), "Moved.GIF");
  ASSERT_EQ(::unlink((dir_ + "/Moved.GIF").c_str()), 0);
  EXPECT_EQ(Found("MOVED.GIF"), "moved.gif");
  EXPECT_EQ(cache_.Reads(), 1u);
}

// A folder removed and made again under its name is another folder: its listing is read anew,
// not taken from the old one's reports.
TEST_F(ListingCacheTest, AFolderMadeAgainIsReadAgain) {
  Put("old.txt");
  ASSERT_EQ(Found("OLD.TXT"), "old.txt");
  fs::remove_all(dir_);
  fs::create_directory(dir_);
  Put("new.txt");
  EXPECT_EQ(Found("OLD.TXT"), "");
  EXPECT_EQ(Found("NEW.TXT"), "new.txt");
}

// With reports or without them (then by the directory's stamps), a listing kept up to date with
// the cache's own changes sees a later change made behind its back.
TEST_F(ListingCacheTest, OwnChangesKeepTheListingAndForeignOnesAreSeen) {
  Put("a.txt");
  ASSERT_EQ(Found("A.TXT"), "a.txt");
  PutOwn("b.txt");
  EXPECT_EQ(Found("B.TXT"), "b.txt");
  ::usleep(20'000);  // a later tick of the directory's stamps
  Put("C.txt");
  EXPECT_EQ(Found("c.TXT"), "C.txt");
  const struct stat before = DirStat();
  ASSERT_EQ(::unlink((dir_ + "/b.txt").c_str()), 0);
  cache_.NoteChange(dir_, before, "b.txt", false);
  EXPECT_EQ(Found("B.TXT"), "");
  EXPECT_EQ(Found("A.TXT"), "a.txt");
}

}  // namespace
}  // namespace tarvolin::posix
