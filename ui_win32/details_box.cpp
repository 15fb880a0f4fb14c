// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_win32/details_box.h"

#include <algorithm>

#include "platform/windows/text.h"
#include "ui_win32/modal_box.h"

namespace tarvolin::win {
namespace {

// The most lines the list shows at once; the rest scroll.
constexpr int kShownLines = 12;

// The edit control breaks lines at "\r\n" only.
std::wstring EditLines(const std::wstring& text) {
  std::wstring lines;
  // The reserve allows for one added character in 16, which covers texts whose lines average 16
  // characters or more without growing the string.
  lines.reserve(text.size() + text.size() / 16);
  for (wchar_t c : text) {
    // Each '\n' gets a '\r' before it, so "a\nb" becomes "a\r\nb"; the input is expected to hold
    // bare '\n' breaks.
    if (c == L'\n') {
      lines += L'\r';
    }
    lines += c;
  }
  return lines;
}

}  // namespace

// The sizes are worked out first, because the box is created at its final size and the controls
// are then stacked from the top margin down.
void RunDetailsBox(HWND owner, const wchar_t* caption, const std::string& text,
                   const std::string& details, const std::function<void(HWND box)>& shown) {
  const int dpi = owner != nullptr ? static_cast<int>(GetDpiForWindow(owner))
                                   : static_cast<int>(GetDpiForSystem());
  const auto scale = [dpi](int design) { return MulDiv(design, dpi, 96); };
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                             static_cast<UINT>(dpi));
  HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);

  const std::wstring message = WideFromProgram(text);
  const std::wstring list = EditLines(WideFromProgram(details));
  // This counts lines, not breaks: "a\nb" and "a\nb\n" both give 2, and empty details give 1.
  const int lineCount = static_cast<int>(std::count(list.begin(), list.end(), L'\n') +
                                         (list.ends_with(L'\n') ? 0 : 1));

  const int margin = scale(12);
  const int width = scale(520);
  const int textWidth = width - 2 * margin;
  // Without an owner this is the screen's context, which serves for measuring as well.
  HDC dc = GetDC(owner);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW fontMetrics{};
  GetTextMetricsW(dc, &fontMetrics);
  RECT textRect{0, 0, textWidth, 0};
  // DT_CALCRECT draws nothing and sets the bottom to the height of the text wrapped at textWidth.
  // The flags match how the static control below wraps and treats ampersands; otherwise its text
  // could be cut off.
  DrawTextW(dc, message.c_str(), static_cast<int>(message.size()), &textRect,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(owner, dc);
  const int line = static_cast<int>(fontMetrics.tmHeight);
  const int textHeight = textRect.bottom;
  // Room for the lines, the frame and the horizontal scroll bar.
  const int listHeight = std::clamp(lineCount, 1, kShownLines) * line + scale(8) +
                         GetSystemMetricsForDpi(SM_CYHSCROLL, static_cast<UINT>(dpi));
  const int buttonHeight = std::max(scale(25), line + scale(10));
  // This sum mirrors the steps of y below, so a changed gap has to change in both places.
  const int height =
      margin + textHeight + scale(8) + listHeight + scale(10) + buttonHeight + margin;

  HWND box = CreateModalBox(owner, caption, width, height, dpi);
  int y = margin;
  AddBoxControl(box, WC_STATICW, message.c_str(), SS_LEFT | SS_NOPREFIX, kDetailsTextId,
                RECT{margin, y, margin + textWidth, y + textHeight}, font);
  y += textHeight + scale(8);
  AddBoxControl(box, WC_EDITW, list.c_str(),
                WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                    ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                kDetailsListId, RECT{margin, y, margin + textWidth, y + listHeight}, font);
  y += listHeight + scale(10);
  const int buttonWidth = std::max(scale(75), 4 * line);
  HWND ok = AddBoxControl(
      box, WC_BUTTONW, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK,
      RECT{(width - buttonWidth) / 2, y, (width + buttonWidth) / 2, y + buttonHeight}, font);
  RunModalBox(owner, box, ok, shown);
  // The controls use the font without owning it, so it is deleted after the box's loop has ended.
  DeleteObject(font);
}

}  // namespace tarvolin::win
