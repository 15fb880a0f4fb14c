// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the window through Qt's accessibility classes: a name and a
// description for every control, and the page text, with a caret, in both of its views.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>

#include "platform/code_page.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "ui/main_window.h"
#include "ui/memo_view.h"

using namespace Qt::StringLiterals;
using tarvolin::testing::FakeFileSystem;
using tarvolin::testing::ScriptedDesktop;

namespace tarvolin {
namespace {

const std::string kMainDir = "\\prog\\";

QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  if (face == nullptr) {
    qFatal("no accessible interface for %s", qPrintable(object->objectName()));
  }
  return face;
}

}  // namespace

class TestAccessibility : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeFileSystem> fs_;
  std::unique_ptr<ScriptedDesktop> desktop_;
  std::unique_ptr<TForm1> form_;

  template <typename T>
  T* Child(const char* name) const {
    T* child = form_->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
      qFatal("no control %s", name);
    }
    return child;
  }

  // Loads a page whose text is text.
  void LoadPage(const std::string& text) {
    fs_->AddFile("\\site\\page.htm", text);
    desktop_->openAnswers.push_back("\\site\\page.htm");
    form_->HTML1Click();
  }

 private Q_SLOTS:
  void init() {
    fs_ = std::make_unique<FakeFileSystem>();
    desktop_ = std::make_unique<ScriptedDesktop>();
    fs_->AddDirectory(kMainDir);
    form_ = std::make_unique<TForm1>(*fs_, *desktop_, kMainDir);
    form_->resize(800, 600);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanup() { form_.reset(); }

  // Every control the user can reach or read: buttons, lists, edits, the notebook, the frames,
  // the labels, the menus and the painted text view.
  void everyControlHasANameAndADescription() {
    int controls = 0;
    for (QWidget* widget : form_->findChildren<QWidget*>()) {
      const bool control =
          qobject_cast<QAbstractButton*>(widget) != nullptr ||
          qobject_cast<QAbstractItemView*>(widget) != nullptr ||
          qobject_cast<QLineEdit*>(widget) != nullptr ||
          qobject_cast<QPlainTextEdit*>(widget) != nullptr ||
          qobject_cast<QTabWidget*>(widget) != nullptr ||
          qobject_cast<QGroupBox*>(widget) != nullptr || qobject_cast<QLabel*>(widget) != nullptr ||
          qobject_cast<QMenuBar*>(widget) != nullptr || qobject_cast<QMenu*>(widget) != nullptr ||
          qobject_cast<LongLinesView*>(widget) != nullptr;
      // Qt's own parts of a control (the tab bar's scroll buttons) are Qt's to name.
      if (!control || widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_"_s) ||
          qobject_cast<QTabBar*>(widget->parentWidget()) != nullptr) {
        continue;
      }
      ++controls;
      QAccessibleInterface* face = Accessible(widget);
      QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
      QVERIFY2(!face->text(QAccessible::Description).isEmpty(), qPrintable(widget->objectName()));
    }
    QVERIFY(controls > 30);
    // The radio buttons carry no object name of their own.
    for (QAbstractButton* button : Child<QGroupBox>("RG2")->findChildren<QAbstractButton*>()) {
      QVERIFY(!Accessible(button)->text(QAccessible::Description).isEmpty());
    }
  }

  // The page path's frame has a title for the reader, though the form shows none.
  void thePagePathIsNamed() {
    QCOMPARE(Accessible(Child<QGroupBox>("GroupBox3"))->text(QAccessible::Name),
             u"HTML-страница"_s);
    QCOMPARE(Accessible(Child<QLineEdit>("Edit1"))->text(QAccessible::Name),
             u"Путь HTML-страницы"_s);
    QVERIFY(Child<QGroupBox>("GroupBox3")->title().isEmpty());
  }

  // The page text of an ordinary page is Qt's text edit, with Qt's own text interface.
  void theEditorsTextIsRead() {
    LoadPage("<p>Привет</p>\r\n<p>мир</p>\r\n"_w);
    QAccessibleTextInterface* text = Accessible(Child<QPlainTextEdit>("Memo1"))->textInterface();
    QVERIFY(text != nullptr);
    QVERIFY(text->text(0, text->characterCount()).contains(u"Привет"_s));
  }

  // A page with a very long line shows in the painted view: the reader gets its text, line by
  // line, characters beyond the code page included, and a caret that scrolls the view.
  void thePaintedViewIsReadThroughItsTextInterface() {
    const std::string longLine(20'000, 'x');
    // A UTF-8 page, read as one with "Пути как в браузере".
    Child<QAbstractButton>("CheckBox3")->setChecked(true);
    LoadPage("<meta charset=\"utf-8\"><p>caf\xC3\xA9 \xE6\x97\xA5</p>\n" + longLine + "\nend");
    auto* view = Child<LongLinesView>("Memo1LongLines");
    form_->ShowTab(Tab::kPageText);
    QTRY_VERIFY(view->isVisible());
    QAccessibleInterface* face = Accessible(view);
    QCOMPARE(face->role(), QAccessible::EditableText);
    QVERIFY(face->state().readOnly);
    QVERIFY(face->state().multiLine);
    QCOMPARE(face->text(QAccessible::Name), u"Текст HTML-страницы"_s);
    QAccessibleTextInterface* text = face->textInterface();
    QVERIFY(text != nullptr);

    const QString first = u"<meta charset=\"utf-8\"><p>café 日</p>"_s;
    const int cafe = static_cast<int>(first.indexOf(u"café"_s));
    const QString whole = first + u"\n"_s + QString(20'000, u'x') + u"\nend"_s;
    QCOMPARE(text->characterCount(), whole.size());
    QCOMPARE(text->text(0, text->characterCount()), whole);
    QCOMPARE(face->text(QAccessible::Value), whole);
    QCOMPARE(text->text(cafe, cafe + 6), u"café 日"_s);
    QCOMPARE(text->text(whole.size() - 5, whole.size()), u"x\nend"_s);
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(static_cast<int>(first.size()) + 5, QAccessible::LineBoundary,
                                &start, &end)
                 .trimmed(),
             QString(20'000, u'x'));
    QCOMPARE(start, first.size() + 1);
    QCOMPARE(text->textAtOffset(cafe + 1, QAccessible::WordBoundary, &start, &end), u"café"_s);
    QCOMPARE(start, cafe);
    QCOMPARE(text->selectionCount(), 0);

    // The caret: where the reader puts it, and the view scrolls there.
    QCOMPARE(text->cursorPosition(), 0);
    const QRect firstCell = text->characterRect(0);
    QVERIFY(!firstCell.isEmpty());
    QCOMPARE(text->offsetAtPoint(firstCell.center()), 0);
    QCOMPARE(text->offsetAtPoint(text->characterRect(4).center()), 4);
    const int far = static_cast<int>(first.size()) + 1 + 15'000;
    QVERIFY(text->characterRect(far).isEmpty());  // out of sight
    text->setCursorPosition(far);
    QCOMPARE(text->cursorPosition(), far);
    const QRect farCell = text->characterRect(far);
    QVERIFY(!farCell.isEmpty());
    QCOMPARE(text->offsetAtPoint(farCell.center()), far);
    text->setCursorPosition(whole.size() + 10);
    QCOMPARE(text->cursorPosition(), whole.size());

    // Another page: the text is read anew.
    LoadPage(longLine + "\nzwei");
    QCOMPARE(text->characterCount(), 20'000 + 5);
    QCOMPARE(text->text(20'001, 20'005), u"zwei"_s);
  }
};

}  // namespace tarvolin

QTEST_MAIN(tarvolin::TestAccessibility)
#include "tst_accessibility.moc"
