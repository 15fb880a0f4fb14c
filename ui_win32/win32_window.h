// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the plain Win32 API: it lays out its controls, shows what the controller
// hands it and forwards its messages to the controller's commands.
#pragma once

#include "ui_win32/win32_api.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/window_state.h"
#include "controller/window_controller.h"
#include "controller/window_view.h"
#include "platform/desktop.h"
#include "platform/file_system.h"

namespace tarvolin::win {

// The command identifiers of the menus and the controls; the menu items' are those the tests send
// as WM_COMMAND.
enum CommandId : int {
  kIdOpen = 101,          // HTML1, F4
  kIdRefresh = 102,       // N9, Ctrl+R
  kIdPageAndFiles = 103,  // N3, F5
  kIdPageOnly = 104,      // N4
  kIdFilesOnly = 105,     // N5
  kIdClearAll = 106,      // N11
  kIdAbout = 107,         // N6
  kIdStart = 108,         // N7
  kIdRemove = 109,        // N8
  kIdQuit = 110,          // Ctrl+Q, as the close box
  kIdCheckFolder = 111,   // "Проверить папку…"
  kIdControls = 200,      // the controls count from here, in the order of ControlName
};

// The controls of the window, by the names of the form; Control(name) finds one.
enum class Ctl : int {
  Panel1,
  RG2,
  RG2Copy,
  RG2Move,
  RG2Delete,
  GroupBox3,
  Edit1,
  TN1,
  GroupBox1,
  ListBox1,
  GroupBox2,
  ListBox2,
  RadioGroup1,
  RadioGroup1Windows,
  RadioGroup1Koi8r,
  GroupBox4,
  Memo1,
  Memo2,
  GroupBox7,
  Memo3,
  GroupBox5,
  Memo4,
  Label3,
  CheckBox1,
  CheckBox5,
  GroupBox6,
  Label1,
  CheckBox2,
  GroupBox8,
  CheckBox3,
  Button1,
  CheckBox4,
  CheckBox6,
  Panel2,
  Label2,
  Label5,
  Label4,
  // The light views of Memo1 to Memo3.
  Memo1LongLines,
  Memo2LongLines,
  Memo3LongLines,
  kCount
};

const char* ControlName(Ctl control);

class MainWindow : private WindowView {
 public:
  // Creates the window, hidden, and restores its state from the files in mainDir (a program path
  // ending in a backslash). Every question and message goes to desktop, with the state shown
  // first.
  MainWindow(FileSystem& fs, Desktop& desktop, std::string mainDir);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  HWND Control(Ctl control) const { return controls_[static_cast<std::size_t>(control)]; }
  // The control of that form name, or nullptr.
  HWND Control(const std::string& name) const;
  WindowController& Controller() { return controller_; }
  const WindowState& State() const { return controller_.State(); }
  WindowState& State() { return controller_.State(); }
  void ShowState() { controller_.ShowState(); }
  void ShowTab(Tab tab) { controller_.ShowTab(tab); }
  bool AcceptsDrops() const { return acceptsDrops_; }
  HMENU Menu() const { return menu_; }
  HMENU PopupMenu() const { return popup_; }
  int Dpi() const { return dpi_; }

  // Runs before every save: makes mainDir when it does not exist yet (see WindowController).
  void SetMainDirMaker(std::function<bool()> make) { controller_.SetMainDirMaker(std::move(make)); }
  // The folders of the file system, for the folder check and a drop of several pages (see
  // WindowController).
  void SetFolders(FolderLister& folders, ReaderMaker makeReader = {}) {
    controller_.SetFolders(folders, std::move(makeReader));
  }
  // The read-only report of the last folder check, on the notebook's fifth page; nullptr before
  // the first check.
  HWND CheckReportView() const { return checkReport_; }

  // Closing the window ends the message loop (the program's window); the tests' windows only
  // hide.
  bool quitOnClose = false;
  // Shows the pop-up menu at a point of the screen and returns the command chosen, 0 for none;
  // TrackPopupMenu unless the tests script it.
  std::function<int(HMENU menu, POINT at)> runPopup;
  // Called with the About box once it is up, before its modal loop; the tests close it from here.
  std::function<void(HWND box)> onAboutBox;
  // Called with the progress dialog once it shows.
  std::function<void(HWND dialog)> onProgressDialog;

  // The keyboard's accelerators and the dialog keys of the window, for the message loop: true
  // when the message has been handled.
  bool PreTranslate(MSG& msg);
  // Handles every message waiting, as the message loop does; true until WM_QUIT came.
  bool Pump();

  // The window's layout at a scale, for a DPI of dpi; the window does it itself on WM_DPICHANGED.
  void SetDpi(int dpi);

  // The files dropped on the window, as WM_DROPFILES hands them.
  void DropFiles(HDROP drop);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateControls();
  void CreateMenus();
  void UpdateFonts();
  void Layout();
  void ShowPage(Tab tab);
  // Whether a control of its page stays hidden: a memo's edit or light view, whichever is not
  // used.
  bool Unused(Ctl control) const;
  void OnCommand(int id, int code, HWND from);
  LRESULT OnNotify(const NMHDR& header);
  HBRUSH OnColour(HDC dc, HWND control);
  void OnListRightButton(HWND list, POINT at);
  // Enter, Delete, the Menu key and Shift+F10 on the file list: true when the key was one of them.
  bool OnFileListKey(HWND list, UINT message, WPARAM key);
  void SyncSelection(HWND from, HWND to);
  void PaintActionChoice();
  void FitListColumn(HWND list, const std::vector<std::string>& entries, bool asPath);
  int Scale(int design) const { return MulDiv(design, dpi_, 96); }

  // What the controller asks of the window.
  void Show(const WindowState& state, Tab tab) override;
  UserEdits TakeEdits() override;
  std::optional<std::size_t> SelectedEntry() const override;
  void ClearSelection() override;
  void AcceptDrops(bool on) override;
  void ShowAboutBox() override;
  void RunBeside(const std::function<void()>& work) override;
  void RunWithProgress(Action action,
                       const std::function<void(ProgressReport& report)>& work) override;
  void RunCheckWithProgress(const std::function<void(ProgressReport& report)>& work) override;
  void ShowCheckReport(const std::string& text) override;

  WindowController controller_;
  HWND hwnd_ = nullptr;
  std::vector<HWND> controls_;
  HWND checkReport_ = nullptr;  // the page of the check, once a check showed its report
  HMENU menu_ = nullptr;
  HMENU popup_ = nullptr;
  HACCEL accelerators_ = nullptr;
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
  HBRUSH pathBrush_ = nullptr;
  HBRUSH redBrush_ = nullptr;
  int dpi_ = 96;
  bool showing_ = false;
  bool syncing_ = false;
  bool acceptsDrops_ = false;
  bool deleting_ = false;
  std::size_t extensionsShown_ = 0;
  std::optional<std::size_t> shownText_[3];
  bool light_[3] = {false, false, false};  // the memo shows in its light view
  std::wstring cellText_;                  // the text of the list cell handed to the list view last
};

}  // namespace tarvolin::win
