#include "platform/desktop.h"

#include "platform/code_page.h"
#include "platform/host_path.h"

namespace tarvolin {

void ReportFailedStart(Desktop& desktop, const std::string& path, int code) {
  desktop.Beep(Sound::kError);
  desktop.Error("ОШИБКА ЗАПУСКА : START "_w + ShownPath(path) + "  (КодОшибки="_w +
                std::to_string(code) + ")");
}

}  // namespace tarvolin
