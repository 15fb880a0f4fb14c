// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop.h"

#include "platform/code_page.h"
#include "platform/host_path.h"

namespace tarvolin {

// Joins the message as Windows-1251 bytes: the _w literals are converted at compile time, and the
// plain pieces and digits are ASCII, the same in both encodings.
void ReportFailedStart(Questions& questions, Feedback& feedback, const std::string& path,
                       int code) {
  feedback.Beep(Sound::kError);
  questions.Error("ОШИБКА ЗАПУСКА : START "_w + ShownPath(path) + "  (КодОшибки="_w +
                  std::to_string(code) + ")");
}

}  // namespace tarvolin
