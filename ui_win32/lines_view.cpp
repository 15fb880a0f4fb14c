// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_win32/lines_view.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/windows/text.h"

namespace tarvolin::win {
namespace {

// Draws the visible part of a long text in a child window of its own class. Each window has a
// View, made at WM_NCCREATE and deleted at WM_NCDESTROY, through which the window procedure and
// the functions called from outside share the text, the scroll position and the measures of the
// font. A new text, size, DPI or scroll position goes through UpdateScrollBars, which tells the
// system the range and position, and Paint starts at the row and column kept in the View.
constexpr wchar_t kLinesClass[] = L"TarvolinLinesView";

struct View {
  const TextLines* lines = nullptr;
  std::size_t longest = 0;
  std::size_t top = 0;   // the first row in sight
  std::size_t left = 0;  // the first column in sight
  HFONT font = nullptr;
  // Both sizes are nonzero from the start, because UpdateScrollBars divides by them and a WM_SIZE
  // can come before SetViewDpi has measured the font.
  int rowHeight = 16;
  int charWidth = 8;
};

// The view's data, or nullptr before WM_NCCREATE, after WM_NCDESTROY and for a view that could
// not be created.
View* Find(HWND hwnd) {
  return hwnd != nullptr ? reinterpret_cast<View*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))
                         : nullptr;
}

View& Of(HWND hwnd) {
  return *Find(hwnd);
}

// Scroll bars work with int positions, so a larger count is held at INT_MAX.
int Clamp(std::size_t value) {
  return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

std::size_t Rows(const View& view) {
  return view.lines != nullptr ? view.lines->Count() : 0;
}

void UpdateScrollBars(HWND hwnd) {
  View& view = Of(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  const int visibleRows = std::max(1, static_cast<int>(client.bottom) / view.rowHeight);
  const int visibleColumns = std::max(1, static_cast<int>(client.right) / view.charWidth);
  SCROLLINFO vertical{sizeof vertical,
                      SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                      0,
                      Clamp(Rows(view)),
                      static_cast<UINT>(visibleRows),
                      Clamp(view.top),
                      0};
  // nMax is the index of the last row: 100 rows give 99, and with a page of 20 the greatest
  // position is 99 - 20 + 1 = 80, where the last row sits at the bottom. No rows give 0.
  vertical.nMax = std::max(0, vertical.nMax - 1);
  SetScrollInfo(hwnd, SB_VERT, &vertical, TRUE);
  SCROLLINFO horizontal{sizeof horizontal,
                        SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                        0,
                        Clamp(view.longest),
                        static_cast<UINT>(visibleColumns),
                        Clamp(view.left),
                        0};
  // Here nMax stays the length itself, which leaves one empty column past the longest line at the
  // far right.
  SetScrollInfo(hwnd, SB_HORZ, &horizontal, TRUE);
}

void Scroll(HWND hwnd, int bar, WPARAM request) {
  View& view = Of(hwnd);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, bar, &info);
  // The position is signed, so that a step up from row 0 gives -1, which the clamp below brings
  // back to 0.
  long long position =
      bar == SB_VERT ? static_cast<long long>(view.top) : static_cast<long long>(view.left);
  switch (LOWORD(request)) {
    case SB_LINEUP:
      --position;
      break;
    case SB_LINEDOWN:
      ++position;
      break;
    case SB_PAGEUP:
      position -= info.nPage;
      break;
    case SB_PAGEDOWN:
      position += info.nPage;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // This is the 32-bit track position; the one packed into the message has 16 bits and could
      // not name a row beyond 65535.
      position = info.nTrackPos;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    default:
      return;
  }
  const long long most = std::max<long long>(0, info.nMax - static_cast<long long>(info.nPage) + 1);
  position = std::clamp<long long>(position, 0, most);
  (bar == SB_VERT ? view.top : view.left) = static_cast<std::size_t>(position);
  UpdateScrollBars(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Paint(HWND hwnd) {
  View& view = Of(hwnd);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  // The window class has no background brush, so the old contents are cleared here.
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ old = SelectObject(dc, view.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // The two extra columns cover the one cut off by the division and the small left margin: a width
  // of 805 at 8 per character gives 100 + 2 = 102.
  const std::size_t columns = static_cast<std::size_t>(client.right / view.charWidth) + 2;
  for (std::size_t row = view.top, y = 0; row < Rows(view) && static_cast<int>(y) < client.bottom;
       ++row, y += static_cast<std::size_t>(view.rowHeight)) {
    const std::string_view line = (*view.lines)[row];
    // The line ends before the first column in sight. Its row stays blank, and substr is kept from
    // a start beyond the end, which would throw.
    if (line.size() <= view.left) {
      continue;
    }
    const std::wstring shown = WideFromProgram(line.substr(view.left, columns));
    TextOutW(dc, 2, static_cast<int>(y), shown.c_str(), static_cast<int>(shown.size()));
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &paint);
}

LRESULT CALLBACK LinesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new View));
  }
  if (Find(hwnd) == nullptr) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  switch (message) {
    case WM_NCDESTROY:
      if (Of(hwnd).font != nullptr) {
        DeleteObject(Of(hwnd).font);
      }
      delete &Of(hwnd);
      // With the slot zeroed, Find returns nullptr and later calls for this window do nothing.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_SIZE:
      UpdateScrollBars(hwnd);
      return 0;
    case WM_VSCROLL:
      Scroll(hwnd, SB_VERT, wParam);
      return 0;
    case WM_HSCROLL:
      Scroll(hwnd, SB_HORZ, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      // Each wheel message moves three rows; the sign of the delta counts, not its size.
      for (int i = 0; i < 3; ++i) {
        Scroll(hwnd, SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

bool NeedsLightView(const TextLines& text) {
  std::size_t bytes = 0;
  for (const std::string_view line : text) {
    if (line.size() > kLongLineChars) {
      return true;
    }
    // The added 1 stands for the line break, so a text of very many short or empty lines also
    // reaches the limit.
    bytes += line.size() + 1;
  }
  return bytes > kLargeTextBytes;
}

HWND CreateLinesView(HWND parent, int id) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = LinesProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
  windowClass.lpszClassName = kLinesClass;
  // For a second view the class already exists; the call then fails and the registered class is
  // used.
  RegisterClassExW(&windowClass);
  HWND view = CreateWindowExW(
      WS_EX_CLIENTEDGE, kLinesClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL, 0,
      0, 10, 10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  SetViewDpi(view, 96);
  return view;
}

void SetViewLines(HWND hwnd, const TextLines* lines) {
  if (Find(hwnd) == nullptr) {
    return;
  }
  View& view = Of(hwnd);
  view.lines = lines;
  view.longest = 0;
  view.top = 0;
  view.left = 0;
  if (lines != nullptr) {
    // The whole text is walked once here, so that scrolling and painting need no search for the
    // longest line.
    for (const std::string_view line : *lines) {
      view.longest = std::max(view.longest, line.size());
    }
  }
  UpdateScrollBars(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

std::size_t LongestViewLine(HWND view) {
  return Find(view) != nullptr ? Of(view).longest : 0;
}

void SetViewDpi(HWND hwnd, int dpi) {
  if (Find(hwnd) == nullptr) {
    return;
  }
  View& view = Of(hwnd);
  if (view.font != nullptr) {
    DeleteObject(view.font);
  }
  // A negative height asks for the height of the characters rather than of the cell: 10 points
  // give -13 at 96 DPI and -20 at 144 DPI.
  view.font = CreateFontW(-MulDiv(10, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          FIXED_PITCH | FF_MODERN, L"Courier New");
  HDC dc = GetDC(hwnd);
  const HGDIOBJ old = SelectObject(dc, view.font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  view.rowHeight = std::max(1, static_cast<int>(metrics.tmHeight));
  view.charWidth = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
  UpdateScrollBars(hwnd);
}

}  // namespace tarvolin::win
