// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A page in C:\Site\ on the fake file system, loaded with a chosen extension list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/page_loader.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"

namespace tarvolin::testing {

inline const std::string kPage = "C:\\Site\\index.htm";

class PageTest : public ::testing::Test {
 protected:
  void SetExtensions(std::vector<std::string> lines) {
    state.extensions = TextLines(std::move(lines));
  }

  bool Load(const std::string& contents) {
    fs.AddFile(kPage, contents);
    return LoadPage(state, kPage, fs, desktop, desktop);
  }

  std::vector<std::pair<std::string, std::string>> Listed() const {
    std::vector<std::pair<std::string, std::string>> files;
    EXPECT_EQ(state.fileInfo.size(), state.fileList.size());
    for (std::size_t i = 0; i < state.fileList.size() && i < state.fileInfo.size(); ++i) {
      files.emplace_back(state.fileList[i], state.fileInfo[i]);
    }
    return files;
  }

  FakeFileSystem fs;
  ScriptedDesktop desktop;
  WindowState state;
};

}  // namespace tarvolin::testing
