// Program paths (Windows-1251, backslashes) and the paths of the host system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvolin {

// The host path of a program path (on POSIX UTF-8 with slashes, on Windows the same bytes);
// nothing when it names no host file (on a POSIX host a program path with a drive colon names
// none).
std::optional<std::string> HostPathFromProgram(std::string_view programPath);

// The program path of a host path; nothing when it cannot be one (a character outside
// Windows-1251, a backslash inside a name, invalid UTF-8).
std::optional<std::string> ProgramPathFromHost(std::string_view hostPath);

// A program path in the form a person on this host expects to read, still in Windows-1251.
std::string ShownPath(std::string_view programPath);

}  // namespace tarvolin
