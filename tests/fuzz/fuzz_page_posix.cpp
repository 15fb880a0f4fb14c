// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page analysis over the real file system, in a sandbox folder that holds, under names a page
// can reference, a loop of symbolic links, a FIFO, a directory and a device beside real files.
// Any page loads without hanging (a FIFO must never be opened), none of these counts as a file,
// the real files do, and nothing in the sandbox changes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "analysis/default_extensions.h"
#include "analysis/file_ref_extractor.h"
#include "analysis/page_loader.h"
#include "platform/host_path.h"
#include "platform/posix/file_system.h"
#include "platform/quiet_desktop.h"
#include "tests/fuzz/page_checks.h"
#include "util/path_parts.h"

namespace tarvolin::fuzz {
namespace {

namespace fs = std::filesystem;

// What no analysis may find as a file, and what it must.
const char* const kNotFiles[] = {"loop.gif", "loop2.gif", "fifo.gif", "dir.gif", "null.gif"};
const std::map<std::string, std::uintmax_t> kFiles = {{"a.gif", 5}, {"next.html", 20}};

fs::path sandbox;

void Put(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

void RemoveSandbox() {
  std::error_code ignored;
  fs::remove_all(sandbox, ignored);
}

void MakeSandbox() {
  sandbox = fs::current_path() / ("fuzz-sandbox-" + std::to_string(::getpid()));
  RemoveSandbox();
  fs::create_directories(sandbox / "Pics");
  fs::create_directory(sandbox / "dir.gif");
  Put(sandbox / "a.gif", "GIF89");
  Put(sandbox / "next.html", "<a href=\"index.htm\">");
  Put(sandbox / "Pics" / "B.gif", "GIF89abc");
  fs::create_symlink("loop.gif", sandbox / "loop.gif");
  fs::create_symlink("loop3.gif", sandbox / "loop2.gif");
  fs::create_symlink("loop2.gif", sandbox / "loop3.gif");
  if (::mkfifo((sandbox / "fifo.gif").c_str(), 0644) != 0) {
    std::abort();
  }
  // A device node needs root; a link to one is a device as well once followed.
  if (::mknod((sandbox / "null.gif").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    fs::create_symlink("/dev/null", sandbox / "null.gif");
  }
  std::atexit(RemoveSandbox);
}

// Every entry of the sandbox: its type and, for a regular file, its contents.
std::map<std::string, std::string> Snapshot() {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(sandbox)) {
    const auto type = entry.symlink_status().type();
    std::string what = std::to_string(static_cast<int>(type));
    if (type == fs::file_type::regular) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream contents;
      contents << in.rdbuf();
      what += ":" + contents.str();
    }
    entries[entry.path().string()] = what;
  }
  return entries;
}

// The sandbox name an entry names when it names one beside the page, in any letter case.
std::string SandboxName(const WindowState& state, const std::string& entry) {
  if (!UpCased(entry).starts_with(UpCased(state.PageDir))) {
    return {};
  }
  const std::string rest = LoCased(entry.substr(state.PageDir.size()));
  return rest.find('\\') == std::string::npos ? rest : std::string();
}

void CheckSandboxNames(const WindowState& state) {
  for (std::size_t i = 0; i < state.fileList.size(); ++i) {
    const std::string name = SandboxName(state, state.fileList[i]);
    const bool markedMissing = state.fileInfo[i].starts_with("? ");
    for (const char* notFile : kNotFiles) {
      FUZZ_CHECK(name != notFile || markedMissing);
    }
    if (const auto file = kFiles.find(name); file != kFiles.end()) {
      FUZZ_CHECK(!markedMissing);
      FUZZ_CHECK(state.fileInfo[i].starts_with(SizeText(static_cast<std::int64_t>(file->second))));
    }
  }
}

}  // namespace
}  // namespace tarvolin::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tarvolin::fuzz::MakeSandbox();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvolin;
  using namespace tarvolin::fuzz;
  const std::string_view page = AsText(data, size);
  const fs::path pagePath = sandbox / "index.htm";
  Put(pagePath, std::string(page));
  const auto before = Snapshot();
  PosixFileSystem files;  // nothing cached from the input before
  QuietDesktop desktop;
  WindowState state;
  state.extensions = TextLines(DefaultExtensions());
  const std::string program = ProgramPathFromHost(pagePath.string()).value();
  FUZZ_CHECK(LoadPage(state, program, files, desktop, desktop));
  CheckLoadedPage(state, page);
  CheckSandboxNames(state);
  FUZZ_CHECK(Snapshot() == before);
  return 0;
}
