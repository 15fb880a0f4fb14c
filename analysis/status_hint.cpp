// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/status_hint.h"

#include "platform/code_page.h"

namespace tarvolin {
namespace {

std::string WebPathsAdvice(HintReader reader) {
  if (reader == HintReader::kCommandLine) {
    return " — запустите с --web-paths"_w;
  }
  return " — включите её в «Настройках» и нажмите Ctrl+R"_w;
}

// Starts in lower case so that StatusHint can place it mid-sentence; Capitalised raises the first
// letter where it opens the hint.
std::string MoreFiles(std::size_t count) {
  return "настройка «Пути как в браузере» найдёт ещё файлов: "_w + std::to_string(count);
}

std::string UnheldNames(std::size_t count) {
  return "имён с байтами не из UTF-8: "_w + std::to_string(count) +
         ", они помечены как отсутствующие («? »)"_w;
}

std::string Capitalised(std::string text) {
  // The texts start with Russian letters, whose capitals lie 0x20 below them.
  if (!text.empty() && static_cast<unsigned char>(text[0]) >= 0xE0) {
    text[0] = static_cast<char>(static_cast<unsigned char>(text[0]) - 0x20);
  }
  return text;
}

}  // namespace

std::string StatusHint(const PageNotes& notes, HintReader reader) {
  const bool moreFiles = notes.filesForWebPaths > 0;
  // The first matching case wins, so the combined cases must stand before the single ones, or half
  // of their message would be lost.
  if (notes.utf8Unread && moreFiles) {
    return "Страница в UTF-8, и "_w + MoreFiles(notes.filesForWebPaths) + WebPathsAdvice(reader);
  }
  if (notes.utf8Unread) {
    return "Страница в UTF-8: её текст и имена прочтёт настройка «Пути как в браузере»"_w +
           WebPathsAdvice(reader);
  }
  // The advice says «её», so the text before it must name the setting.
  if (moreFiles) {
    return Capitalised(MoreFiles(notes.filesForWebPaths)) + WebPathsAdvice(reader);
  }
  if (notes.readAsUtf8 && notes.unheldNames > 0) {
    return "Страница прочитана как UTF-8; "_w + UnheldNames(notes.unheldNames);
  }
  if (notes.readAsUtf8) {
    return "Страница прочитана как UTF-8"_w;
  }
  if (notes.unheldNames > 0) {
    return Capitalised(UnheldNames(notes.unheldNames));
  }
  return {};
}

}  // namespace tarvolin
