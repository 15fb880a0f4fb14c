// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_win32/win32_window.h"

#include <uxtheme.h>

#include <algorithm>
#include <array>
#include <utility>

#include "analysis/page_summary.h"
#include "analysis/status_hint.h"
#include "controller/fingerprint.h"
#include "platform/host_path.h"
#include "platform/windows/text.h"
#include "ui_win32/about_box.h"
#include "ui_win32/background_work.h"
#include "ui_win32/lines_view.h"
#include "ui_win32/win32_desktop.h"

namespace tarvolin::win {
namespace {

// Builds the main window out of plain Win32 controls, turns what the user does into calls on the
// controller, and writes the controller's state back into the controls. The constructor makes the
// menus, the window, the controls, the fonts and the layout in that order and then starts the
// controller. Messages enter at WindowProc and go through Handle to OnCommand and OnNotify; Show
// carries a state to the screen and TakeEdits reads the user's settings back. Two flags keep the
// window's own changes from looking like the user's: showing_ while Show fills the controls, and
// syncing_ while one list's selection is copied to the other.
constexpr wchar_t kWindowClass[] = L"TarvolinForm1";

// The sizes of the form's design, in pixels at 96 dots per inch; a control gets more when its
// text needs more, so that nothing is cut at any scale.
constexpr int kTopBarHeight = 41;
// Least width of both the action choice in the top bar and the charset choice above the page text.
constexpr int kChoiceWidth = 263;
// Least width of the info column on page 0 and of the extension column on page 3.
constexpr int kColumnWidth = 145;
constexpr int kCharsetBarHeight = 49;
// Takes in the frame around the page links; Layout raises it when the caption and four lines of
// text need more.
constexpr int kPageLinksHeight = 115;
constexpr int kBottomBarHeight = 30;
constexpr int kHintHeight = 34;

// The most characters of an entry a list row shows.
constexpr std::size_t kShownEntryChars = 4096;

// Indexed by the value of Ctl, so the order here must be the order of the enumerators. A name put
// in the wrong place still compiles and would make Control(name) return another control.
constexpr std::array<const char*, static_cast<std::size_t>(Ctl::kCount)> kNames = {
    "Panel1",         "RG2",
    "RG2.0",          "RG2.1",
    "RG2.2",          "GroupBox3",
    "Edit1",          "TN1",
    "GroupBox1",      "ListBox1",
    "GroupBox2",      "ListBox2",
    "RadioGroup1",    "RadioGroup1.0",
    "RadioGroup1.1",  "GroupBox4",
    "Memo1",          "Memo2",
    "GroupBox7",      "Memo3",
    "GroupBox5",      "Memo4",
    "Label3",         "CheckBox1",
    "CheckBox5",      "GroupBox6",
    "Label1",         "CheckBox2",
    "GroupBox8",      "CheckBox3",
    "Button1",        "CheckBox4",
    "CheckBox6",      "Panel2",
    "Label2",         "Label5",
    "Label4",         "Memo1LongLines",
    "Memo2LongLines", "Memo3LongLines"};

// The controls of each page of the notebook.
const std::array<std::vector<Ctl>, 4> kPages = {{
    {Ctl::GroupBox1, Ctl::ListBox1, Ctl::GroupBox2, Ctl::ListBox2},
    {Ctl::RadioGroup1, Ctl::RadioGroup1Windows, Ctl::RadioGroup1Koi8r, Ctl::GroupBox4, Ctl::Memo1,
     Ctl::Memo1LongLines},
    {Ctl::Memo2, Ctl::GroupBox7, Ctl::Memo3, Ctl::Memo2LongLines, Ctl::Memo3LongLines},
    {Ctl::GroupBox5, Ctl::Memo4, Ctl::Label3, Ctl::CheckBox1, Ctl::CheckBox5, Ctl::GroupBox6,
     Ctl::Label1, Ctl::CheckBox2, Ctl::GroupBox8, Ctl::CheckBox3, Ctl::Button1, Ctl::CheckBox4,
     Ctl::CheckBox6},
}};

// The check boxes and the state's option each one shows.
struct OptionBox {
  Ctl control;
  // The same member pointer serves both ways: Show reads the state through it to set the box, and
  // OnCommand hands it to SetOption when the box is clicked.
  bool WindowState::*option;
};
// TakeEdits reads these boxes one by one instead of through this table, so a new option needs a
// row here and a line there.
constexpr std::array<OptionBox, 6> kOptionBoxes = {{
    {Ctl::CheckBox1, &WindowState::lowerCaseNames},
    {Ctl::CheckBox5, &WindowState::useTrash},
    {Ctl::CheckBox2, &WindowState::actOnDrop},
    {Ctl::CheckBox3, &WindowState::webPaths},
    {Ctl::CheckBox4, &WindowState::keepFolders},
    {Ctl::CheckBox6, &WindowState::rewriteCopies},
}};

// Each memo and its light view.
constexpr std::array<std::pair<Ctl, Ctl>, 3> kMemoViews = {{
    {Ctl::Memo1, Ctl::Memo1LongLines},
    {Ctl::Memo2, Ctl::Memo2LongLines},
    {Ctl::Memo3, Ctl::Memo3LongLines},
}};

// The position of a button is its Action value: Show compares the index with state.action and
// OnCommand casts it back. Reordering the buttons here would run a different action from the one
// clicked.
constexpr std::array<Ctl, 3> kActionButtons = {Ctl::RG2Copy, Ctl::RG2Move, Ctl::RG2Delete};
// The position is the index that CharsetIndex and CharsetFromIndex work with.
constexpr std::array<Ctl, 2> kCharsetButtons = {Ctl::RadioGroup1Windows, Ctl::RadioGroup1Koi8r};

// A control counted here gets FrameProc for its background and is put below its siblings by
// CreateControls. A new group box left out would have its inside painted by nobody, since the main
// window clips its children.
bool IsGroupBox(Ctl control) {
  switch (control) {
    case Ctl::RG2:
    case Ctl::GroupBox3:
    case Ctl::GroupBox1:
    case Ctl::GroupBox2:
    case Ctl::RadioGroup1:
    case Ctl::GroupBox4:
    case Ctl::GroupBox7:
    case Ctl::GroupBox5:
    case Ctl::GroupBox6:
    case Ctl::GroupBox8:
      return true;
    default:
      return false;
  }
}

std::wstring Text(HWND control) {
  // The length comes without the terminating zero, so one more character is made room for. The
  // reported length may be larger than the text; the resize to the number actually copied trims
  // it. For "abc" the buffer holds 4, GetWindowTextW returns 3 and 3 remain; an empty control
  // gives an empty string.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Sizes that Layout gets by subtraction turn negative in a very small window and count as 0 here.
// The z-order is left alone because CreateControls has put the frames below what they hold.
void Place(HWND control, int x, int y, int width, int height) {
  SetWindowPos(control, nullptr, x, y, std::max(0, width), std::max(0, height),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// A multi-line edit control starts a new line at CR LF; a lone LF would not break the line.
std::wstring WideLines(const TextLines& memo) {
  return WideFromProgram(memo.Joined("\r\n"));
}

// A frame or a panel fills its inside with its parent's brush for it: the window clips its
// children, so nothing else paints there.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                           DWORD_PTR /*data*/) {
  if (message == WM_ERASEBKGND) {
    const auto dc = reinterpret_cast<HDC>(wParam);
    // The parent's answer comes from OnColour, so the frame of the action choice turns red
    // together with its buttons while the action deletes.
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC, wParam, reinterpret_cast<LPARAM>(hwnd)));
    RECT rect;
    GetClientRect(hwnd, &rect);
    FillRect(dc, &rect, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
    // A nonzero result tells the system that the background is done and needs no further erasing.
    return 1;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

// An initialiser with too few names leaves null pointers at the end of the array, so looking at
// the last one is enough to find a missing name. It says nothing about the order.
static_assert(kNames.back() != nullptr, "every control has its name");

// The opposite of Control(name). The control must be a real one: kCount itself lies past the end
// of the table.
const char* ControlName(Ctl control) {
  return kNames[static_cast<std::size_t>(control)];
}

// The handles start out as null, one for each Ctl value, because CreateWindowExW already sends
// messages to WindowProc, which looks at the last of them to tell whether the controls exist.
MainWindow::MainWindow(FileSystem& fs, Desktop& desktop, std::string mainDir)
    : controller_(*this, fs, desktop, std::move(mainDir)),
      controls_(static_cast<std::size_t>(Ctl::kCount), nullptr) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.lpszClassName = kWindowClass;
  // For a second window in the same process the class is there already; the call then fails and
  // CreateWindowExW uses the class registered before.
  RegisterClassExW(&windowClass);
  // The brush must match the background colour that OnColour sets for the path's text, or the text
  // would stand in boxes of another shade. The red brush pairs with the delete colours in the same
  // way.
  pathBrush_ = CreateSolidBrush(RGB(0, 0, 255));
  redBrush_ = CreateSolidBrush(RGB(255, 0, 0));
  // The menu bar has to exist before the window, which takes menu_ as it is created.
  CreateMenus();
  // The last argument travels in the creation data to WindowProc, which ties this object to the
  // window at WM_NCCREATE.
  hwnd_ = CreateWindowExW(0, kWindowClass, L"Копирование HTML-страниц",
                          WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 435,
                          300, nullptr, menu_, instance, this);
  dpi_ = static_cast<int>(GetDpiForWindow(hwnd_));
  // GetDpiForWindow gives 0 for a handle that is no window; 96 is the scale of the design, at
  // which sizes stay as they are.
  if (dpi_ <= 0) {
    dpi_ = 96;
  }
  // The order matters: UpdateFonts sends the font to the controls just made, Layout measures
  // captions in that font, and FormCreate comes last so that the controller finds a complete
  // window to show its state in.
  CreateControls();
  UpdateFonts();
  Layout();
  controller_.FormCreate();
}

MainWindow::~MainWindow() {
  if (hwnd_ != nullptr) {
    // Taken away first, so that the messages DestroyWindow sends reach DefWindowProcW instead of
    // the members of an object that is being destroyed.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  // This menu is attached to no window and has to be destroyed by hand, which takes its submenu
  // along. The menu bar goes with the window that holds it.
  DestroyMenu(popup_);
  DestroyAcceleratorTable(accelerators_);
  // Deleted after the window, because until then the controls still draw with these fonts and
  // brushes.
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(font_), static_cast<HGDIOBJ>(boldFont_),
                         static_cast<HGDIOBJ>(pathBrush_), static_cast<HGDIOBJ>(redBrush_)}) {
    if (object != nullptr) {
      DeleteObject(object);
    }
  }
}

// Searches the table from the start and returns null for a name that is not in it.
HWND MainWindow::Control(const std::string& name) const {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) {
      return controls_[i];
    }
  }
  return nullptr;
}

void MainWindow::CreateMenus() {
  menu_ = CreateMenu();
  HMENU file = CreatePopupMenu();
  // The key named after the tab is text for the reader; what makes it work is the accelerator
  // table below, so the two must be changed together.
  AppendMenuW(file, MF_STRING, kIdOpen, L"&Открыть HTML-страницу\tF4");
  AppendMenuW(file, MF_STRING, kIdRefresh, L"О&бновить информацию\tCtrl+R");
  AppendMenuW(file, MF_STRING, kIdCheckFolder, L"&Проверить папку…");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, kIdPageAndFiles, L"&Действие со страницей и вхождениями\tF5");
  AppendMenuW(file, MF_STRING, kIdPageOnly, L"Действия ТОЛЬКО со &страницей");
  AppendMenuW(file, MF_STRING, kIdFilesOnly, L"Действия ТОЛЬКО с &вхождениями");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, kIdClearAll, L"О&чистить все поля программы");
  // The bar takes over the drop-down menu, which is then destroyed with it.
  AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&Файл");
  AppendMenuW(menu_, MF_STRING, kIdAbout, L"&?");

  // Just a holder: OnListRightButton opens its first submenu, so the entries belong in items and
  // not directly in popup_.
  popup_ = CreatePopupMenu();
  HMENU items = CreatePopupMenu();
  AppendMenuW(items, MF_STRING, kIdStart, L"\"&Запустить\"");
  AppendMenuW(items, MF_STRING, kIdRemove, L"&Удалить из Списка");
  AppendMenuW(popup_, MF_POPUP, reinterpret_cast<UINT_PTR>(items), L"PopupMenu1");

  // F1 opens the About box; Ctrl+Q closes the window as its close box does.
  std::array<ACCEL, 5> keys = {{
      {FVIRTKEY, VK_F4, kIdOpen},
      {FVIRTKEY | FCONTROL, 'R', kIdRefresh},
      {FVIRTKEY, VK_F5, kIdPageAndFiles},
      {FVIRTKEY, VK_F1, kIdAbout},
      {FVIRTKEY | FCONTROL, 'Q', kIdQuit},
  }};
  // An accelerator arrives as WM_COMMAND with the same id as the menu entry and no control handle,
  // so OnCommand treats the key and the entry alike.
  accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void MainWindow::CreateControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Creates a control at a nominal 10 by 10 pixels, as Layout gives it its real place, and files
  // its handle under its Ctl value.
  const auto make = [&](Ctl control, const wchar_t* className, const wchar_t* text, DWORD style,
                        DWORD exStyle = 0) {
    // The child's id is kIdControls plus the Ctl value. OnCommand looks at the menu ids before it
    // looks at the control, so the two ranges must not overlap.
    HWND hwnd = CreateWindowExW(
        exStyle, className, text, WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 10, 10, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdControls + static_cast<int>(control))),
        instance, nullptr);
    controls_[static_cast<std::size_t>(control)] = hwnd;
    if (IsGroupBox(control) || control == Ctl::Panel1 || control == Ctl::Panel2) {
      SetWindowSubclass(hwnd, FrameProc, 1, 0);
    }
    return hwnd;
  };
  // The bars and the notebook are visible from the start. The controls of the pages are created
  // hidden, and ShowPage brings up those of the chosen tab.
  const DWORD shown = WS_VISIBLE;
  const DWORD group = BS_GROUPBOX | shown;
  const DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP | shown;
  const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
  // With LVS_OWNERDATA the list keeps a row count but no texts. It asks for a text through
  // LVN_GETDISPINFOW when it draws a row, so a long file list need not be copied into the control.
  const DWORD list = LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_NOCOLUMNHEADER |
                     LVS_SHOWSELALWAYS | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL;
  const DWORD memo = ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL |
                     WS_HSCROLL | WS_VSCROLL | WS_TABSTOP;

  make(Ctl::Panel1, WC_STATICW, L"", SS_SUNKEN | shown);
  make(Ctl::RG2, WC_BUTTONW, L"Действие : ", group);
  // WS_GROUP starts the set of radio buttons in which checking one clears the others and the arrow
  // keys move.
  make(Ctl::RG2Copy, WC_BUTTONW, L"Копия", radio | WS_GROUP);
  make(Ctl::RG2Move, WC_BUTTONW, L"Перенос", radio);
  make(Ctl::RG2Delete, WC_BUTTONW, L"Удаление", radio);
  // The action choice is painted red while it deletes: the theme would draw it in its own
  // colours.
  for (Ctl control : {Ctl::RG2, Ctl::RG2Copy, Ctl::RG2Move, Ctl::RG2Delete}) {
    SetWindowTheme(Control(control), L"", L"");
  }
  make(Ctl::GroupBox3, WC_BUTTONW, L"", group);
  make(Ctl::Edit1, WC_EDITW, L"", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP | shown,
       WS_EX_CLIENTEDGE);
  make(Ctl::TN1, WC_TABCONTROLW, L"", WS_TABSTOP | shown);
  // The order of the tabs is the order of kPages and of the Tab values: the tab's index is cast to
  // Tab in OnNotify.
  const std::array<const wchar_t*, 4> tabs = {L"Список файлов", L"Текст HTML-страницы",
                                              L"Список Ссылок", L"Настройки"};
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // The message wants a pointer to writable text, but an insertion just reads it.
    item.pszText = const_cast<wchar_t*>(tabs[i]);
    SendMessageW(Control(Ctl::TN1), TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }

  make(Ctl::GroupBox1, WC_BUTTONW, L"Длина (кб), N строки :", BS_GROUPBOX);
  make(Ctl::ListBox1, WC_LISTVIEWW, L"", list, WS_EX_CLIENTEDGE);
  make(Ctl::GroupBox2, WC_BUTTONW, L"Список файлов (для данной HTML-страницы) : ", BS_GROUPBOX);
  make(Ctl::ListBox2, WC_LISTVIEWW, L"", list, WS_EX_CLIENTEDGE);
  for (Ctl control : {Ctl::ListBox1, Ctl::ListBox2}) {
    HWND view = Control(control);
    ListView_SetExtendedListViewStyle(view, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // A report view shows its rows through a column, even with the column header off. The 100 is a
    // start value that FitListColumn replaces.
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  }
  // Just the file list is subclassed: it has the Enter, Delete and menu keys and the right-button
  // menu. The info list beside it keeps its standard behaviour.
  SetWindowSubclass(Control(Ctl::ListBox2), ListProc, 1, reinterpret_cast<DWORD_PTR>(this));

  make(Ctl::RadioGroup1, WC_BUTTONW, L"Кодировка : ", BS_GROUPBOX);
  // WS_GROUP ends the group of the action buttons here; without it, choosing a charset would clear
  // the chosen action.
  make(Ctl::RadioGroup1Windows, WC_BUTTONW, L"Windows", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP);
  make(Ctl::RadioGroup1Koi8r, WC_BUTTONW, L"KOI8-r", BS_AUTORADIOBUTTON | WS_TABSTOP);
  make(Ctl::GroupBox4, WC_BUTTONW, L"", BS_GROUPBOX);
  make(Ctl::Memo1, WC_EDITW, L"", memo, WS_EX_CLIENTEDGE);

  make(Ctl::Memo2, WC_EDITW, L"", memo, WS_EX_CLIENTEDGE);
  make(Ctl::GroupBox7, WC_BUTTONW, L"Только HTM (HTML) : ", BS_GROUPBOX);
  make(Ctl::Memo3, WC_EDITW, L"", memo, WS_EX_CLIENTEDGE);

  make(Ctl::GroupBox5, WC_BUTTONW, L"Расширения файлов : ", BS_GROUPBOX);
  make(Ctl::Memo4, WC_EDITW, L"",
       ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
       WS_EX_CLIENTEDGE);
  make(Ctl::Label3, WC_STATICW, L"Вставьте дополнительно, что нужно", SS_CENTER);
  make(Ctl::CheckBox1, WC_BUTTONW, L"Имена файлов : строчными буквами", check);
  make(Ctl::CheckBox5, WC_BUTTONW, L"Удалять в корзину", check);
  make(Ctl::GroupBox6, WC_BUTTONW, L"Drag and Drop  :  ", BS_GROUPBOX);
  make(Ctl::Label1, WC_STATICW, L"В случае использования Drag and Drop (перетаскивание)  :", 0);
  make(Ctl::CheckBox2, WC_BUTTONW, L"Выполнить действие немедленно (страница+вхождения)",
       check | WS_DISABLED);
  make(Ctl::GroupBox8, WC_BUTTONW, L"Страницы, сохранённые браузером :  ", BS_GROUPBOX);
  make(Ctl::CheckBox3, WC_BUTTONW, L"Пути как в браузере (папки через «/», %20, ?v=, UTF-8)",
       check);
  make(Ctl::Button1, WC_BUTTONW, L"Добавить расширения современных страниц (JS, SVG, WEBP, ...)",
       BS_PUSHBUTTON | WS_TABSTOP);
  make(Ctl::CheckBox4, WC_BUTTONW, L"Копия и перенос сохраняют папки страницы", check);
  make(Ctl::CheckBox6, WC_BUTTONW, L"Переписывать ссылки в копии", check);

  make(Ctl::Panel2, WC_STATICW, L"", SS_SUNKEN | shown);
  // Created hidden; OnNotify shows it while the file list has the focus, when the menu it speaks
  // of is at hand.
  make(Ctl::Label2, WC_STATICW, L"Правая кнопка мыши - дополнительное меню",
       SS_CENTERIMAGE | SS_NOPREFIX);
  // SS_NOPREFIX keeps an ampersand in the text as it is instead of underlining the next letter,
  // and SS_ENDELLIPSIS marks a text cut by a narrow window.
  make(Ctl::Label5, WC_STATICW, L"", SS_CENTERIMAGE | SS_ENDELLIPSIS | SS_NOPREFIX | shown);
  make(Ctl::Label4, WC_STATICW, L"",
       SS_RIGHT | SS_CENTERIMAGE | SS_ENDELLIPSIS | SS_NOPREFIX | shown);

  // The light view of Memo3 fills the last slot of controls_, and that is the slot WindowProc
  // waits for. From then on messages go to Handle, so every other control must have been created
  // before this loop.
  for (const auto& [edit, light] : kMemoViews) {
    controls_[static_cast<std::size_t>(light)] =
        CreateLinesView(hwnd_, kIdControls + static_cast<int>(light));
  }
  // Zero stands for the largest size the control allows, not for no text at all.
  SendMessageW(Control(Ctl::Memo1), EM_SETLIMITTEXT, 0, 0);
  SendMessageW(Control(Ctl::Memo2), EM_SETLIMITTEXT, 0, 0);
  SendMessageW(Control(Ctl::Memo3), EM_SETLIMITTEXT, 0, 0);
  SendMessageW(Control(Ctl::Memo4), EM_SETLIMITTEXT, 0, 0);

  // The frames and the notebook lie below the controls they hold.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (IsGroupBox(static_cast<Ctl>(i))) {
      SetWindowPos(controls_[i], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  // Sent down after the frames, so that the notebook ends up below them as well; in the other
  // order it would lie over the frames.
  for (Ctl control : {Ctl::TN1, Ctl::Panel1, Ctl::Panel2}) {
    SetWindowPos(Control(control), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ShowPage(Tab::kFiles);
}

// The message font of the system at the window's DPI; the notebook's captions bold.
void MainWindow::UpdateFonts() {
  NONCLIENTMETRICSW metrics{};
  // The call checks this size to know which form of the structure it is to fill, and fails when it
  // is not set.
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                  static_cast<UINT>(dpi_))) {
    // This call gives the metrics at the system's DPI, so the height is converted to the window's.
    // A height of -12 at a system DPI of 96 becomes -18 in a window at 144.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, dpi_, static_cast<int>(GetDpiForSystem()));
  }
  // A control goes on using the font handle it was given, so the old fonts are kept until each
  // control has received its new one and are deleted at the end.
  const HFONT oldFont = font_;
  const HFONT oldBold = boldFont_;
  font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  LOGFONTW bold = metrics.lfMessageFont;
  bold.lfWeight = FW_BOLD;
  boldFont_ = CreateFontIndirectW(&bold);
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const HFONT font = static_cast<Ctl>(i) == Ctl::TN1 ? boldFont_ : font_;
    // No redraw is asked for, since the sizes are still those of the old font; SetDpi repaints
    // once the new layout stands.
    SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  // The report is no member of controls_, so the loop above does not reach it.
  if (checkReport_ != nullptr) {
    SendMessageW(checkReport_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  for (HFONT old : {oldFont, oldBold}) {
    if (old != nullptr) {
      DeleteObject(old);
    }
  }
}

// dpi_ comes first because the fonts and Scale depend on it, and the fonts come before Layout
// because it measures texts with them.
void MainWindow::SetDpi(int dpi) {
  dpi_ = dpi;
  UpdateFonts();
  for (const auto& [edit, light] : kMemoViews) {
    SetViewDpi(Control(light), dpi);
  }
  Layout();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// Every size comes from the design at 96 dpi, scaled, and grows where the text at this scale
// needs more room.
void MainWindow::Layout() {
  RECT client;
  GetClientRect(hwnd_, &client);
  const int width = client.right;
  const int height = client.bottom;
  HDC dc = GetDC(hwnd_);
  // A fresh device context holds the system's default font; without this the measured widths would
  // not be those the controls draw.
  const HGDIOBJ oldFont = SelectObject(dc, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int line = static_cast<int>(metrics.tmHeight);
  // Measures the text the control holds at this moment. A change of text therefore needs another
  // Layout, as at the end of Show.
  const auto textWidth = [&](Ctl control) {
    const std::wstring text = Text(Control(control));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
  // The width of a menu's check mark at this DPI stands in for the box or circle in front of a
  // button's caption.
  const int box = GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(dpi_));
  const auto boxWidth = [&](Ctl control) { return textWidth(control) + box + Scale(10); };
  const int gap = Scale(4);
  const int rowHeight = std::max(Scale(17), line + Scale(6));
  const int frameTop = line + Scale(2);  // a frame's caption above what it holds

  // Top bar: the action choice and the page path.
  const int choiceWidth = std::max(
      {Scale(kChoiceWidth),
       boxWidth(Ctl::RG2Copy) + boxWidth(Ctl::RG2Move) + boxWidth(Ctl::RG2Delete) + Scale(16),
       textWidth(Ctl::RG2) + Scale(16)});
  // The design gives way when the text needs more. With a text 15 pixels high at 96 dpi, frameTop
  // is 17 and rowHeight is 21, so 17 + 21 + 6 = 44 wins over 41.
  const int topHeight = std::max(Scale(kTopBarHeight), frameTop + rowHeight + Scale(6));
  Place(Control(Ctl::Panel1), 0, 0, width, topHeight);
  const int choiceHeight = topHeight - Scale(3);
  Place(Control(Ctl::RG2), Scale(2), Scale(1), choiceWidth, choiceHeight);
  const int radioTop = Scale(1) + frameTop;
  const int radioHeight = choiceHeight - frameTop - Scale(2);
  {
    int x = Scale(2) + Scale(8);
    // A third of the frame's inside. At the design width of 263 this is (263 - 16) / 3 = 82, and a
    // button whose caption needs more takes its own width and pushes the next one on.
    const int each = (choiceWidth - Scale(16)) / 3;
    for (Ctl control : kActionButtons) {
      const int w = std::max(each, boxWidth(control));
      Place(Control(control), x, radioTop, w, radioHeight);
      x += w;
    }
  }
  const int pathLeft = Scale(2) + choiceWidth + Scale(2);
  Place(Control(Ctl::GroupBox3), pathLeft, Scale(1), width - pathLeft - Scale(2), choiceHeight);
  const int editHeight = line + Scale(8);
  Place(Control(Ctl::Edit1), pathLeft + Scale(6),
        Scale(1) + std::max(Scale(6), (choiceHeight - editHeight) / 2 + Scale(2)),
        width - pathLeft - Scale(14), editHeight);

  // Bottom bar: the pop-up hint, what the page holds, and the hint of the last load.
  const int bottomHeight = std::max(Scale(kBottomBarHeight), line + Scale(12));
  const int bottom = height - bottomHeight;
  Place(Control(Ctl::Panel2), 0, bottom, width, bottomHeight);
  {
    int x = Scale(6);
    const int y = bottom + Scale(2);
    const int h = bottomHeight - Scale(4);
    // The hint takes room in the bar just while it is visible, so the focus handlers in OnNotify
    // run Layout after they show or hide it. IsWindowVisible is also false while the main window
    // itself is hidden.
    if (IsWindowVisible(Control(Ctl::Label2))) {
      const int w = textWidth(Ctl::Label2) + Scale(2);
      Place(Control(Ctl::Label2), x, y, w, h);
      x += w + Scale(12);
    }
    // The summary gets its full width as far as the bar allows; the hint of the last load gets
    // what is left, which may be nothing.
    const int rest = std::max(0, width - x - Scale(6));
    const int summary = std::min(textWidth(Ctl::Label5) + Scale(2), rest);
    Place(Control(Ctl::Label5), x, y, summary, h);
    x += summary + Scale(12);
    Place(Control(Ctl::Label4), x, y, width - x - Scale(6), h);
    // The texts move with their neighbours' widths: the bar is drawn afresh.
    RedrawWindow(Control(Ctl::Panel2), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    for (Ctl label : {Ctl::Label2, Ctl::Label5, Ctl::Label4}) {
      InvalidateRect(Control(label), nullptr, TRUE);
    }
  }

  // The notebook and the rectangle of its pages.
  Place(Control(Ctl::TN1), 0, topHeight, width, bottom - topHeight);
  RECT page{0, 0, width, bottom - topHeight};
  // Turns the rectangle of the whole tab control into that of its display area, below the tabs.
  // The result is relative to the control, hence topHeight is added for py: the page's controls
  // are children of the main window, not of the notebook.
  TabCtrl_AdjustRect(Control(Ctl::TN1), FALSE, &page);
  const int px = page.left;
  const int py = topHeight + page.top;
  const int pw = page.right - page.left;
  const int ph = page.bottom - page.top;
  // Gives the frame the whole rectangle and puts the control under its caption: 2 pixels of air
  // above and 6 below make up the 8 taken from the height, and 6 on either side the 12 from the
  // width, all scaled.
  const auto fill = [&](Ctl frame, Ctl inside, int x, int y, int w, int h) {
    Place(Control(frame), x, y, w, h);
    Place(Control(inside), x + Scale(6), y + frameTop + Scale(2), w - Scale(12),
          h - frameTop - Scale(8));
  };

  // Page 4: the report of the folder check, over the whole page.
  if (checkReport_ != nullptr) {
    Place(checkReport_, px, py, pw, ph);
  }

  // Page 0: the info column beside the file list.
  const int infoWidth = std::max(Scale(kColumnWidth), textWidth(Ctl::GroupBox1) + Scale(20));
  // All pages are placed on each pass, shown or hidden, so a change of tab needs ShowPage alone.
  fill(Ctl::GroupBox1, Ctl::ListBox1, px, py, infoWidth, ph);
  fill(Ctl::GroupBox2, Ctl::ListBox2, px + infoWidth + gap, py, pw - infoWidth - gap, ph);

  // Page 1: the charset choice above the page text.
  const int charsetHeight = std::max(Scale(kCharsetBarHeight), frameTop + rowHeight + Scale(14));
  const int charsetWidth =
      std::max({Scale(kChoiceWidth),
                boxWidth(Ctl::RadioGroup1Windows) + boxWidth(Ctl::RadioGroup1Koi8r) + Scale(16),
                textWidth(Ctl::RadioGroup1) + Scale(16)});
  Place(Control(Ctl::RadioGroup1), px + Scale(2), py + Scale(2), charsetWidth,
        charsetHeight - Scale(4));
  {
    int x = px + Scale(10);
    const int each = (charsetWidth - Scale(16)) / 2;
    for (Ctl control : kCharsetButtons) {
      const int w = std::max(each, boxWidth(control));
      Place(Control(control), x, py + Scale(2) + frameTop + Scale(2), w, rowHeight);
      x += w;
    }
  }
  Place(Control(Ctl::GroupBox4), px + charsetWidth + Scale(4), py + Scale(2),
        pw - charsetWidth - Scale(6), charsetHeight - Scale(4));
  Place(Control(Ctl::Memo1), px, py + charsetHeight, pw, ph - charsetHeight);

  // Page 2: the links above the page links.
  const int pageLinksHeight = std::max(Scale(kPageLinksHeight), frameTop + 4 * line);
  // The links take the height that the page links and the gap leave over.
  Place(Control(Ctl::Memo2), px, py, pw, ph - pageLinksHeight - gap);
  fill(Ctl::GroupBox7, Ctl::Memo3, px, py + ph - pageLinksHeight, pw, pageLinksHeight);

  // Page 3: the extension list beside the options.
  const int extWidth = std::max(Scale(kColumnWidth), textWidth(Ctl::GroupBox5) + Scale(20));
  Place(Control(Ctl::GroupBox5), px, py, extWidth, ph);
  // The hint wraps within the column: as high as its lines.
  RECT hintRect{0, 0, extWidth - Scale(12), 0};
  const std::wstring hint = Text(Control(Ctl::Label3));
  // DT_CALCRECT draws nothing: it sets the rectangle's bottom to the height of the text wrapped at
  // the given width.
  DrawTextW(dc, hint.c_str(), static_cast<int>(hint.size()), &hintRect,
            DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
  const int hintHeight = std::max(Scale(kHintHeight), static_cast<int>(hintRect.bottom) + Scale(2));
  // Ends 4 scaled pixels above the hint: the list's bottom lies hintHeight + 10 above the frame's
  // bottom and the hint's top lies hintHeight + 6 above it.
  Place(Control(Ctl::Memo4), px + Scale(6), py + frameTop + Scale(2), extWidth - Scale(12),
        ph - frameTop - hintHeight - Scale(12));
  Place(Control(Ctl::Label3), px + Scale(6), py + ph - hintHeight - Scale(6), extWidth - Scale(12),
        hintHeight);
  {
    const int left = px + extWidth + gap + Scale(6);
    const int right = px + pw - Scale(6);
    int y = py + Scale(6);
    // Places a control at the running height y and moves y to the next row. The width stops short
    // of the right edge by the same indent as on the left, so a long caption stays within its
    // frame.
    const auto row = [&](Ctl control, int indent) {
      Place(Control(control), left + indent, y,
            std::min(boxWidth(control), right - left - 2 * indent), rowHeight);
      y += rowHeight + Scale(2);
    };
    row(Ctl::CheckBox1, 0);
    row(Ctl::CheckBox5, 0);
    // The label wraps within its frame.
    RECT wrapped{0, 0, right - left - Scale(16), 0};
    const std::wstring label = Text(Control(Ctl::Label1));
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &wrapped,
              DT_CALCRECT | DT_WORDBREAK);
    // The frame is placed after its contents, because its height is known only when y has passed
    // them; its top is remembered here for that.
    const int dropTop = y;
    y += frameTop + Scale(2);
    Place(Control(Ctl::Label1), left + Scale(8), y, right - left - Scale(16), wrapped.bottom);
    y += wrapped.bottom + Scale(2);
    row(Ctl::CheckBox2, Scale(8));
    Place(Control(Ctl::GroupBox6), left, dropTop, right - left, y - dropTop + Scale(4));
    y += Scale(8);
    const int webTop = y;
    y += frameTop + Scale(2);
    row(Ctl::CheckBox3, Scale(8));
    const int buttonWidth = std::min(textWidth(Ctl::Button1) + Scale(24), right - left - Scale(16));
    Place(Control(Ctl::Button1), left + Scale(8), y, buttonWidth, rowHeight + Scale(6));
    // The button is rowHeight + 6 high, and the remaining 2 are the gap that row leaves too.
    y += rowHeight + Scale(8);
    row(Ctl::CheckBox4, Scale(8));
    row(Ctl::CheckBox6, Scale(8));
    Place(Control(Ctl::GroupBox8), left, webTop, right - left, y - webTop + Scale(4));
  }
  // font_ must not stay selected in a device context, or UpdateFonts could not delete it later.
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd_, dc);
  // A light view lies where its memo lies.
  for (const auto& [edit, light] : kMemoViews) {
    // The memo's rectangle comes in screen coordinates and is mapped to the main window's client
    // area, in which its children are placed. The structure is taken as two points.
    RECT rect;
    GetWindowRect(Control(edit), &rect);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rect), 2);
    Place(Control(light), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  }
  // The columns come last, since they depend on the width the lists have just been given.
  FitListColumn(Control(Ctl::ListBox1), State().fileInfo, false);
  FitListColumn(Control(Ctl::ListBox2), State().fileList, true);
}

// The list's one column is as wide as the view, or as the widest of the entries in sight when
// that is wider, so that the horizontal scroll bar reaches the end of a long name.
void MainWindow::FitListColumn(HWND list, const std::vector<std::string>& entries, bool asPath) {
  RECT client;
  GetClientRect(list, &client);
  int widest = client.right;
  const int top = std::max(0, ListView_GetTopIndex(list));
  // One row more than fits whole, for the one cut off at the bottom. With 10 entries, the top at 4
  // and 4 rows a page, this is min(6, 5) = 5, so rows 4 to 8 are measured. When the list has
  // scrolled past a shorter set of entries the number is negative and the loop does not run.
  const int rows =
      std::min<int>(static_cast<int>(entries.size()) - top, ListView_GetCountPerPage(list) + 1);
  HDC dc = GetDC(list);
  const HGDIOBJ oldFont = SelectObject(dc, font_);
  for (int row = 0; row < rows; ++row) {
    const std::string& entry = entries[static_cast<std::size_t>(top + row)];
    // The same conversion and the same cut as in the answer to LVN_GETDISPINFOW, so that the width
    // measured is that of the text drawn.
    const std::wstring text =
        WideFromProgram(asPath ? ShownPath(entry) : entry).substr(0, kShownEntryChars);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    widest = std::max(widest, static_cast<int>(size.cx) + Scale(12));
  }
  SelectObject(dc, oldFont);
  ReleaseDC(list, dc);
  // Setting an unchanged width would just make the list redraw, and this runs after each scroll.
  if (ListView_GetColumnWidth(list, 0) != widest) {
    ListView_SetColumnWidth(list, 0, widest);
  }
}

// Of a memo and its light view exactly one is in use, as light_ tells for the pair: for i = 0 and
// light_[0] true, Memo1 is unused and Memo1LongLines is not. A control outside the pairs is in use
// at all times.
bool MainWindow::Unused(Ctl control) const {
  for (std::size_t i = 0; i < kMemoViews.size(); ++i) {
    if (control == kMemoViews[i].first) {
      return light_[i];
    }
    if (control == kMemoViews[i].second) {
      return !light_[i];
    }
  }
  return false;
}

void MainWindow::ShowPage(Tab tab) {
  for (std::size_t page = 0; page < kPages.size(); ++page) {
    for (Ctl control : kPages[page]) {
      // For the tab of the check no page number matches, so the controls of the form's four pages
      // are all hidden and the report takes their place.
      const bool shown = page == static_cast<std::size_t>(tab) && !Unused(control);
      ShowWindow(Control(control), shown ? SW_SHOWNA : SW_HIDE);
    }
  }
  if (checkReport_ != nullptr) {
    ShowWindow(checkReport_, tab == Tab::kCheck ? SW_SHOWNA : SW_HIDE);
  }
}

void MainWindow::Show(const WindowState& state, Tab tab) {
  // While this is set, OnCommand drops clicks on controls and OnNotify reports no change of tab,
  // so filling the controls does not come back to the controller as the user's doing.
  showing_ = true;
  SetWindowTextW(Control(Ctl::Edit1), WideFromProgram(ShownPath(state.pagePath)).c_str());
  const std::array<std::pair<Ctl, const TextLines*>, 3> memos = {{
      {Ctl::Memo1, &state.pageText},
      {Ctl::Memo2, &state.links},
      {Ctl::Memo3, &state.pageLinks},
  }};
  for (std::size_t i = 0; i < memos.size(); ++i) {
    const std::size_t fingerprint = Fingerprint(*memos[i].second);
    // An unchanged text is left alone: setting it again would cost the layout of a long page and
    // throw away the reader's scroll position.
    if (shownText_[i] != fingerprint) {
      // A text the edit control would lay out for seconds goes to the light view.
      light_[i] = NeedsLightView(*memos[i].second);
      HWND lightView = Control(kMemoViews[i].second);
      SetViewLines(lightView, light_[i] ? memos[i].second : nullptr);
      // Both halves of the pair are written, so the one out of use does not hold on to an earlier
      // text.
      SetWindowTextW(Control(memos[i].first),
                     light_[i] ? L"" : WideLines(*memos[i].second).c_str());
      shownText_[i] = fingerprint;
    }
  }
  // The extension list is the user's to edit: it is filled only when the state has another one
  // than the user left there.
  if (const std::size_t fingerprint = Fingerprint(state.extensions);
      fingerprint != extensionsShown_) {
    SetWindowTextW(Control(Ctl::Memo4), WideLines(state.extensions).c_str());
    // TakeEdits asks this flag whether the user has typed; text put in from the state must not
    // count as an edit.
    SendMessageW(Control(Ctl::Memo4), EM_SETMODIFY, FALSE, 0);
    extensionsShown_ = fingerprint;
  }
  for (const auto& [control, entries] :
       {std::pair{Ctl::ListBox1, &state.fileInfo}, std::pair{Ctl::ListBox2, &state.fileList}}) {
    HWND list = Control(control);
    const int count = static_cast<int>(entries->size());
    // Other entries: no selection carries over to them.
    if (ListView_GetItemCount(list) != count) {
      // Clearing the selection sends LVN_ITEMCHANGED; the flag keeps SyncSelection from acting on
      // it in the middle of the update.
      syncing_ = true;
      // Index -1 applies the change to all rows.
      ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
      syncing_ = false;
      ListView_SetItemCountEx(list, count, 0);
    }
    // Needed even when the count is the same: the list holds no texts, and a repaint is what makes
    // it ask for the new ones.
    InvalidateRect(list, nullptr, TRUE);
    FitListColumn(list, *entries, control == Ctl::ListBox2);
  }
  const int charset = CharsetIndex(state.charset);
  for (std::size_t i = 0; i < kCharsetButtons.size(); ++i) {
    Button_SetCheck(Control(kCharsetButtons[i]),
                    static_cast<int>(i) == charset ? BST_CHECKED : BST_UNCHECKED);
  }
  for (std::size_t i = 0; i < kActionButtons.size(); ++i) {
    Button_SetCheck(
        Control(kActionButtons[i]),
        static_cast<int>(i) == static_cast<int>(state.action) ? BST_CHECKED : BST_UNCHECKED);
  }
  // Repaints the four controls just when the action changes to or from deleting. deleting_ has to
  // be set before the repaint, because OnColour chooses the colours by it.
  if (deleting_ != (state.action == Action::kDelete)) {
    deleting_ = state.action == Action::kDelete;
    PaintActionChoice();
  }
  for (const OptionBox& option : kOptionBoxes) {
    // The member pointer picks the option out of the state: for CheckBox5 the expression reads
    // state.useTrash.
    Button_SetCheck(Control(option.control), state.*option.option ? BST_CHECKED : BST_UNCHECKED);
  }
  SetWindowTextW(Control(Ctl::Label4), WideFromProgram(StatusHint(state.notes)).c_str());
  SetWindowTextW(Control(Ctl::Label5),
                 WideFromProgram(PageSummaryText(SummarizePage(state))).c_str());
  if (TabCtrl_GetCurSel(Control(Ctl::TN1)) != static_cast<int>(tab)) {
    TabCtrl_SetCurSel(Control(Ctl::TN1), static_cast<int>(tab));
  }
  // Selecting a tab by message sends no TCN_SELCHANGE, so the page is switched here directly.
  ShowPage(tab);
  // Run after all texts are set, since the widths in the bottom bar follow from them.
  Layout();
  showing_ = false;
}

// The extensions are filled in only when the user has changed them since the last call or the last
// fill by Show; otherwise that field stays empty. The check boxes are reported each time.
UserEdits MainWindow::TakeEdits() {
  UserEdits edits;
  HWND extensions = Control(Ctl::Memo4);
  if (SendMessageW(extensions, EM_GETMODIFY, 0, 0) != 0) {
    std::wstring text = Text(extensions);
    std::wstring lines;
    lines.reserve(text.size());
    // The edit control ends lines with CR LF and the program's text with LF alone: "js", CR, LF,
    // "svg" becomes "js", LF, "svg".
    for (wchar_t c : text) {
      if (c != L'\r') {
        lines += c;
      }
    }
    edits.extensions = TextLines::FromText(ProgramFromWide(lines).value_or(std::string()));
    // The edit is now handed over: the cleared flag keeps the next call from reporting it again,
    // and the new fingerprint keeps Show from rewriting the same list and moving the caret while
    // the user works in it.
    SendMessageW(extensions, EM_SETMODIFY, FALSE, 0);
    extensionsShown_ = Fingerprint(*edits.extensions);
  }
  const auto checked = [this](Ctl control) {
    return Button_GetCheck(Control(control)) == BST_CHECKED;
  };
  edits.lowerCaseNames = checked(Ctl::CheckBox1);
  edits.useTrash = checked(Ctl::CheckBox5);
  edits.actOnDrop = checked(Ctl::CheckBox2);
  edits.webPaths = checked(Ctl::CheckBox3);
  edits.keepFolders = checked(Ctl::CheckBox4);
  edits.rewriteCopies = checked(Ctl::CheckBox6);
  return edits;
}

// The row number is also the index into the state's fileList, since the list draws its rows
// straight from there. No selected row gives an empty result.
std::optional<std::size_t> MainWindow::SelectedEntry() const {
  const int row = ListView_GetNextItem(Control(Ctl::ListBox2), -1, LVNI_SELECTED);
  return row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row));
}

// syncing_ is held over both lists, so that clearing one does not start SyncSelection on the
// other.
void MainWindow::ClearSelection() {
  syncing_ = true;
  for (Ctl control : {Ctl::ListBox1, Ctl::ListBox2}) {
    ListView_SetItemState(Control(control), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  syncing_ = false;
}

void MainWindow::AcceptDrops(bool on) {
  // Kept as well as told to the shell, because DropFiles checks it again when a drop arrives.
  acceptsDrops_ = on;
  DragAcceptFiles(hwnd_, on ? TRUE : FALSE);
}

void MainWindow::ShowAboutBox() {
  RunAboutBox(hwnd_, font_, dpi_, ShownPath(controller_.MainDir()), onAboutBox);
}

void MainWindow::RunBeside(const std::function<void()>& work) {
  // PreTranslate is passed along so that the shortcuts and Tab are treated during the work as they
  // are in Pump.
  RunBesideWindow(work, [this](MSG& msg) { return PreTranslate(msg); });
}

// The window shows that it is busy while the progress dialog is up.
void MainWindow::RunWithProgress(Action action,
                                 const std::function<void(ProgressReport& report)>& work) {
  // Ends with the function, so the ordinary cursor returns also when the work leaves by an
  // exception.
  BusyCursor busy;
  RunWithProgressDialog(
      action, work, hwnd_, font_, dpi_, [this](MSG& msg) { return PreTranslate(msg); },
      onProgressDialog);
}

void MainWindow::RunCheckWithProgress(const std::function<void(ProgressReport& report)>& work) {
  BusyCursor busy;
  RunCheckWithProgressDialog(
      work, hwnd_, font_, dpi_, [this](MSG& msg) { return PreTranslate(msg); }, onProgressDialog);
}

// The page of the check comes after the four of the form: a read-only edit with the report, its
// lines ended as the edit control wants them.
void MainWindow::ShowCheckReport(const std::string& text) {
  // The tab and its edit are made at the first report and kept, and later reports replace the
  // text. Until then checkReport_ is null, which is why UpdateFonts, Layout and ShowPage test it.
  if (checkReport_ == nullptr) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"Проверка");
    SendMessageW(Control(Ctl::TN1), TCM_INSERTITEMW, static_cast<WPARAM>(Tab::kCheck),
                 reinterpret_cast<LPARAM>(&item));
    // Created without WS_VISIBLE: ShowPage shows it once its tab is chosen.
    checkReport_ =
        CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                        WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL |
                            ES_AUTOVSCROLL | ES_NOHIDESEL | WS_HSCROLL | WS_VSCROLL | WS_TABSTOP,
                        0, 0, 10, 10, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(checkReport_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // The edit control's own limit of some 32,000 characters would cut a long report.
    SendMessageW(checkReport_, EM_SETLIMITTEXT, 0, 0);
    Layout();
  }
  std::wstring lines;
  // Puts a CR before each LF, so the report has to come with plain LF line ends; one that already
  // has CR LF would get the CR twice.
  for (const wchar_t c : WideFromProgram(text)) {
    if (c == L'\n') {
      lines += L'\r';
    }
    lines += c;
  }
  SetWindowTextW(checkReport_, lines.c_str());
}

// Red with white text warns that the action deletes; any other action shows in the bar's colours.
void MainWindow::PaintActionChoice() {
  // The colours are not set here: the repaint makes each control ask for them, and OnColour
  // answers by deleting_.
  for (Ctl control : {Ctl::RG2, Ctl::RG2Copy, Ctl::RG2Move, Ctl::RG2Delete}) {
    InvalidateRect(Control(control), nullptr, TRUE);
  }
}

// Sets the text colours in the control's device context and returns the brush for its background.
// The brushes belong to this window or to the system, so the caller must not delete them.
HBRUSH MainWindow::OnColour(HDC dc, HWND control) {
  if (control == Control(Ctl::Edit1)) {
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 255));
    return pathBrush_;
  }
  for (Ctl choice : {Ctl::RG2, Ctl::RG2Copy, Ctl::RG2Move, Ctl::RG2Delete}) {
    if (control == Control(choice)) {
      SetTextColor(dc, deleting_ ? RGB(255, 255, 255) : RGB(0, 0, 0));
      SetBkColor(dc, deleting_ ? RGB(255, 0, 0) : GetSysColor(COLOR_BTNFACE));
      return deleting_ ? redBrush_ : GetSysColorBrush(COLOR_BTNFACE);
    }
  }
  // A read-only edit asks for its colours as a static control does and would come out in the grey
  // of the bars; these three are given the colours of an ordinary text field.
  for (Ctl memo : {Ctl::Memo1, Ctl::Memo2, Ctl::Memo3}) {
    if (control == Control(memo)) {
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return GetSysColorBrush(COLOR_WINDOW);
    }
  }
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}

// Menu entries, accelerators, the pop-up menu and the file list's keys arrive by their id and are
// settled in the switch. Clicks on controls fall through it and are told apart by their handle.
void MainWindow::OnCommand(int id, int code, HWND from) {
  switch (id) {
    case kIdOpen:
      controller_.OpenPage();
      return;
    case kIdRefresh:
      controller_.RefreshPage();
      return;
    case kIdCheckFolder:
      controller_.CheckFolder();
      return;
    case kIdPageAndFiles:
      controller_.ActOn(Scope::kPageAndFiles);
      return;
    case kIdPageOnly:
      controller_.ActOn(Scope::kPageOnly);
      return;
    case kIdFilesOnly:
      controller_.ActOn(Scope::kFilesOnly);
      return;
    case kIdClearAll:
      controller_.ClearAll();
      return;
    case kIdAbout:
      controller_.ShowAbout();
      return;
    case kIdStart:
      controller_.OpenSelectedFile();
      return;
    case kIdRemove:
      controller_.RemoveSelectedEntry();
      return;
    case kIdQuit:
      // Goes the way of the close box, so the check for running work and the saving at WM_CLOSE
      // apply here too. Posted, it runs after this command has returned.
      PostMessageW(hwnd_, WM_CLOSE, 0, 0);
      return;
    default:
      break;
  }
  // BN_CLICKED is 0, the same code a menu command carries, so the handle is what shows that a
  // control sent this.
  if (from == nullptr || code != BN_CLICKED || showing_) {
    return;
  }
  for (std::size_t i = 0; i < kActionButtons.size(); ++i) {
    if (from == Control(kActionButtons[i])) {
      controller_.ChangeAction(static_cast<Action>(i));
      return;
    }
  }
  for (std::size_t i = 0; i < kCharsetButtons.size(); ++i) {
    if (from == Control(kCharsetButtons[i])) {
      controller_.ChangeCharset(CharsetFromIndex(static_cast<int>(i)));
      return;
    }
  }
  for (const OptionBox& option : kOptionBoxes) {
    if (from == Control(option.control)) {
      // The box has already toggled itself when the click is reported, so this reads the new
      // setting.
      controller_.SetOption(option.option, Button_GetCheck(from) == BST_CHECKED);
      return;
    }
  }
  if (from == Control(Ctl::Button1)) {
    controller_.AddWebExtensions();
  }
}

LRESULT MainWindow::OnNotify(const NMHDR& header) {
  HWND info = Control(Ctl::ListBox1);
  HWND files = Control(Ctl::ListBox2);
  if (header.hwndFrom == Control(Ctl::TN1) && header.code == TCN_SELCHANGE) {
    const int index = TabCtrl_GetCurSel(header.hwndFrom);
    // The notebook has made its new choice by now. The page is shown in either case; the
    // controller hears of it unless Show is at work.
    ShowPage(static_cast<Tab>(index));
    if (!showing_) {
      controller_.TabChosen(static_cast<Tab>(index));
    }
    return 0;
  }
  if (header.hwndFrom != info && header.hwndFrom != files) {
    return 0;
  }
  const bool isFiles = header.hwndFrom == files;
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      // The structure arrives as const here, but the list expects its answer to be written into
      // it.
      auto& item = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header));
      const std::vector<std::string>& entries = isFiles ? State().fileList : State().fileInfo;
      // The entries may have become fewer than the count the list was last given; a row past the
      // end gets no text instead of reading beyond the vector.
      if ((item.item.mask & LVIF_TEXT) != 0 && item.item.iItem >= 0 &&
          static_cast<std::size_t>(item.item.iItem) < entries.size()) {
        const std::string& entry = entries[static_cast<std::size_t>(item.item.iItem)];
        // The list reads the text after this function has returned, so it lives in a member; the
        // next request overwrites it.
        cellText_ = WideFromProgram(isFiles ? ShownPath(entry) : entry).substr(0, kShownEntryChars);
        item.item.pszText = cellText_.data();
      }
      return 0;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // The notice comes for changes of focus too. The XOR leaves the bits that differ: a row that
      // gains the focus alone goes from 0 to 1, and 1 & 2 is 0, so nothing is done; one that is
      // selected as well goes from 0 to 3, and 3 & 2 passes.
      if ((change.uChanged & LVIF_STATE) != 0 &&
          ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0) {
        SyncSelection(header.hwndFrom, isFiles ? info : files);
      }
      return 0;
    }
    case NM_SETFOCUS:
      if (isFiles) {
        // Showing or hiding the hint shifts the other labels of the bottom bar, so the layout
        // follows.
        ShowWindow(Control(Ctl::Label2), SW_SHOWNA);
        Layout();
      }
      return 0;
    case NM_KILLFOCUS:
      if (isFiles) {
        ShowWindow(Control(Ctl::Label2), SW_HIDE);
        Layout();
      }
      return 0;
    case LVN_ENDSCROLL:
      // The column was fitted to the rows in sight, and after a scroll those are others.
      FitListColumn(header.hwndFrom, isFiles ? State().fileList : State().fileInfo, isFiles);
      return 0;
    default:
      return 0;
  }
}

// Selecting a row from here does not call the other list's handler back.
void MainWindow::SyncSelection(HWND from, HWND to) {
  if (syncing_) {
    return;
  }
  syncing_ = true;
  const int row = ListView_GetNextItem(from, -1, LVNI_SELECTED);
  ListView_SetItemState(to, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  // With nothing selected the row is -1 and the other list is just cleared. The two lists may
  // differ in length, so a row without a counterpart selects nothing there.
  if (row >= 0 && row < ListView_GetItemCount(to)) {
    ListView_SetItemState(to, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(to, row, FALSE);
  }
  syncing_ = false;
}

// The right button opens the pop-up menu on the selected entry; it selects nothing.
void MainWindow::OnListRightButton(HWND list, POINT at) {
  // The pop-up menu is placed in screen coordinates, while both callers give a point in the list.
  ClientToScreen(list, &at);
  HMENU items = GetSubMenu(popup_, 0);
  // With TPM_RETURNCMD the chosen id comes back as the result instead of as a WM_COMMAND, which is
  // why it is passed to OnCommand here. Zero means the menu was closed without a choice.
  const int command = runPopup
                          ? runPopup(items, at)
                          : static_cast<int>(TrackPopupMenu(items, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                            at.x, at.y, 0, hwnd_, nullptr));
  if (command != 0) {
    OnCommand(command, 0, nullptr);
  }
}

// The key is taken whole: the list view's own handling would open the menu a second time (the
// Menu key as it is let go) or the menu bar (F10 as it is let go).
bool MainWindow::OnFileListKey(HWND list, UINT message, WPARAM key) {
  if (list != Control(Ctl::ListBox2)) {
    return false;
  }
  // The high bit tells that the key is held down; the low one is a toggle state and is masked out.
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  const bool plain = !shift && !control && !alt;
  // F10 comes as a system key, so both kinds of message count. The action is run on the press, and
  // the release is swallowed without running it again.
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if ((key == VK_RETURN || key == VK_DELETE) && plain) {
    if (down) {
      OnCommand(key == VK_RETURN ? kIdStart : kIdRemove, 0, nullptr);
    }
    return true;
  }
  if ((key == VK_APPS && plain) || (key == VK_F10 && shift && !control && !alt)) {
    if (down) {
      // An lParam of -1 is how the system marks a menu asked for by keyboard. ListProc finds the
      // place from the selected entry and does not read it.
      SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), -1);
    }
    return true;
  }
  return false;
}

LRESULT CALLBACK MainWindow::ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR /*id*/, DWORD_PTR self) {
  auto* window = reinterpret_cast<MainWindow*>(self);
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter on the file list starts its file instead of going to the window's dialog keys.
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      // The message pointer is null when the dialog code is asked for in general and not for a
      // certain key.
      if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
          hwnd == window->Control(Ctl::ListBox2)) {
        // DLGC_WANTMESSAGE makes IsDialogMessageW in PreTranslate pass Enter on to the list, where
        // OnFileListKey takes it.
        return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTMESSAGE;
      }
      return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (window->OnFileListKey(hwnd, message, wParam)) {
        return 0;
      }
      return DefSubclassProc(hwnd, message, wParam, lParam);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      // The press gives the list the focus and goes no further: the list view's own handling would
      // select the row under the pointer.
      SetFocus(hwnd);
      return 0;
    case WM_RBUTTONUP:
      window->OnListRightButton(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_CONTEXTMENU: {
      // From the keyboard: under the selected entry, or at the list's corner.
      POINT at{0, 0};
      const int row = ListView_GetNextItem(hwnd, -1, LVNI_SELECTED);
      RECT rect;
      if (row >= 0 && ListView_GetItemRect(hwnd, row, &rect, LVIR_LABEL)) {
        at = POINT{rect.left, rect.bottom};
      }
      window->OnListRightButton(hwnd, at);
      return 0;
    }
    default:
      return DefSubclassProc(hwnd, message, wParam, lParam);
  }
}

// The dropped files go to the controller in their order; it takes the first unless several pages
// are to be acted on together. While work runs beside the window, or after a start that could not
// read the state, no drop is taken.
void MainWindow::DropFiles(HDROP drop) {
  // DragFinish frees the memory of the drop, so it is called on the refusal as well as after the
  // names are read.
  if (!acceptsDrops_ || controller_.Busy()) {
    DragFinish(drop);
    return;
  }
  std::vector<DroppedFile> files;
  // With this index the call returns the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // Asked without a buffer, the call gives the length without the terminating zero, so one
    // character is added; the resize below drops it again.
    std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
    files.push_back(DroppedFile{ProgramFromWide(name), std::string()});
  }
  // The names are copied by now, so the drop is released before the controller starts work that
  // may take long.
  DragFinish(drop);
  controller_.DropFiles(files);
}

bool MainWindow::PreTranslate(MSG& msg) {
  if (hwnd_ == nullptr) {
    return false;
  }
  // Restricted to this window and its children, so that a key pressed in a dialog above it does
  // not start one of the window's commands. The accelerators go first, before the dialog handling
  // can take the key.
  if ((msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd)) &&
      TranslateAcceleratorW(hwnd_, accelerators_, &msg) != 0) {
    return true;
  }
  // Tab and the arrow keys move between the controls, as in a dialog; the extension list keeps
  // its Enter.
  return msg.hwnd != Control(Ctl::Memo4) && IsChild(hwnd_, msg.hwnd) &&
         IsDialogMessageW(hwnd_, &msg) != 0;
}

// Handles what is waiting and returns without waiting for more. False means WM_QUIT was taken from
// the queue, so the caller has to stop on it: it will not be found there again.
bool MainWindow::Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      return false;
    }
    if (!PreTranslate(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The first message that brings the object. hwnd_ is set here because CreateWindowExW has not
  // returned yet, while further messages already come in.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // The object is missing for messages before WM_NCCREATE and after the destructor has cut the
  // link. With the last control still null, a WM_SIZE would run Layout on controls that do not
  // exist yet.
  if (self == nullptr || self->controls_.back() == nullptr) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(
          OnColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    case WM_SIZE:
      Layout();
      return 0;
    case WM_DPICHANGED: {
      // The new scale is in place before the window is resized, so the Layout that the resize
      // brings about through WM_SIZE already works with it.
      SetDpi(HIWORD(wParam));
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DROPFILES:
      DropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_SETCURSOR:
      // The wait cursor goes before the busy one when both are up. TRUE ends the handling; passed
      // on, the message would set the class's arrow again.
      if (WaitCursorShown()) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      if (BusyCursorShown()) {
        SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // The state is saved only once the work beside the window has ended: until then the
      // window stays.
      if (controller_.Busy()) {
        return 0;
      }
      // The controller has its say while the controls still exist and can be read. Then the window
      // is merely hidden: destroying it is left to the destructor.
      controller_.FormCloseQuery();
      ShowWindow(hwnd_, SW_HIDE);
      if (quitOnClose) {
        // Puts WM_QUIT in the queue, which makes Pump return false.
        PostQuitMessage(0);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace tarvolin::win
