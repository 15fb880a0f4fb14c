// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/check_report.h"

#include "platform/code_page.h"
#include "platform/host_path.h"

namespace tarvolin {

namespace {

// Builds the report of a folder check as one string, and the words of its progress display.
// CheckReportText starts the string with the folder, and AddPage and AddSummary append to it, so
// the order of the calls is the order of the report. A page that was read and lacks nothing adds
// no text; it shows only in the counts.
void AddPage(std::string& text, const PageCheck& page) {
  if (page.error.empty() && page.missing.empty()) {
    return;
  }
  text += ShownPath(page.page) + '\n';
  if (!page.error.empty()) {
    text += "  не прочитана: "_w + page.error + '\n';
  }
  for (const MissingFile& missing : page.missing) {
    text += "  " + ShownPath(missing.path) + "    строка "_w;
    if (missing.via) {
      text += std::to_string(missing.via->line) + " в "_w + ShownPath(missing.via->sheet) +
              " (строка страницы "_w + std::to_string(missing.line) + ')';
    } else {
      text += std::to_string(missing.line);
    }
    text += '\n';
  }
}

void AddSummary(std::string& text, const CheckSummary& summary) {
  for (const std::string& folder : summary.unlistedFolders) {
    text += "папка не прочитана: "_w + ShownPath(folder) + '\n';
  }
  text += "страниц: "_w + std::to_string(summary.pages) + ", названо файлов: "_w +
          std::to_string(summary.filesNamed) + ", нет: "_w + std::to_string(summary.missing) +
          " ("_w + std::to_string(summary.missingFiles) +
          " разных файлов), страниц с отсутствующими файлами: "_w +
          std::to_string(summary.pagesWithMissing);
  if (summary.unreadPages != 0) {
    text += ", не прочитано страниц: "_w + std::to_string(summary.unreadPages);
  }
  if (summary.cancelled) {
    text += ", проверка остановлена до конца"_w;
  }
  text += '\n';
}

}  // namespace

std::string CheckReportText(const std::string& folder, const CheckReport& report) {
  std::string text = "Папка: "_w + ShownPath(folder) + "\n\n"_w;
  for (const PageCheck& page : report.pages) {
    AddPage(text, page);
  }
  // The page count is tested first, so that a folder without pages is not told that its files are
  // all in place. A cancelled check does not get that sentence either, as it may have left pages
  // unchecked.
  if (report.summary.pages == 0) {
    text += "В папке нет страниц.\n"_w;
  } else if (report.summary.Clean() && !report.summary.cancelled) {
    text += "Все файлы страниц на месте.\n"_w;
  }
  AddSummary(text, report.summary);
  return text;
}

std::string CheckProgressTitle() {
  return "Проверка"_w;
}

std::string CheckProgressCounts(const ActionProgress& progress) {
  return "Страниц: "_w + std::to_string(progress.filesDone) + " из "_w +
         std::to_string(progress.filesTotal);
}

std::string CheckProgressStopping() {
  return "Отмена: проверка остановится после страниц в работе…"_w;
}

}  // namespace tarvolin
