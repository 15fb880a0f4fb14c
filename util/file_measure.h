// File sizes as the file list shows them, and starting a listed file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop.h"
#include "platform/file_system.h"

namespace tarvolin {

// Size of the file in bytes, or -1 when it cannot be opened for reading.
std::int64_t FileLength(FileSystem& fs, const std::string& path);

// Sum of FileLength over the files matching the mask; 0 when none matches.
std::int64_t FilesLength(FileSystem& fs, const std::string& mask);

inline constexpr int kShowNormal = 5;

// Starts a command line of the form "START <file>": the file is opened with its associated
// program as one argument, never through a shell; any other command line is not run. With
// showError, a failure is reported with the error beep and an error box.
bool RunCommand(Desktop& desktop, bool showError, const std::string& commandLine, int showState);

}  // namespace tarvolin
