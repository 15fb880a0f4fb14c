// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/progress_text.h"

#include "analysis/page_summary.h"
#include "platform/code_page.h"

namespace tarvolin {

// Words the progress display of an action: a title chosen by its kind, the counts taken from the
// latest progress, and a fixed notice for stopping.
std::string ProgressTitle(Action action) {
  switch (action) {
    case Action::kMove:
      return "Перенос"_w;
    case Action::kDelete:
      return "Удаление"_w;
    case Action::kCopy:
      // Copying leaves the switch for the return below it, which also gives a value outside the
      // cases a title.
      break;
  }
  return "Копирование"_w;
}

std::string ProgressCounts(const ActionProgress& progress) {
  return "Файлов: "_w + std::to_string(progress.filesDone) + " из "_w +
         std::to_string(progress.filesTotal) + "\nДанных: "_w + SizeInUnits(progress.bytesDone) +
         " из "_w + SizeInUnits(progress.bytesTotal);
}

std::string ProgressStopping() {
  return "Отмена: работа остановится после текущего файла…"_w;
}

}  // namespace tarvolin
