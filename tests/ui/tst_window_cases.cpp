// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window cases every window shares (tests/window_cases), run against the Qt window: its
// driver gives the input as Qt's events and reads what the widgets show.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <memory>
#include <string>
#include <vector>

#include "platform/host_path.h"
#include "platform/qt/desktop.h"
#include "tests/ui/next_modal.h"
#include "tests/window_cases/window_cases.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/radio_group.h"

using namespace Qt::StringLiterals;

namespace tarvolin::testing {
namespace {

// Plays the shared window cases against TForm1: each row of the test makes a fresh fixture, wraps
// it in a QtDriver and lets the case call the driver. The driver turns those calls into events and
// reads the answers back from the widgets, which it finds by object name; ItemName supplies that
// name for menu items. The case has to call Open before it touches the window, since form_ is
// empty until then and again after Close. Failures gather in CaseCheck and are reported together.
const char* ItemName(Item item) {
  switch (item) {
    case Item::kN3:
      return "N3";
    case Item::kN4:
      return "N4";
    case Item::kN5:
      return "N5";
    case Item::kN11:
      return "N11";
    case Item::kN13:
      return "N13";
    case Item::kN7:
      return "N7";
    case Item::kN8:
      return "N8";
  }
  return "";
}

class QtDriver : public WindowDriver {
 public:
  explicit QtDriver(CaseFixture& fixture) : fixture_(fixture) {}

  // Each call builds a new window over the fixture's own file system and desktop, so a case that
  // closes and opens again meets the files the earlier window left.
  void Open() override {
    form_ = std::make_unique<TForm1>(*fixture_.fs, *fixture_.desktop, kCaseMainDir);
    form_->resize(800, 600);
    form_->show();
    form_->activateWindow();
    // Qt matches window shortcuts only in the active window, so Open waits for that; a timeout
    // only warns and the case goes on.
    if (!QTest::qWaitForWindowActive(form_.get())) {
      qWarning("the window did not become active");
    }
  }
  void Close() override {
    form_->close();
    QVERIFY(!form_->isVisible());
    form_.reset();
  }
  WindowController& Controller() override { return form_->Controller(); }

  void Press(Key key) override {
    switch (key) {
      case Key::kF4:
        QTest::keyClick(form_.get(), Qt::Key_F4);
        break;
      case Key::kCtrlR:
        QTest::keyClick(form_.get(), Qt::Key_R, Qt::ControlModifier);
        break;
      case Key::kF5:
        QTest::keyClick(form_.get(), Qt::Key_F5);
        break;
    }
  }
  void Choose(Item item) override { Child<QAction>(ItemName(item))->trigger(); }

  // What the right button does on X11: the press, then the context menu request.
  void RightClickAndChoose(int row, Item item) override {
    QListView* view = ListOf(List::kFiles);
    const QPoint pos = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, pos);
    // QTest::mouseClick makes no context menu event, so one is sent by hand, to the viewport
    // because visualRect gives viewport coordinates.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &menu);
    auto* popup = Child<QMenu>("PopupMenu1");
    QTRY_VERIFY(popup->isVisible());
    Child<QAction>(ItemName(item))->trigger();
    popup->close();
  }
  void ClickRow(List list, int row) override {
    QListView* view = ListOf(list);
    // A row scrolled out of sight has no rectangle inside the viewport, and the click would miss
    // it.
    view->scrollTo(view->model()->index(row, 0));
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
  }
  void PressDownInFileList() override { QTest::keyClick(ListOf(List::kFiles), Qt::Key_Down); }
  int SelectedRow(List list) override {
    const QModelIndexList rows = ListOf(list)->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
  }
  int RowCount(List list) override { return ListOf(list)->model()->rowCount(); }
  std::string Row(List list, int row) override {
    return ToProgramText(ListOf(list)->model()->index(row, 0).data().toString());
  }

  // Dragged over the window and dropped there, as a file manager does.
  bool Drop(const std::vector<std::string>& paths) override {
    QList<QUrl> urls;
    for (const std::string& path : paths) {
      const std::string host = HostPathFromProgram(path).value_or(path);
      urls << QUrl::fromLocalFile(QString::fromUtf8(host.data(), qsizetype(host.size())));
    }
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    // Qt sends a drop only to a target that took the drag, so a refused enter ends the gesture
    // here.
    if (!enter.isAccepted()) {
      return false;
    }
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &drop);
    // The page is loaded once the drop has ended.
    QApplication::processEvents();
    return drop.isAccepted();
  }

  std::string Text(const std::string& control) override {
    const QString name = QString::fromStdString(control);
    if (control == "Edit1") {
      return ToProgramText(Child<QLineEdit>("Edit1")->text());
    }
    if (control.rfind("Memo", 0) == 0 || control == "CheckReport") {
      // toRawText keeps no-break spaces, which toPlainText would turn into plain ones, but it
      // parts paragraphs with U+2029, hence the replacement: two paragraphs a and b read as a,
      // newline, b.
      QString text = Child<QPlainTextEdit>(control.c_str())->document()->toRawText();
      text.replace(QChar::ParagraphSeparator, u'\n');
      return ToProgramText(text);
    }
    return ToProgramText(Child<QLabel>(control.c_str())->text());
  }
  void ClickActionChoice(Action action) override {
    // The enum's value is used as the button's index, so the order of the buttons in RG2 must
    // follow Action.
    Child<TRadioGroup>("RG2")->Button(static_cast<int>(action))->click();
  }
  void ClickCharsetChoice(Charset charset) override {
    Child<TRadioGroup>("RadioGroup1")->Button(CharsetIndex(charset))->click();
  }
  int ActionChoice() override { return Child<TRadioGroup>("RG2")->ItemIndex(); }
  int CharsetChoice() override { return Child<TRadioGroup>("RadioGroup1")->ItemIndex(); }
  bool ActionChoiceRed() override {
    auto* choice = Child<TRadioGroup>("RG2");
    // The palette's window colour fills the widget only with autoFillBackground on, so both are
    // checked; of the buttons, only the first one's text colour is looked at.
    return choice->autoFillBackground() &&
           choice->palette().color(QPalette::Window) == QColor(Qt::red) &&
           choice->Button(0)->palette().color(QPalette::WindowText) == QColor(Qt::white);
  }
  void ClickCheckBox(const std::string& control) override {
    Child<QCheckBox>(control.c_str())->click();
  }
  bool Checked(const std::string& control) override {
    return Child<QCheckBox>(control.c_str())->isChecked();
  }
  void ClickButton1() override { QTest::mouseClick(Child<QPushButton>("Button1"), Qt::LeftButton); }
  void TypeExtensions(const std::vector<std::string>& lines) override {
    auto* extensions = Child<QPlainTextEdit>("Memo4");
    // The selection makes the first typed character replace the old text; Return goes between
    // lines only, so gif and jpg take one.
    extensions->selectAll();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        QTest::keyClick(extensions, Qt::Key_Return);
      }
      QTest::keyClicks(extensions, ToQString(lines[i]));
    }
  }
  Tab ShownTab() override { return static_cast<Tab>(Child<QTabWidget>("TN1")->currentIndex()); }
  void FocusList(List list) override {
    ListOf(list)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  // isHidden tells the label's own state; isVisible would also be false when the label's parent is
  // not shown.
  bool MenuHintShown() override { return !Child<QLabel>("Label2")->isHidden(); }
  AboutSeen ShowAbout() override {
    AboutSeen seen;
    // Registered before the trigger below, because a modal box holds that call until it is closed;
    // Return at the end closes it, and seen, captured by reference, is filled before it is
    // returned.
    OnNextModal<TAboutBox>([&](TAboutBox* box) {
      seen.shown = true;
      seen.ownerBlocked = box->isModal() && QApplication::activeModalWidget() == box;
      seen.title = ToProgramText(box->windowTitle());
      const auto label = [box](const QString& name) {
        return ToProgramText(box->findChild<QLabel*>(name)->text());
      };
      seen.product = label(u"ProductName"_s);
      seen.version = label(u"Version"_s);
      seen.recursionNote = label(u"Label2"_s);
      seen.folderNote = label(u"SettingsFolder"_s);
      QTest::keyClick(box, Qt::Key_Return);
    });
    Child<QAction>("N6")->trigger();
    return seen;
  }

 private:
  // Matches both name and type; a miss aborts the run through qFatal, so callers use the result
  // without a null check.
  template <typename T>
  T* Child(const char* name) const {
    T* child = form_->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
      qFatal("no control %s", name);
    }
    return child;
  }
  QListView* ListOf(List list) const {
    return Child<QListView>(list == List::kInfo ? "ListBox1" : "ListBox2");
  }

  // Held by reference, so the fixture must outlive the driver; in holds it is declared first and
  // so destroyed last.
  CaseFixture& fixture_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace

class TestWindowCases : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void holds_data() {
    // The row carries the case's index and not the case, as a data column needs a type known to
    // Qt's meta-type system.
    QTest::addColumn<int>("index");
    const std::vector<WindowCase> cases = WindowCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
      QTest::newRow(cases[i].name) << static_cast<int>(i);
    }
  }

  void holds() {
    QFETCH(int, index);
    CaseFixture fixture;
    SetUpCaseFixture(fixture);
    QtDriver window(fixture);
    CaseCheck check;
    // The list is built anew here, so WindowCases must give the same order as it did for
    // holds_data: the row with index 3 runs element 3.
    WindowCases()[static_cast<std::size_t>(index)].run(window, fixture, check);
    QString failures;
    for (const std::string& failure : check.failures) {
      failures += QString::fromStdString(failure) + u'\n';
    }
    QVERIFY2(check.failures.empty(), qPrintable(failures));
  }
};

}  // namespace tarvolin::testing

QTEST_MAIN(tarvolin::testing::TestWindowCases)
#include "tst_window_cases.moc"
