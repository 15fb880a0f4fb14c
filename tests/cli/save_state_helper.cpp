// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a window state of a chosen size into a folder, as the window does when it closes, for the
// fault tests: `save_state_helper DIR SEED LINES`. The files' contents depend on SEED and LINES
// only. Exit status 0 when the save succeeded.
#include <cstdlib>
#include <string>

#include "persist/state_files.h"
#include "platform/host_path.h"
#include "platform/posix/file_system.h"

int main(int argc, char** argv) {
  using namespace tarvolin;
  if (argc != 4) {
    return 2;
  }
  const auto dir = ProgramPathFromHost(std::string(argv[1]) + "/");
  if (!dir) {
    return 2;
  }
  const std::string seed = argv[2];
  const long lines = std::atol(argv[3]);
  WindowState state;
  state.pagePath = "\\site\\" + seed + ".htm";
  for (long i = 0; i < lines; ++i) {
    state.pageText.Add(seed + " line " + std::to_string(i) + " <img src=\"a" + std::to_string(i) +
                       ".gif\">");
  }
  state.fileList = {"\\site\\" + seed + ".gif"};
  state.fileInfo = {"0.001   -> [0]"};
  state.extensions.Add(seed);
  state.links.Add(seed + " -> 0");
  PosixFileSystem fs;
  return WriteWindowState(state, fs, *dir) ? 1 : 0;
}
