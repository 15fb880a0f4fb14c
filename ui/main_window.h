// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: it shows the window state in its controls and runs the commands on it.
#pragma once

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QUrl>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "actions/action_runner.h"
#include "analysis/window_state.h"
#include "controller/window_controller.h"
#include "controller/window_view.h"
#include "platform/desktop.h"
#include "platform/file_system.h"

class QAction;
class QDropEvent;
class QKeyEvent;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tarvolin {

class ElidedLabel;
class MemoView;
class StateListModel;
class TAboutBox;
class TRadioGroup;

// The object names of the views that show the file list, its size-and-line entries and the page
// text, for whoever drives the window from outside (the window benchmark).
inline constexpr char kFileListView[] = "ListBox2";
inline constexpr char kFileInfoView[] = "ListBox1";
inline constexpr char kPageTextView[] = "Memo1";

// The program's icon: the desktop theme's, or the one built in.
QIcon ProgramIcon();

// The application's name, desktop entry and icon, by which the desktop matches its windows to
// the menu entry: on X11 by WM_CLASS, whose class is the name (the entry's StartupWMClass), on
// Wayland by the desktop file name.
void TakeProgramIdentity();

// The window keeps the control names of the form as its widgets' object names (Edit1, ListBox2,
// TN1, ...; docs/controls.md maps them to the state they show), and its handlers as thin aliases
// of the controller's commands. It lays out the controls, shows what the controller hands it and
// forwards its events there.
class TForm1 : public QMainWindow, private WindowView {
  Q_OBJECT

 public:
  // Creates the window and restores its state from the files in mainDir (a program path ending
  // in a backslash). Every question and message goes to desktop, with the state shown first.
  TForm1(FileSystem& fs, Desktop& desktop, std::string mainDir, QWidget* parent = nullptr);
  ~TForm1() override;

  WindowController& Controller() { return controller_; }
  const WindowState& State() const { return controller_.State(); }
  // For setting up a state from outside; ShowState then shows it.
  WindowState& State() { return controller_.State(); }

  // The controls show the state.
  void ShowState() { controller_.ShowState(); }

  TAboutBox* AboutBox() const { return aboutBox_; }

  // Runs before every save: makes mainDir when it does not exist yet (see WindowController).
  void SetMainDirMaker(std::function<bool()> make) { controller_.SetMainDirMaker(std::move(make)); }
  // The folders of the file system, for the folder check and a drop of several pages (see
  // WindowController).
  void SetFolders(FolderLister& folders, ReaderMaker makeReader = {}) {
    controller_.SetFolders(folders, std::move(makeReader));
  }
  QListView* FileListView() const { return fileListView_; }

  Tab CurrentTab() const { return controller_.CurrentTab(); }
  void ShowTab(Tab tab) { controller_.ShowTab(tab); }

  // The handlers of the form's menus, controls and messages.
  void HTML1Click() { controller_.OpenPage(); }   // F4 "Открыть HTML-страницу"
  void N9Click() { controller_.RefreshPage(); }   // Ctrl+R "Обновить информацию"
  void N13Click() { controller_.CheckFolder(); }  // "Проверить папку…"
  void N3Click() { controller_.ActOn(Scope::kPageAndFiles); }  // F5, the page and its files
  void N4Click() { controller_.ActOn(Scope::kPageOnly); }      // the page only
  void N5Click() { controller_.ActOn(Scope::kFilesOnly); }     // the files only
  void N11Click() { controller_.ClearAll(); }  // "Очистить все поля программы"
  void N6Click() { controller_.ShowAbout(); }            // "?"
  void N7Click() { controller_.OpenSelectedFile(); }     // pop-up "Запустить"
  void N8Click() { controller_.RemoveSelectedEntry(); }  // pop-up "Удалить из Списка"
  void N12Click() { controller_.ShowSelectedInFolder(); }  // pop-up "Показать в папке"
  void WMDropFiles(const QList<QUrl>& urls);               // files dropped
  // A file given on the command line or by a later start of the program (host path): loaded as
  // the open dialog's choice would be.
  void OpenHostFile(const QString& hostFile);
  // The window comes to the front, out of the minimized state.
  void BringToFront();
  // How a program path of the file list is found on the host (by default as it is written).
  void SetHostPathOf(std::function<std::optional<std::string>(const std::string&)> hostPathOf) {
    hostPathOf_ = std::move(hostPathOf);
  }
  void RadioGroup1Click();  // the charset choice changed
  void RG2Click();          // the action choice changed
  void ListBox1Click() { SyncSelection(fileInfoView_, fileListView_); }  // a click in the info list
  void ListBox2Click() { SyncSelection(fileListView_, fileInfoView_); }  // a click in the file list
  void ListBox2Enter();  // the file list gains the focus
  void ListBox2Exit();   // the file list loses the focus
  void Button1Click() {
    controller_.AddWebExtensions();
  }  // "Добавить расширения современных страниц"

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTopBar(QWidget* central);
  void BuildFilesTab();
  void BuildTextTab();
  void BuildLinksTab();
  void BuildSettingsTab();
  void BuildBottomBar(QWidget* central);
  void BuildDropFrame(QWidget* central);
  void ConnectOptions();
  void BuildMenus();
  void DescribeControls();
  // Whether the file list or the extension list takes the key as its own; the file list's keys
  // then run as RunFileListKey.
  static bool FileListKey(const QKeyEvent* key);
  static bool ExtensionsKey(const QKeyEvent* key);
  void RunFileListKey(const QKeyEvent* key);
  void PopUpFileListMenu(const QPoint& inViewport);
  std::optional<QUrl> EntryUrl(std::size_t row) const;

  // What the controller asks of the window.
  void Show(const WindowState& state, Tab tab) override;
  UserEdits TakeEdits() override;
  std::optional<std::size_t> SelectedEntry() const override;
  void ClearSelection() override;
  void AcceptDrops(bool on) override { setAcceptDrops(on); }
  void ShowAboutBox() override;
  bool IsActiveWindow() const override { return isActiveWindow(); }
  void Notify(const std::string& text) override;
  void RunBeside(const std::function<void()>& work) override;
  void RunWithProgress(Action action,
                       const std::function<void(ProgressReport& report)>& work) override;
  void RunCheckWithProgress(const std::function<void(ProgressReport& report)>& work) override;
  void ShowCheckReport(const std::string& text) override;

  // The user's edit of an option goes into the state: not while the state is shown.
  void OptionEdited(bool WindowState::*option, bool on);
  void PaintActionChoice(Action action);
  void FitInfoColumn();
  bool AcceptsDrop(const QDropEvent* event) const;
  // Accepts the drag or drop as a copy; false when the window does not take it.
  bool TakeAsCopy(QDropEvent* event);
  void ShowDropFrame(bool on);
  void SyncSelection(QListView* from, QListView* to);

  WindowController controller_;
  std::function<std::optional<std::string>(const std::string&)> hostPathOf_;
  std::size_t extensionsShown_ = 0;
  bool showing_ = false;
  bool syncing_ = false;
  int infoWidest_ = 0;  // the widest info entry shown since the entries changed

  // The widgets, named for what they hold; their object names are the form's control names
  // (docs/controls.md maps the two).
  QFrame* topBar_ = nullptr;
  TRadioGroup* actionChoice_ = nullptr;
  QGroupBox* pagePathFrame_ = nullptr;
  QLineEdit* pagePathEdit_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QGroupBox* fileInfoFrame_ = nullptr;
  QListView* fileInfoView_ = nullptr;
  QGroupBox* fileListFrame_ = nullptr;
  QListView* fileListView_ = nullptr;
  StateListModel* fileInfoModel_ = nullptr;
  StateListModel* fileListModel_ = nullptr;
  QFrame* charsetBar_ = nullptr;
  TRadioGroup* charsetChoice_ = nullptr;
  QGroupBox* charsetFiller_ = nullptr;
  QFrame* pageTextPanel_ = nullptr;
  MemoView* pageTextView_ = nullptr;
  MemoView* linksView_ = nullptr;
  QGroupBox* pageLinksFrame_ = nullptr;
  MemoView* pageLinksView_ = nullptr;
  QPlainTextEdit* checkReportView_ = nullptr;  // on the page of the check, once there is one
  QGroupBox* extensionsFrame_ = nullptr;
  QPlainTextEdit* extensionsEdit_ = nullptr;
  QLabel* extensionsHint_ = nullptr;
  QFrame* optionsPanel_ = nullptr;
  QCheckBox* lowerCaseNames_ = nullptr;
  QCheckBox* useTrash_ = nullptr;
  QGroupBox* dragDropGroup_ = nullptr;
  QLabel* dragDropLabel_ = nullptr;
  QCheckBox* actOnDrop_ = nullptr;
  QGroupBox* savedPagesGroup_ = nullptr;
  QCheckBox* webPaths_ = nullptr;
  QPushButton* addWebExtensions_ = nullptr;
  QCheckBox* keepFolders_ = nullptr;
  QCheckBox* rewriteCopies_ = nullptr;
  QFrame* bottomBar_ = nullptr;
  QLabel* menuHint_ = nullptr;
  ElidedLabel* loadHint_ = nullptr;     // the hint of the last load
  ElidedLabel* pageSummary_ = nullptr;  // what the page holds: files, missing, size, handled
  QLabel* dropFrame_ = nullptr;
  QMenu* fileListMenu_ = nullptr;
  TAboutBox* aboutBox_ = nullptr;
};

class SingleWindow;

// The files that later starts of the program hand over are loaded in form, which comes to the
// front; a start without a file only brings it there. The window listens from now on.
void TakeFilesOfLaterStarts(SingleWindow& single, TForm1& form);

}  // namespace tarvolin
