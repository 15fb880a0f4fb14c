// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The loader's one-pass searches (the split, the charset pass, the link step and all extensions
// at once) against the analysis as its steps read (tests/analysis/reference_analysis.h): the
// input is an extension list, a byte 0x1F, and the page; without the byte it is the page, with
// the default list. Both analyses must agree in everything the window shows.
#include <cstdint>
#include <string>

#include "analysis/default_extensions.h"
#include "analysis/page_loader.h"
#include "tests/analysis/reference_analysis.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvolin;
  using namespace tarvolin::fuzz;
  const auto parts = SplitParts(AsText(data, size), '\x1F', 2);
  const TextLines extensions = parts.size() == 2 ? TextLines::FromText(std::string(parts[0]))
                                                 : TextLines(DefaultExtensions());
  const std::string page(parts.back());
  const std::string path = "C:\\Site\\index.htm";
  testing::FakeFileSystem fs;
  fs.AddFile(path, page);
  fs.AddFile("C:\\Site\\a.gif", "GIF89");
  fs.AddFile("C:\\Site\\Pics\\B.htm", "<html>");
  testing::ScriptedDesktop desktop;

  WindowState loaded;
  loaded.extensions = extensions;
  FUZZ_CHECK(LoadPage(loaded, path, fs, desktop, desktop));
  WindowState reference;
  reference.extensions = extensions;
  testing::ReferenceLoad(reference, path, page, fs);
  FUZZ_CHECK(testing::SameAnalysis(loaded, reference));
  return 0;
}
