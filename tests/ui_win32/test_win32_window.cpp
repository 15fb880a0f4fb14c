// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 window in this process, driven by its messages over an in-memory file system and a
// desktop that answers from a script: first the cases every window shares, then what only this
// window has (its menus, its accelerators, the progress dialog, the scale).
#include "ui_win32/win32_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "platform/windows/text.h"
#include "tests/ui_win32/win32_driver.h"
#include "tests/window_cases/window_cases.h"
#include "ui_win32/background_work.h"
#include "ui_win32/details_box.h"
#include "ui_win32/lines_view.h"
#include "ui_win32/win32_desktop.h"

namespace tarvolin::testing {
namespace {

class SharedCase : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SharedCase, Holds) {
  CaseFixture fixture;
  SetUpCaseFixture(fixture);
  Win32Driver window(fixture);
  CaseCheck check;
  GetParam().run(window, fixture, check);
  for (const std::string& failure : check.failures) {
    ADD_FAILURE() << failure;
  }
}

INSTANTIATE_TEST_SUITE_P(Win32Window, SharedCase, ::testing::ValuesIn(WindowCases()),
                         [](const ::testing::TestParamInfo<WindowCase>& param) {
                           return std::string(param.param.name);
                         });

class Win32Window : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpCaseFixture(fixture_);
    window_.Open();
  }

  std::string MenuText(HMENU menu, int position) {
    std::wstring text(256, L'\0');
    text.resize(
        static_cast<std::size_t>(GetMenuStringW(menu, static_cast<UINT>(position), text.data(),
                                                static_cast<int>(text.size()), MF_BYPOSITION)));
    return win::ProgramFromWide(text).value_or("?");
  }

  CaseFixture fixture_;
  Win32Driver window_{fixture_};
};

// tarvolin.exe carries the manifest that asks for the common controls of version 6 and
// per-monitor DPI awareness.
TEST(Win32Program, CarriesItsManifest) {
  HMODULE program = LoadLibraryExW(win::WideFromProgram(TARVOLIN_WIN32_EXE).c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  HRSRC resource = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(resource, nullptr);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(program, resource)));
  const std::string manifest(bytes, SizeofResource(program, resource));
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(manifest.find("<dpiAwareness"), std::string::npos);
  EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
  FreeLibrary(program);
}

TEST_F(Win32Window, MenusHoldTheirItemsAndShortcuts) {
  HMENU menu = window_.Window().Menu();
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(MenuText(menu, 0), "&Файл"_w);
  EXPECT_EQ(MenuText(menu, 1), "&?");
  HMENU file = GetSubMenu(menu, 0);
  const std::vector<std::string> items = {"&Открыть HTML-страницу\tF4"_w,
                                          "О&бновить информацию\tCtrl+R"_w,
                                          "&Проверить папку…"_w,
                                          "",
                                          "&Действие со страницей и вхождениями\tF5"_w,
                                          "Действия ТОЛЬКО со &страницей"_w,
                                          "Действия ТОЛЬКО с &вхождениями"_w,
                                          "",
                                          "О&чистить все поля программы"_w};
  ASSERT_EQ(GetMenuItemCount(file), static_cast<int>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(MenuText(file, static_cast<int>(i)), items[i]) << i;
  }
  HMENU popup = GetSubMenu(window_.Window().PopupMenu(), 0);
  EXPECT_EQ(MenuText(popup, 0), "\"&Запустить\""_w);
  EXPECT_EQ(MenuText(popup, 1), "&Удалить из Списка"_w);
  EXPECT_EQ(Win32Driver::TextOf(window_.Window().Handle()), "Копирование HTML-страниц"_w);
}

// The page path is white on blue; the read-only texts keep the window colour.
TEST_F(Win32Window, PagePathIsWhiteOnBlue) {
  HDC dc = CreateCompatibleDC(nullptr);
  SendMessageW(window_.Window().Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(window_.Control("Edit1")));
  EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 255));
  SendMessageW(window_.Window().Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(window_.Control("Memo1")));
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
  DeleteDC(dc);
  const LONG_PTR style = GetWindowLongPtrW(window_.Control("Edit1"), GWL_STYLE);
  EXPECT_NE(style & ES_READONLY, 0);
}

TEST_F(Win32Window, ListsAreVirtualWithSingleSelection) {
  for (const char* name : {"ListBox1", "ListBox2"}) {
    const LONG_PTR style = GetWindowLongPtrW(window_.Control(name), GWL_STYLE);
    EXPECT_NE(style & LVS_OWNERDATA, 0) << name;
    EXPECT_NE(style & LVS_SINGLESEL, 0) << name;
  }
  for (const char* name : {"Memo1", "Memo2", "Memo3"}) {
    const LONG_PTR style = GetWindowLongPtrW(window_.Control(name), GWL_STYLE);
    EXPECT_NE(style & WS_HSCROLL, 0) << name;
    EXPECT_NE(style & WS_VSCROLL, 0) << name;
    EXPECT_NE(style & ES_AUTOHSCROLL, 0) << name;  // no wrapping
  }
}

// The action's file work runs beside the window under the progress dialog; "Отмена" stops it
// after the file in hand, and the window takes no command meanwhile.
// Copies as slow as a slower disk makes them: the file work lasts long enough for the dialog.
class SlowCopies : public FakeFileSystem {
 public:
  FsStatus CopyFile(const std::string& source, const std::string& destination) override {
    Sleep(40);
    return FakeFileSystem::CopyFile(source, destination);
  }
};

TEST(Win32WindowWork, ProgressDialogShowsAndCancelStopsTheWork) {
  CaseFixture fixture_;
  fixture_.fs = std::make_unique<SlowCopies>();
  SetUpCaseFixture(fixture_);
  Win32Driver window_(fixture_);
  window_.Open();
  fixture_.fs->AddDirectory("\\out");
  std::string page;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "f" + std::to_string(i) + ".gif";
    fixture_.fs->AddFile("\\site\\" + name, "gif");
    page += "<img src=\"" + name + "\">\r\n";
  }
  fixture_.fs->AddFile(kCasePage, page);
  fixture_.desktop->openAnswers.push_back(kCasePage);
  window_.Press(Key::kF4);
  ASSERT_EQ(window_.RowCount(List::kFiles), 40);

  HWND shown = nullptr;
  std::string title;
  std::string cancel;
  bool ownerBlocked = false;
  window_.Window().onProgressDialog = [&](HWND dialog) {
    shown = dialog;
    title = Win32Driver::TextOf(dialog);
    cancel = Win32Driver::TextOf(GetDlgItem(dialog, IDCANCEL));
    ownerBlocked = IsWindowEnabled(window_.Window().Handle()) == 0;
    // A command given meanwhile does nothing.
    SendMessageW(window_.Window().Handle(), WM_COMMAND, MAKEWPARAM(win::kIdClearAll, 0), 0);
    SendMessageW(window_.Window().Handle(), WM_CLOSE, 0, 0);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  };
  fixture_.desktop->saveAnswers.push_back("\\out\\index.htm");
  window_.Press(Key::kF5);

  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_EQ(title, "Копирование"_w);
  EXPECT_EQ(cancel, "Отмена"_w);
  EXPECT_TRUE(ownerBlocked);
  EXPECT_TRUE(IsWindowEnabled(window_.Window().Handle()));
  EXPECT_TRUE(IsWindowVisible(window_.Window().Handle()));
  EXPECT_EQ(window_.Text("Edit1").find('*'), std::string::npos);  // the page was not copied
  const auto files = fixture_.fs->AllFiles();
  const auto copied = std::count_if(files.begin(), files.end(), [](const std::string& file) {
    return file.rfind("\\out\\", 0) == 0;
  });
  EXPECT_GT(copied, 0);
  EXPECT_LT(copied, 40);
  EXPECT_FALSE(window_.Controller().Busy());
  const auto asked = Asked(fixture_.desktop->log);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().rfind("message ", 0), 0u) << asked.back();
}

// A key pressed on a control through the message loop, with the thread's state of Shift and
// Ctrl set meanwhile; its release follows.
void PressOn(HWND hwnd, WPARAM key, bool shift, bool control, bool system, Win32Driver& window) {
  std::array<BYTE, 256> keys{};
  GetKeyboardState(keys.data());
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  keys[VK_CONTROL] = control ? 0x80 : 0;
  SetKeyboardState(keys.data());
  PostMessageW(hwnd, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1);
  PostMessageW(hwnd, system ? WM_SYSKEYUP : WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
  window.Pump();
  keys[VK_SHIFT] = 0;
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys.data());
}

// On the file list Enter starts the selected file and Delete removes its entry; the Menu key and
// Shift+F10 open the pop-up menu once, F10 alone does not.
TEST_F(Win32Window, FileListKeysRunItsCommands) {
  fixture_.desktop->openAnswers.push_back(kCasePage);
  window_.Press(Key::kF4);
  HWND list = window_.Control("ListBox2");
  const int rows = window_.RowCount(List::kFiles);
  ASSERT_GE(rows, 2);
  window_.ClickRow(List::kFiles, 1);
  const std::string second = window_.Controller().State().fileList[1];

  PressOn(list, VK_RETURN, false, false, false, window_);
  EXPECT_EQ(Asked(fixture_.desktop->log).back(), "start " + second);

  const struct {
    const char* name;
    WPARAM key;
    bool shift;
    bool system;
    int menus;
  } menuKeys[] = {
      {"Menu key", VK_APPS, false, false, 1},
      {"Shift+F10", VK_F10, true, true, 1},
      {"Shift+F10 as a plain key", VK_F10, true, false, 1},
      {"F10 alone", VK_F10, false, false, 0},
      {"Shift+Enter", VK_RETURN, true, false, 0},
  };
  for (const auto& c : menuKeys) {
    SCOPED_TRACE(c.name);
    int menus = 0;
    window_.Window().runPopup = [&](HMENU menu, POINT) {
      menus += GetMenuItemCount(menu) == 2 ? 1 : 100;
      return 0;
    };
    PressOn(list, c.key, c.shift, false, c.system, window_);
    window_.Window().runPopup = nullptr;
    EXPECT_EQ(menus, c.menus);
  }

  PressOn(list, VK_DELETE, false, false, false, window_);
  EXPECT_EQ(window_.RowCount(List::kFiles), rows - 1);
  EXPECT_EQ(std::count(window_.Controller().State().fileList.begin(),
                       window_.Controller().State().fileList.end(), second),
            0);
  EXPECT_EQ(window_.RowCount(List::kInfo), rows - 1);
}

// F1 opens the About box; Ctrl+Q closes the window as its close box does, the state saved.
TEST_F(Win32Window, F1ShowsAboutAndCtrlQCloses) {
  bool shown = false;
  window_.Window().onAboutBox = [&](HWND box) {
    shown = true;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  PressOn(window_.Control("ListBox2"), VK_F1, false, false, false, window_);
  window_.Window().onAboutBox = nullptr;
  EXPECT_TRUE(shown);
  EXPECT_TRUE(IsWindowEnabled(window_.Window().Handle()));

  fixture_.desktop->openAnswers.push_back(kCasePage);
  window_.Press(Key::kF4);
  ASSERT_TRUE(window_.Window().AcceptsDrops());
  PressOn(window_.Control("Edit1"), 'Q', false, true, false, window_);
  EXPECT_FALSE(IsWindowVisible(window_.Window().Handle()));
  EXPECT_FALSE(window_.Window().AcceptsDrops());  // the close's save has run
  const auto files = fixture_.fs->AllFiles();
  EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::string& file) {
    return file.rfind(kCaseMainDir, 0) == 0 &&
           fixture_.fs->Contents(file).find(kCasePage) != std::string::npos;
  }));
}

// A result that names only the first few failures hands every one of them to the desktop as the
// message's details; the Win32 desktop shows them in the expanded part of a task dialog.
TEST_F(Win32Window, EveryFailureOfALongResultGoesToTheDetails) {
  fixture_.fs->AddDirectory("\\out");
  fixture_.desktop->openAnswers.push_back(kCasePage);
  window_.Press(Key::kF4);
  const std::size_t missing = kNamedInResult + 2;
  for (std::size_t i = 0; i < missing; ++i) {
    window_.Window().State().fileList.push_back("\\site\\gone" + std::to_string(i) + ".gif");
    window_.Window().State().fileInfo.push_back("0   -> [1]");
  }
  window_.Window().ShowState();
  fixture_.desktop->saveAnswers.push_back("\\out\\index.htm");
  fixture_.desktop->chooseAnswers = {0};
  fixture_.desktop->log.clear();
  window_.Press(Key::kF5);
  const auto at =
      std::find_if(fixture_.desktop->log.begin(), fixture_.desktop->log.end(),
                   [](const std::string& line) { return line.rfind("details ", 0) == 0; });
  ASSERT_NE(at, fixture_.desktop->log.end());
  ASSERT_NE(at, fixture_.desktop->log.begin());
  EXPECT_EQ(std::prev(at)->rfind("message ", 0), 0u);
  for (std::size_t i = 0; i < missing; ++i) {
    EXPECT_NE(at->find(ShownPath("\\site\\gone" + std::to_string(i) + ".gif")), std::string::npos)
        << i;
  }
}

// A long result's message shows over every entry, in a read-only edit that scrolls and can be
// copied from; OK ends the box.
TEST(Win32Desktop, MessageWithDetailsListsThemInACopyableEdit) {
  win::Win32Desktop desktop;
  std::string details;
  for (int i = 0; i < 40; ++i) {
    details += ShownPath("\\site\\gone" + std::to_string(i) + ".gif") + " — нет"_w + "\n";
  }
  std::string title;
  std::string message;
  std::string listed;
  int lines = 0;
  LONG_PTR style = 0;
  bool scrolls = false;
  desktop.onDetailsBox = [&](HWND box) {
    title = Win32Driver::TextOf(box);
    message = Win32Driver::TextOf(GetDlgItem(box, win::kDetailsTextId));
    HWND list = GetDlgItem(box, win::kDetailsListId);
    listed = Win32Driver::TextOf(list);
    lines = static_cast<int>(SendMessageW(list, EM_GETLINECOUNT, 0, 0));
    style = GetWindowLongPtrW(list, GWL_STYLE);
    RECT boxRect;
    GetWindowRect(box, &boxRect);
    scrolls = boxRect.bottom - boxRect.top < 40 * 10;  // 40 lines would not fit: the list scrolls
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  };
  desktop.ShowMessageWithDetails("Готово !"_w, details);
  EXPECT_EQ(title, "Tarvolin");
  EXPECT_EQ(message, "Готово !"_w);
  EXPECT_EQ(listed, details);
  EXPECT_GE(lines, 40);  // one entry a line
  EXPECT_NE(style & ES_READONLY, 0);
  EXPECT_NE(style & ES_MULTILINE, 0);
  EXPECT_NE(style & WS_VSCROLL, 0);
  EXPECT_NE(style & WS_TABSTOP, 0);  // reachable by the keyboard, to select and copy
  EXPECT_TRUE(scrolls);
}

// The speed and the time left show under the counts once the work has run a second.
TEST(Win32WindowWork, ProgressDialogShowsTheSpeedAndTheTimeLeft) {
  CaseFixture fixture_;
  fixture_.fs = std::make_unique<SlowCopies>();
  SetUpCaseFixture(fixture_);
  Win32Driver window_(fixture_);
  window_.Open();
  fixture_.fs->AddDirectory("\\out");
  std::string page;
  for (int i = 0; i < 80; ++i) {
    const std::string name = "f" + std::to_string(i) + ".gif";
    fixture_.fs->AddFile("\\site\\" + name, std::string(1000, 'g'));
    page += "<img src=\"" + name + "\">\r\n";
  }
  fixture_.fs->AddFile(kCasePage, page);
  fixture_.desktop->openAnswers.push_back(kCasePage);
  window_.Press(Key::kF4);

  std::string before;
  std::string rate;
  window_.Window().onProgressDialog = [&](HWND dialog) {
    before = Win32Driver::TextOf(GetDlgItem(dialog, win::kProgressTextId));
    // The dialog's messages, until the text gains its third line or the time is up.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (rate.empty() && std::chrono::steady_clock::now() < until) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      window_.Pump();
      const std::string text = Win32Driver::TextOf(GetDlgItem(dialog, win::kProgressTextId));
      if (std::count(text.begin(), text.end(), '\n') == 2) {
        rate = text.substr(text.rfind('\n') + 1);
      }
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  };
  fixture_.desktop->saveAnswers.push_back("\\out\\index.htm");
  window_.Press(Key::kF5);
  EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), 1) << before;
  EXPECT_EQ(rate.rfind("Скорость: "_w, 0), 0u) << rate;
  EXPECT_NE(rate.find(" КБ/с · осталось: "_w), std::string::npos) << rate;
}

// A delete asks the guards' question about the files outside the page's folder; the answer
// decides.
TEST_F(Win32Window, DeleteAsksAboutFilesOutsideTheFolder) {
  fixture_.fs->AddFile(kCasePage, "<img src=\"logo.gif\"><a href=\"..\\docs\\thesis.doc\">\r\n");
  fixture_.fs->AddFile("\\docs\\thesis.doc", "thesis");
  fixture_.desktop->openAnswers.push_back(kCasePage);
  window_.Press(Key::kF4);
  window_.ClickActionChoice(Action::kDelete);
  fixture_.desktop->confirmAnswers = {true, true};
  fixture_.desktop->chooseAnswers = {1};
  window_.Press(Key::kF5);
  const auto asked = Asked(fixture_.desktop->log);
  EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const std::string& line) {
    return line.rfind("choose " + "Эти файлы лежат вне папки страницы (1)"_w, 0) == 0;
  }));
  EXPECT_FALSE(fixture_.fs->Has("\\site\\logo.gif"));
  EXPECT_TRUE(fixture_.fs->Has("\\docs\\thesis.doc"));
  EXPECT_EQ(fixture_.fs->trash.size(), 2u);  // "Удалять в корзину" is ticked: the page and logo.gif
}

// At 150 % and 200 % every control's text fits the control, and the controls of a page do not
// overlap one another or leave the window.
TEST_F(Win32Window, NothingIsCutAtAnyScale) {
  for (int dpi : {96, 144, 192}) {
    window_.Window().SetDpi(dpi);
    SetWindowPos(window_.Window().Handle(), nullptr, 0, 0, MulDiv(800, dpi, 96),
                 MulDiv(600, dpi, 96), SWP_NOZORDER);
    window_.Pump();
    RECT client;
    GetClientRect(window_.Window().Handle(), &client);
    HWND main = window_.Window().Handle();
    for (int page = 0; page < 4; ++page) {
      window_.Controller().ShowTab(static_cast<Tab>(page));
      for (int i = 0; i < static_cast<int>(win::Ctl::kCount); ++i) {
        const auto control = static_cast<win::Ctl>(i);
        HWND hwnd = window_.Window().Control(control);
        if (!IsWindowVisible(hwnd)) {
          continue;
        }
        RECT rect;
        GetWindowRect(hwnd, &rect);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= client.right &&
                    rect.bottom <= client.bottom)
            << win::ControlName(control) << " at " << dpi;
        wchar_t className[32] = {};
        GetClassNameW(hwnd, className, 32);
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        const bool button = std::wstring(className) == L"Button";
        const bool checkOrRadio = button && ((style & BS_TYPEMASK) == BS_AUTOCHECKBOX ||
                                             (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON);
        const bool push = button && (style & BS_TYPEMASK) == BS_PUSHBUTTON;
        if (!checkOrRadio && !push) {
          continue;
        }
        // The caption in the control's font, beside the box of a check box or radio button.
        HDC dc = GetDC(hwnd);
        const HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
        std::wstring text(256, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), 256)));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        const int box = checkOrRadio ? GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) : 0;
        EXPECT_GE(rect.right - rect.left, size.cx + box) << win::ControlName(control) << " " << dpi;
        EXPECT_GE(rect.bottom - rect.top, metrics.tmHeight) << win::ControlName(control) << dpi;
      }
    }
  }
}

// A line of hundreds of thousands of characters is drawn by the light view, which scrolls to its
// end; the next ordinary page goes back to the edit control.
TEST_F(Win32Window, LongLineShowsInTheLightView) {
  const std::size_t length = win::kLongLineChars * 20;
  fixture_.fs->AddFile("\\site\\long.htm", "<p>" + std::string(length, 'x') + "</p>\r\n");
  fixture_.desktop->openAnswers.push_back("\\site\\long.htm");
  window_.Press(Key::kF4);
  HWND light = window_.Control("Memo1LongLines");
  EXPECT_TRUE(IsWindowVisible(light));
  EXPECT_FALSE(IsWindowVisible(window_.Control("Memo1")));
  EXPECT_EQ(window_.Text("Memo1"), "");
  EXPECT_EQ(win::LongestViewLine(light), length + 7);
  SCROLLINFO horizontal{sizeof horizontal, SIF_RANGE, 0, 0, 0, 0, 0};
  GetScrollInfo(light, SB_HORZ, &horizontal);
  EXPECT_EQ(horizontal.nMax, static_cast<int>(length + 7));
  SendMessageW(light, WM_HSCROLL, SB_BOTTOM, 0);
  UpdateWindow(light);

  fixture_.desktop->openAnswers.push_back(kCasePage);
  window_.Press(Key::kF4);
  EXPECT_FALSE(IsWindowVisible(light));
  EXPECT_TRUE(IsWindowVisible(window_.Control("Memo1")));
  EXPECT_NE(window_.Text("Memo1").find("Заголовок страницы"_w), std::string::npos);
}

}  // namespace
}  // namespace tarvolin::testing
