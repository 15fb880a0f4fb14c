#include "util/file_measure.h"

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "util/path_parts.h"

namespace tarvolin {

std::int64_t FileLength(FileSystem& fs, const std::string& path) {
  return fs.FileSize(path);
}

std::int64_t FilesLength(FileSystem& fs, const std::string& mask) {
  const std::string dir(DirectoryPart(mask));
  std::int64_t sum = 0;
  for (const auto& name : fs.FindFiles(mask)) {
    sum += FileLength(fs, dir + name);
  }
  return sum;
}

bool RunCommand(Desktop& desktop, bool showError, const std::string& commandLine,
                int /*showState*/) {
  static const std::string kStart = "START ";
  const bool isStart = commandLine.compare(0, kStart.size(), kStart) == 0;
  const int code =
      isStart ? desktop.StartFile(commandLine.substr(kStart.size())) : kStartFileNotFound;
  if (code >= 32) {
    return true;
  }
  if (showError) {
    desktop.Beep(kBeepError);
    desktop.Error("ОШИБКА ЗАПУСКА : "_w + ShownPath(commandLine) + "  (КодОшибки="_w +
                  std::to_string(code) + ")");
  }
  return false;
}

}  // namespace tarvolin
