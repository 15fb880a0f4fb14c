// The main window: it shows the window state in its controls and runs the commands on it.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QUrl>

#include <memory>
#include <string>

#include "analysis/window_state.h"
#include "platform/desktop.h"
#include "platform/file_system.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QTabWidget;

namespace tarvolin {

class MemoView;
class StateListModel;
class TAboutBox;
class TRadioGroup;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Creates the window and restores its state from the files in mainDir (a program path ending
  // in a backslash). Every question and message goes to desktop, with the state shown first.
  TForm1(FileSystem& fs, Desktop& desktop, std::string mainDir, QWidget* parent = nullptr);
  ~TForm1() override;

  const WindowState& State() const { return state_; }
  // For setting up a state from outside; ShowState then shows it.
  WindowState& State() { return state_; }

  // The controls show the state.
  void ShowState();

  TAboutBox* AboutBox() const { return aboutBox_; }

  void HTML1Click();
  void N9Click();
  void N3Click();
  void N4Click();
  void N5Click();
  void N11Click();
  void N6Click();
  void N7Click();
  void N8Click();
  void WMDropFiles(const QList<QUrl>& urls);
  void RadioGroup1Click();
  void RG2Click();
  void ListBox1Click();
  void ListBox2Click();
  void ListBox2Enter();
  void ListBox2Exit();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void FormCreate();
  void FormCloseQuery();

  // The user's edits (extension list, check boxes) go into the state.
  void TakeEdits();
  // Every command starts from the user's edits and ends with the state shown.
  template <typename Body>
  void Command(Body&& body);

  void Load(const std::string& path);
  void PaintActionChoice();
  bool AcceptsDrop(const QMimeData* mime) const;
  void SyncSelection(QListView* from, QListView* to);

  FileSystem& fs_;
  std::unique_ptr<Desktop> desktop_;
  std::string mainDir_;
  WindowState state_;
  std::size_t memo4Shown_ = 0;
  bool showing_ = false;
  bool syncing_ = false;

  QFrame* panel1_ = nullptr;
  TRadioGroup* rg2_ = nullptr;
  QGroupBox* groupBox3_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QTabWidget* tn1_ = nullptr;
  QGroupBox* groupBox1_ = nullptr;
  QListView* listBox1_ = nullptr;
  QGroupBox* groupBox2_ = nullptr;
  QListView* listBox2_ = nullptr;
  StateListModel* listModel1_ = nullptr;
  StateListModel* listModel2_ = nullptr;
  QFrame* panel4_ = nullptr;
  TRadioGroup* radioGroup1_ = nullptr;
  QGroupBox* groupBox4_ = nullptr;
  QFrame* panel3_ = nullptr;
  MemoView* memo1_ = nullptr;
  MemoView* memo2_ = nullptr;
  QGroupBox* groupBox7_ = nullptr;
  MemoView* memo3_ = nullptr;
  QGroupBox* groupBox5_ = nullptr;
  QPlainTextEdit* memo4_ = nullptr;
  QLabel* label3_ = nullptr;
  QFrame* panel5_ = nullptr;
  QCheckBox* checkBox1_ = nullptr;
  QGroupBox* groupBox6_ = nullptr;
  QLabel* label1_ = nullptr;
  QCheckBox* checkBox2_ = nullptr;
  QFrame* panel2_ = nullptr;
  QLabel* label2_ = nullptr;
  QMenu* popupMenu1_ = nullptr;
  TAboutBox* aboutBox_ = nullptr;
};

}  // namespace tarvolin
