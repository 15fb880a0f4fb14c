#include <algorithm>

#include "platform/code_page.h"
#include "platform/host_path.h"

namespace tarvolin {

std::optional<std::string> HostPathFromProgram(std::string_view programPath) {
  if (programPath.empty() || std::any_of(programPath.begin(), programPath.end(),
                                         [](char c) { return c == ':' || c == '\0'; })) {
    return std::nullopt;
  }
  std::string host = Cp1251ToUtf8(programPath);
  std::replace(host.begin(), host.end(), '\\', '/');
  return host;
}

std::optional<std::string> ProgramPathFromHost(std::string_view hostPath) {
  if (std::any_of(hostPath.begin(), hostPath.end(),
                  [](char c) { return c == '\\' || c == '\0'; })) {
    return std::nullopt;
  }
  auto program = Utf8ToCp1251(hostPath);
  if (program) {
    std::replace(program->begin(), program->end(), '/', '\\');
  }
  return program;
}

std::string ShownPath(std::string_view programPath) {
  std::string shown(programPath);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

}  // namespace tarvolin
