// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_win32/about_box.h"

#include <algorithm>
#include <array>

#include "platform/windows/text.h"
#include "tarvolin_version.h"
#include "ui_win32/modal_box.h"

namespace tarvolin::win {
namespace {

// Builds a modal box of static texts, an icon and an OK button, sized by text measured beforehand.
// Distances are design units at 96 dpi scaled to the given dpi, while text heights come from the
// caller's font and a larger bold copy of it. The work runs in order: measure, create the box at
// its full size, place the controls from top to bottom, run it. The height sum and the placement
// repeat the same steps, so they must change together. Ascii widens char by char, which suits
// plain ASCII text alone.
std::wstring Ascii(const char* text) {
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

}  // namespace

void RunAboutBox(HWND owner, HFONT font, int dpi, const std::string& shownFolder,
                 const std::function<void(HWND box)>& shown) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto scale = [dpi](int design) { return MulDiv(design, dpi, 96); };

  LOGFONTW bold{};
  GetObjectW(font, sizeof bold, &bold);
  bold.lfWeight = FW_BOLD;
  // Multiplies before dividing, since 3 / 2 alone would be 1 in integers. The sign, which tells
  // character height from cell height, is kept: -12 becomes -18.
  bold.lfHeight = bold.lfHeight * 3 / 2;
  HFONT nameFont = CreateFontIndirectW(&bold);

  // "Version  1.02  от  15.12.1998,  GPL-3.0-or-later": the version, its date and the licence.
  const std::wstring version =
      L"Version  " + Ascii(kVersion) + L"  от  " + Ascii(kReleaseDate) + L",  " + Ascii(kLicence);
  const std::wstring folder =
      L"Настройки и списки программы хранятся в папке  " + WideFromProgram(shownFolder);
  struct Note {
    int id;
    std::wstring text;
  };
  const std::array<Note, 4> notes = {{
      {kAboutCommentsId,
       L"Программа считывает текст заданной HTML-странички и все файлы, на которые есть ссылки "
       L"на страничке."},
      {kAboutLocalId,
       L"Программа предназначена для работы только с локальными файлами !  То есть, программа "
       L"копирует, переносит или удаляет только те файлы, которые размещены на Вашем "
       L"компьютере."},
      {kAboutRecursionId,
       L"При этом рекурсия не поддерживается. То есть, если на заданной страничке есть ссылки на "
       L"другие странички, то файлы, \"входящие\" в эти другие странички не учитываются."},
      {kAboutFolderId, folder},
  }};

  // The notes wrap within the panel's width of the design; their heights come from the font.
  const int margin = scale(8);
  const int textWidth = scale(329) - 2 * scale(8);
  HDC dc = GetDC(owner);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  std::array<int, 4> noteHeights{};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // DT_CALCRECT draws nothing: it keeps the given width and moves the bottom down to fit the
    // wrapped lines. DT_NOPREFIX matches the SS_NOPREFIX of the controls, so that an ampersand
    // measures as it shows.
    RECT rect{0, 0, textWidth, 0};
    DrawTextW(dc, notes[i].text.c_str(), static_cast<int>(notes[i].text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    noteHeights[i] = rect.bottom;
  }
  SelectObject(dc, nameFont);
  TEXTMETRICW nameMetrics{};
  GetTextMetricsW(dc, &nameMetrics);
  // Puts the original font back before the release; nameFont must not be selected in a device
  // context when it is deleted.
  SelectObject(dc, old);
  ReleaseDC(owner, dc);
  const int line = static_cast<int>(metrics.tmHeight);
  // The icon's row must also hold the name above the version: with heights of 24 and 16 at 96 dpi
  // they need 48, so the 57 of the icon decides.
  const int iconSize =
      std::max(scale(57), static_cast<int>(nameMetrics.tmHeight) + line + scale(8));
  // At 96 dpi with a line of 16 and a row of 57 this starts at 8 + 57 + 8 + 16 + 8 = 97, before
  // the notes are added.
  int contentHeight = margin + iconSize + scale(8) + line + scale(8);
  for (int height : noteHeights) {
    contentHeight += height + scale(8);
  }
  const int buttonHeight = std::max(scale(25), line + scale(10));
  const int width = textWidth + 2 * scale(8) + 2 * margin;
  const int height = margin + contentHeight + margin + buttonHeight + margin;

  HWND box = CreateModalBox(owner, L"Краткая информация", width, height, dpi);
  const auto child = [&](const wchar_t* className, const std::wstring& text, DWORD childStyle,
                         int id, int x, int y, int w, int h, HFONT childFont) {
    return AddBoxControl(box, className, text.c_str(), childStyle, id, RECT{x, y, x + w, y + h},
                         childFont);
  };
  child(WC_STATICW, L"", SS_SUNKEN, -1, margin, margin, width - 2 * margin, contentHeight, font);
  const int left = margin + scale(8);
  int y = margin + scale(8);
  HWND icon =
      child(WC_STATICW, L"", SS_ICON | SS_CENTERIMAGE, -1, left, y, scale(65), iconSize, font);
  HICON programIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  // Falls back to the system's stock icon when the program has no icon resource 1. Icons from
  // LoadIconW are shared, so they are not destroyed here.
  SendMessageW(icon, STM_SETICON,
               reinterpret_cast<WPARAM>(
                   programIcon != nullptr ? programIcon : LoadIconW(nullptr, IDI_APPLICATION)),
               0);
  const int nameLeft = left + scale(65) + scale(8);
  // Name and version are placed up from the bottom of the icon's row: with a row of 57, a line of
  // 16 and a name of 24, the version starts 41 below y and the name 13 below it.
  child(WC_STATICW, L"Tarvolin", SS_NOPREFIX, kAboutProductId, nameLeft,
        y + iconSize - line - scale(4) - nameMetrics.tmHeight, textWidth - scale(73),
        nameMetrics.tmHeight, nameFont);
  child(WC_STATICW, version, SS_NOPREFIX, kAboutVersionId, nameLeft, y + iconSize - line,
        textWidth - scale(73), line, font);
  y += iconSize + scale(8);
  child(WC_STATICW, L"© Tarvolin developers", SS_NOPREFIX, kAboutCopyrightId, left, y, textWidth,
        line, font);
  y += line + scale(8);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    child(WC_STATICW, notes[i].text, SS_NOPREFIX, notes[i].id, left, y, textWidth, noteHeights[i],
          font);
    y += noteHeights[i] + scale(8);
  }
  // Four line heights let the button grow with a large font.
  const int buttonWidth = std::max(scale(75), 4 * line);
  HWND ok = child(WC_BUTTONW, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, (width - buttonWidth) / 2,
                  margin + contentHeight + margin, buttonWidth, buttonHeight, font);

  RunModalBox(owner, box, ok, shown);
  // A static control does not own the font it is given, so the font is deleted here, once the
  // modal run is over and the name no longer needs it.
  DeleteObject(nameFont);
}

}  // namespace tarvolin::win
