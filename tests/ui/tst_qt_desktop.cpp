// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt desktop: its boxes and dialogs are answered from their own event loops, as a person
// would answer them.
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "platform/posix/file_system.h"
#include "platform/qt/desktop.h"
#include "tests/ui/next_modal.h"

using namespace Qt::StringLiterals;

namespace tarvolin {
namespace {

using testing::OnNextModal;

// What a message box looked like while it was up.
struct BoxSeen {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QString defaultButton;
  Qt::TextFormat format = Qt::AutoText;
  bool waitCursor = false;
};

// Looks at the next box, then answers it with the key.
BoxSeen* SeeNextBox(Qt::Key answer) {
  // The record exists before the box does and is filled in later, from inside the box's own event
  // loop. The caller owns it and must keep it alive until the desktop call that raises the box has
  // returned.
  auto* seen = new BoxSeen;
  OnNextModal<QMessageBox>([seen, answer](QMessageBox* box) {
    seen->title = box->windowTitle();
    seen->text = box->text();
    seen->icon = box->icon();
    for (QAbstractButton* button : box->buttons()) {
      seen->buttons << button->text();
    }
    // The style decides where buttons stand, so sorting makes the list comparable: expected lists
    // are written in code point order, such as "Cancel" before "OK" or "Да", "Нет", "Отмена".
    seen->buttons.sort();
    seen->defaultButton =
        box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
    seen->format = box->textFormat();
    // With no override set, overrideCursor() is null, so that is tested before the shape is read.
    // It is sampled here because the cursor matters only while the box is up.
    seen->waitCursor = QGuiApplication::overrideCursor() != nullptr &&
                       QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    // The key comes last: it can close the box and end its loop, so everything read from the box
    // has to be read before it.
    QTest::keyClick(box, answer);
  });
  // This returns at once, with the fields still at their defaults. They mean something only after
  // a box has been shown and answered.
  return seen;
}

// Only for names that are known to convert: value() throws when the conversion gives no result.
std::string ProgramPath(const QString& hostPath) {
  return ProgramPathFromQString(hostPath).value();
}

// Creates an empty file, or empties an existing one. The folder must already be there, since
// opening a file does not create it.
void Touch(const QString& path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

// Every message box that comes up while it lives: its text and buttons; each is answered with
// its Yes or OK button.
class BoxWatch {
 public:
  // A box runs a nested event loop inside the desktop call, and timers go on firing there. That is
  // how a timer started beforehand can answer boxes while the calling code is blocked.
  BoxWatch() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // After the click the same box may still be the active modal widget on the next tick.
      // Remembering it in last_ keeps it from being recorded and clicked twice; the pointer is
      // only compared, so it may outlive its box.
      if (box == nullptr || !box->isVisible() || box == last_) {
        return;
      }
      last_ = box;
      // Text and captions are taken before the click and appended as a pair, so texts[i] and
      // buttons[i] describe the same box.
      texts << box->text();
      QStringList names;
      for (QAbstractButton* button : box->buttons()) {
        names << button->text();
      }
      buttons << names;
      // Yes is preferred and OK is the fallback, so a watched box must have one of the two.
      QAbstractButton* yes = box->button(QMessageBox::Yes);
      (yes != nullptr ? yes : box->button(QMessageBox::Ok))->click();
    });
    timer_.start();
  }

  QStringList texts;
  QList<QStringList> buttons;

 private:
  QTimer timer_;
  QMessageBox* last_ = nullptr;
};

}  // namespace

// Qt Test runs initTestCase() once before the other slots, and a slot ending in _data supplies the
// rows for the slot it is named after. Tests build their own QtDesktop, so the translator is the
// only thing they share; it is a member because an installed translator has to live as long as its
// texts are needed.
class TestQtDesktop : public QObject {
  Q_OBJECT

  QTranslator qtTexts_;

 private Q_SLOTS:
  // The program's Qt texts are Russian, as the program installs them.
  void initTestCase() { QVERIFY(InstallQtTranslation(qtTexts_)); }

  // The dialogs' own labels and buttons come from the translation; the captions that the program
  // gives them stay as they are.
  void fileDialogSpeaksRussian() {
    QtDesktop desktop;
    QString lookIn, title;
    QStringList buttons;
    OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
      // The label and the button box are found as child widgets, which works only because the
      // dialog is Qt's own widget dialog and not one drawn by the host system.
      lookIn = dialog->findChild<QLabel*>(u"lookInLabel"_s)->text();
      title = dialog->windowTitle();
      for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
        buttons << button->text();
      }
      dialog->reject();
    });
    // The result is not looked at, as the dialog is rejected; the call serves only to bring the
    // dialog up so that its texts can be collected.
    desktop.SaveDialog("", SaveTarget::kFile);
    QVERIFY2(!lookIn.isEmpty() && lookIn != u"Look in:"_s, qPrintable(lookIn));
    QCOMPARE(title, u"Копирование (Перемещение) HTML-странички"_s);
    QCOMPARE(buttons.size(), 2);
    // The English words are searched for inside the caption, so that a mnemonic such as "&Save" is
    // caught as well.
    for (const QString& button : buttons) {
      QVERIFY2(!button.contains(u"Save"_s) && !button.contains(u"Cancel"_s), qPrintable(button));
    }
  }

  void boxesHaveTheirCaptionsIconsAndButtons_data() {
    // The kind column selects the desktop call that the test makes. The icon travels as an int,
    // and the seen icon is cast the same way before comparing.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("message") << u"message"_s << u"Tarvolin"_s << int(QMessageBox::NoIcon)
                             << QStringList{u"OK"_s};
    // The captions are listed in sorted order, because SeeNextBox() sorts what it finds.
    QTest::newRow("confirm") << u"confirm"_s << u"Confirm"_s << int(QMessageBox::Question)
                             << QStringList{u"Cancel"_s, u"OK"_s};
    QTest::newRow("information") << u"information"_s << u"Information"_s
                                 << int(QMessageBox::Information) << QStringList{u"OK"_s};
    QTest::newRow("error") << u"error"_s << u"Error"_s << int(QMessageBox::Critical)
                           << QStringList{u"OK"_s};
    // An exception shares its caption with a plain message and its icon with an error, so neither
    // column alone would tell the kinds apart.
    QTest::newRow("exception") << u"exception"_s << u"Tarvolin"_s << int(QMessageBox::Critical)
                               << QStringList{u"OK"_s};
  }

  void boxesHaveTheirCaptionsIconsAndButtons() {
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QtDesktop desktop;
    // Russian text arrives as Windows-1251 bytes; markup is shown as written.
    const std::string text = "Готово ! <b>a&b</b>"_w;
    // The answer has to be set up before the desktop call, which blocks until its box is closed.
    std::unique_ptr<BoxSeen> seen(SeeNextBox(Qt::Key_Return));
    if (kind == u"message"_s) {
      desktop.ShowMessage(text);
    } else if (kind == u"confirm"_s) {
      // Return presses the default button. As that is OK, Confirm() must give true here; Escape is
      // covered in a test of its own.
      QVERIFY(desktop.Confirm(text));
    } else if (kind == u"information"_s) {
      desktop.Information(text);
    } else if (kind == u"error"_s) {
      desktop.Error(text);
    } else {
      desktop.ShowException(text);
    }
    QCOMPARE(seen->title, title);
    QCOMPARE(seen->text, u"Готово ! <b>a&b</b>"_s);
    QCOMPARE(int(seen->icon), icon);
    QCOMPARE(seen->buttons, buttons);
    QCOMPARE(seen->defaultButton, u"OK"_s);
    // The equal text above does not prove how it is drawn: under Qt::AutoText the tags could turn
    // "a&b" bold. Plain text format is what makes them appear as characters.
    QCOMPARE(seen->format, Qt::PlainText);
  }

  // Every entry of a long result is in the box's details, as plain text that can be copied; the
  // message above it stays as it was.
  void aMessageWithDetailsOffersThemToCopy() {
    QtDesktop desktop;
    QString text;
    QString details;
    bool selectable = false;
    OnNextModal<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      details = box->detailedText();
      // A box with detailed text holds a QTextEdit for it. If none is found, selectable stays
      // false and the test fails; either way of selecting, by keyboard or by mouse, is enough for
      // copying.
      if (auto* edit = box->findChild<QTextEdit*>()) {
        selectable = edit->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard) ||
                     edit->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
      }
      box->accept();
    });
    desktop.ShowMessageWithDetails("Готово !\n… и ещё 2"_w, "/a — нет\n/b — нет\n"_w);
    QCOMPARE(text, u"Готово !\n… и ещё 2"_s);
    QCOMPARE(details, u"/a — нет\n/b — нет\n"_s);
    QVERIFY(selectable);

    // The second callback writes to the same variable, which still holds the first box's details.
    // It can be empty at the end only if this box did come up and had no details.
    OnNextModal<QMessageBox>([&](QMessageBox* box) {
      details = box->detailedText();
      box->accept();
    });
    desktop.ShowMessageWithDetails("Готово !"_w, "");
    QVERIFY(details.isEmpty());
  }

  void confirmIsCancelledByEscapeAndTheCloseBox() {
    QtDesktop desktop;
    std::unique_ptr<BoxSeen> seen(SeeNextBox(Qt::Key_Escape));
    QVERIFY(!desktop.Confirm("?"));
    // close() takes the path of the window's close button, which is separate from the key press
    // above but must give the same answer.
    OnNextModal<QMessageBox>([](QMessageBox* box) { box->close(); });
    QVERIFY(!desktop.Confirm("?"));
  }

  // The three answers keep their order whatever the style puts where; Enter gives the default,
  // Escape and the close box the last one.
  void chooseHasThreeAnswersAndCancelsLast() {
    QtDesktop desktop;
    // Choose() answers with an index into this array: 0 for "Да", 1 for "Нет", 2 for "Отмена".
    const std::array<std::string, 3> buttons = {"Да"_w, "Нет"_w, "Отмена"_w};
    std::unique_ptr<BoxSeen> seen(SeeNextBox(Qt::Key_Return));
    // The last argument is the default's index. With 1, Return presses "Нет", so the result is 1
    // and the record shows "Нет" as the default button.
    QCOMPARE(desktop.Choose("Эти файлы <i>?</i>"_w, buttons, 1), 1);
    QCOMPARE(seen->title, u"Confirm"_s);
    QCOMPARE(seen->text, u"Эти файлы <i>?</i>"_s);
    QCOMPARE(int(seen->icon), int(QMessageBox::Question));
    QCOMPARE(seen->buttons, (QStringList{u"Да"_s, u"Нет"_s, u"Отмена"_s}));
    QCOMPARE(seen->defaultButton, u"Нет"_s);
    QCOMPARE(seen->format, Qt::PlainText);

    seen.reset(SeeNextBox(Qt::Key_Escape));
    // The default is 0 here and the expected answer 2, so a cancel that fell back to the default
    // would be noticed.
    QCOMPARE(desktop.Choose("?", buttons, 0), 2);
    OnNextModal<QMessageBox>([](QMessageBox* box) { box->close(); });
    QCOMPARE(desktop.Choose("?", buttons, 0), 2);
    const QStringList captions = {u"Оставить"_s, u"Всё равно"_s, u"Отмена"_s};
    for (int i = 0; i < 3; ++i) {
      OnNextModal<QMessageBox>([&captions, i](QMessageBox* box) {
        // The button is found by caption and not by position, as the box may list its buttons in
        // another order than the array. For i = 1 this clicks "Всё равно", and Choose() has to
        // return 1.
        for (QAbstractButton* button : box->buttons()) {
          if (button->text() == captions[i]) {
            button->click();
          }
        }
      });
      const int chosen = desktop.Choose("?", {"Оставить"_w, "Всё равно"_w, "Отмена"_w}, 0);
      QCOMPARE(chosen, i);
    }
  }

  // The wait cursor is one setting: the first "off" ends it, and a box shows the arrow.
  void waitCursorIsOneSettingAndGivesWayToBoxes() {
    QtDesktop desktop;
    desktop.SetWaitCursor(true);
    // Qt stacks override cursors, so two plain settings would need two restores. The repeated "on"
    // checks that one "off" is still enough.
    desktop.SetWaitCursor(true);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    std::unique_ptr<BoxSeen> seen(SeeNextBox(Qt::Key_Return));
    desktop.ShowMessage("x");
    QVERIFY(!seen->waitCursor);
    // The box only suspends the wait cursor: once it is closed, the cursor is back without another
    // SetWaitCursor(true).
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    desktop.SetWaitCursor(false);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // An "off" with nothing set must do nothing.
    desktop.SetWaitCursor(false);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  void openDialogIsPresetAndReturnsAProgramPath() {
    QTemporaryDir dir;
    const QString page = dir.filePath(u"Страница.htm"_s);
    const QString other = dir.filePath(u"other.HTML"_s);
    Touch(page);
    Touch(other);
    QtDesktop desktop;
    QString name, title, suffix, preset;
    QStringList filters;
    // The starting values of mode and native are the opposite of what is expected, so a callback
    // that never ran could not pass for a correct dialog.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool native = true;
    OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
      name = dialog->objectName();
      title = dialog->windowTitle();
      suffix = dialog->defaultSuffix();
      filters = dialog->nameFilters();
      mode = dialog->fileMode();
      native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
      // The preset has to be read before selectFile() replaces it. value(0) gives an empty string
      // when nothing is selected, where indexing an empty list would be an error.
      preset = dialog->selectedFiles().value(0);
      dialog->selectFile(other);
      // accept() is protected in QFileDialog but public in QDialog, hence the cast. It is virtual,
      // so the file dialog's own version with its checks still runs.
      static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
    });
    const auto chosen = desktop.OpenDialog(ProgramPath(page));
    QCOMPARE(name, u"OD1"_s);
    QCOMPARE(title, u"Открыть HTML-страничку"_s);
    QCOMPARE(suffix, u"htm"_s);
    QCOMPARE(filters.size(), 2);
    QCOMPARE(filters[0], u"HTML-страничка (*.htm*)"_s);
    QCOMPARE(filters[1], u"Все файлы (*)"_s);
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QVERIFY(!native);
    QCOMPARE(preset, page);
    // The dialog was opened on one page and another was picked, so returning the preset would fail
    // here.
    QCOMPARE(chosen, std::optional<std::string>(ProgramPath(other)));

    OnNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QCOMPARE(desktop.OpenDialog(""), std::nullopt);
  }

  // File names on a POSIX host tell letter case apart; the page filter must not.
  void pageFilterIgnoresLetterCase() {
    QTemporaryDir dir;
    // Three of the five names fit the pattern "*.htm*" once case is ignored: a.htm, B.HTML and
    // c.Htm.
    for (const auto* file : {u"a.htm", u"B.HTML", u"c.Htm", u"d.txt", u"e.gif"}) {
      Touch(dir.filePath(QString::fromUtf16(file)));
    }
    QtDesktop desktop;
    QStringList shown;
    OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
      auto* view = dialog->findChild<QAbstractItemView*>(u"listView"_s);
      // The folder is read in the background: wait for it, then a little longer for stragglers.
      for (int i = 0; i < 500 && view->model()->rowCount(view->rootIndex()) < 3; ++i) {
        // qWait() keeps the event loop turning, without which the folder's entries would not reach
        // the model. The wait ends at three rows, or after 500 rounds of 10 ms, about five
        // seconds.
        QTest::qWait(10);
      }
      QTest::qWait(100);
      // The model is a tree of the file system, so the listed files are the rows under the view's
      // root index and not the model's top level.
      for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
      }
      dialog->reject();
    });
    desktop.OpenDialog(ProgramPath(dir.filePath(u"a.htm"_s)));
    // Rows may arrive in any order. Sorting goes by code point, which puts the capital B before
    // the small a.
    shown.sort();
    QCOMPARE(shown, (QStringList{u"B.HTML"_s, u"a.htm"_s, u"c.Htm"_s}));
  }

  // A name that a file is written under is asked about, when the file exists or when it does not
  // yet; a name that stands for its folder only is taken as it is.
  void saveDialogAsksAboutTheNamedFileOnlyWhenItIsWritten_data() {
    // The writesFile column picks the save target, and an empty question means that no box may
    // appear.
    QTest::addColumn<bool>("writesFile");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("question");
    // The overwrite question is recognised by the file name in it, the question about a new file
    // by its whole text.
    QTest::newRow("page, existing") << true << u"index.htm"_s << u"index.htm"_s;
    QTest::newRow("page, new") << true << u"copy"_s << u"Такого файла нет.\nСоздать его?"_s;
    QTest::newRow("files only, existing") << false << u"index.htm"_s << QString();
    QTest::newRow("files only, new") << false << u"copy"_s << QString();
  }

  void saveDialogAsksAboutTheNamedFileOnlyWhenItIsWritten() {
    QFETCH(bool, writesFile);
    QFETCH(QString, choice);
    QFETCH(QString, question);
    QTemporaryDir dir;
    const QString page = dir.filePath(u"index.htm"_s);
    Touch(page);
    QtDesktop desktop;
    QString name, title;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    bool confirmsOverwrite = false;
    // The watch has to be running before the dialog opens. Unlike a single prepared answer, it can
    // also show that no box came up at all.
    BoxWatch boxes;
    OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
      name = dialog->objectName();
      title = dialog->windowTitle();
      mode = dialog->acceptMode();
      confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
      dialog->selectFile(dir.filePath(choice));
      // Qt asks about overwriting from inside this call, which does not return until that box is
      // answered; the watch's timer does so from the nested loop.
      static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
    });
    const auto chosen =
        desktop.SaveDialog(ProgramPath(page), writesFile ? SaveTarget::kFile : SaveTarget::kFolder);
    QCOMPARE(name, u"SD1"_s);
    QCOMPARE(title, u"Копирование (Перемещение) HTML-странички"_s);
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QCOMPARE(confirmsOverwrite, writesFile);
    // A name without an extension gets the default one: "copy" becomes "copy.htm", while
    // "index.htm" is kept.
    const QString expected = dir.filePath(choice.endsWith(u".htm"_s) ? choice : choice + u".htm"_s);
    QCOMPARE(chosen, std::optional<std::string>(ProgramPath(expected)));
    if (question.isEmpty()) {
      QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(u" | "_s)));
      return;
    }
    // Exactly one box: an existing file must not bring the question about creating it as well.
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains(question), qPrintable(boxes.texts[0]));
    // Qt's own question is in Russian, and so are its buttons.
    QVERIFY2(!boxes.texts[0].contains(u"already exists"_s), qPrintable(boxes.texts[0]));
    QCOMPARE(boxes.buttons[0].size(), 2);
    for (const QString& button : boxes.buttons[0]) {
      QVERIFY2(
          !button.contains(u"Yes"_s) && !button.contains(u"No"_s) && !button.contains(u"Cancel"_s),
          qPrintable(button));
    }
  }

  // A name in a folder that does not exist, or a new name the user does not want created, sends
  // the user back to the dialog.
  void saveDialogWantsAnExistingFolderAndConsent() {
    QTemporaryDir dir;
    QtDesktop desktop;
    // Each row pairs a refused name with the key for its box. Return just acknowledges the box
    // about the folder, while Escape declines to create new.htm.
    const struct {
      QString name;
      Qt::Key answer;
    } refusals[] = {{dir.filePath(u"missing/x.htm"_s), Qt::Key_Return},
                    {dir.filePath(u"new.htm"_s), Qt::Key_Escape}};
    for (const auto& refusal : refusals) {
      std::unique_ptr<BoxSeen> seen;
      bool askedAgain = false;
      // The callbacks are nested in the order of events: first the dialog, then the box about the
      // name, then the dialog again. The last two are set up before accept(), because that call
      // can lead straight into them.
      OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(refusal.name);
        seen.reset(SeeNextBox(refusal.answer));
        OnNextModal<QFileDialog>([&](QFileDialog* again) {
          askedAgain = true;
          again->reject();
        });
        static_cast<QDialog*>(dialog)->accept();
      });
      // The second dialog is rejected, so the outcome is no name at all; the refused one must not
      // slip through.
      QCOMPARE(desktop.SaveDialog("", SaveTarget::kFile), std::nullopt);
      QVERIFY(seen != nullptr);
      QVERIFY(seen->text.contains(refusal.name));
      QVERIFY(askedAgain);
    }
  }

  // A chosen name beyond Windows-1251 is taken as it is; one with a backslash is refused.
  void aNameOutsideTheCodePageIsTakenAndABackslashRefused() {
    QTemporaryDir dir;
    const QString page = dir.filePath(u"日本.htm"_s);
    Touch(page);
    QtDesktop desktop;
    OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
      dialog->selectFile(page);
      static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
    });
    const auto chosen = desktop.OpenDialog("");
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, *ProgramPathFromQString(page));
    // The program path holds these characters in escaped form. Shown and converted back, it must
    // give the very name that was picked.
    QCOMPARE(ToQString(ShownPath(*chosen)), page);

    // A backslash is an ordinary character in a POSIX file name, but in a program path it
    // separates folders. The file does exist, so only its name can be the ground for refusing it.
    const QString backslash = dir.filePath(u"a\\b.htm"_s);
    Touch(backslash);
    std::unique_ptr<BoxSeen> seen;
    OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
      dialog->selectFile(backslash);
      seen.reset(SeeNextBox(Qt::Key_Return));
      static_cast<QDialog*>(dialog)->accept();
    });
    QCOMPARE(desktop.OpenDialog(""), std::nullopt);
    QVERIFY(seen != nullptr);
    QCOMPARE(seen->title, u"Error"_s);
    QVERIFY(seen->text.contains(backslash));
    QVERIFY(seen->text.contains(u"backslash"_s));
  }

  void startFileHandsThePathOverWhole() {
    QTemporaryDir dir;
    const QString record = dir.filePath(u"args"_s);
    const QString opener = dir.filePath(u"opener"_s);
    {
      QFile script(opener);
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"" +
                   record.toUtf8() + "\"\n");
      script.close();
      // Without the execute bit the script could not be started. It is closed first, which also
      // flushes its text to disk.
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Spaces, a semicolon, a command substitution and quotes: a shell would split this name or run
    // part of it. As a direct argument it stays in one piece.
    const QString file = dir.filePath(u"a b; $(touch x) 'q'.gif"_s);
    Touch(file);
    QtDesktop desktop(opener);
    QCOMPARE(desktop.StartFile(ProgramPath(file)), QtDesktop::kStartOk);
    // The opener runs as a separate process, so its record may appear some time after StartFile()
    // has returned.
    QTRY_VERIFY(QFile::exists(record));
    QFile args(record);
    QVERIFY(args.open(QIODevice::ReadOnly));
    // One argument gives "1", then the path on its own line, in host form with forward slashes.
    QCOMPARE(QString::fromUtf8(args.readAll()), u"1\n"_s + file + u"\n"_s);
    QVERIFY(!QFile::exists(dir.filePath(u"x"_s)));

    QCOMPARE(desktop.StartFile(ProgramPath(dir.filePath(u"missing.gif"_s))),
             QtDesktop::kStartFileNotFound);
    // A folder exists but is not a file, so it gets the same answer as a missing one.
    QCOMPARE(desktop.StartFile(ProgramPath(dir.path())), QtDesktop::kStartFileNotFound);
    QCOMPARE(desktop.StartFile("C:\\site\\a.gif"), QtDesktop::kStartFileNotFound);
    // Here the file exists and the opener does not, which has to be told apart from a missing
    // file.
    QCOMPARE(QtDesktop(dir.filePath(u"no-opener"_s)).StartFile(ProgramPath(file)),
             QtDesktop::kStartNoAssociation);

    // A name the page wrote in another letter case opens the file that the lookup found.
    QFile::remove(record);
    PosixFileSystem fs;
    // The lambda refers to fs, so fs must outlive this desktop; declaring it first sees to that.
    QtDesktop resolving(opener, [&fs](const std::string& path) { return fs.HostPathOf(path); });
    const QString logo = dir.filePath(u"Logo.gif"_s);
    Touch(logo);
    QCOMPARE(resolving.StartFile(ProgramPath(dir.filePath(u"LOGO.GIF"_s))), QtDesktop::kStartOk);
    // The earlier record was removed above, so this waits for the second run and cannot read the
    // first one's result.
    QTRY_VERIFY(QFile::exists(record));
    QFile resolvedArgs(record);
    QVERIFY(resolvedArgs.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(resolvedArgs.readAll()), u"1\n"_s + logo + u"\n"_s);
  }

  // xdg-open exits with 3 or 4 when no program opens the file: that start failed, and says so.
  void anOpenerThatFindsNoProgramIsAFailedStart() {
    QTemporaryDir dir;
    const QString opener = dir.filePath(u"opener"_s);
    {
      QFile script(opener);
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write("#!/bin/sh\nexit 3\n");
      script.close();
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString file = dir.filePath(u"a.xyz"_s);
    Touch(file);
    QtDesktop desktop(opener);
    // The script itself starts without trouble. The failure can only come from its exit code, so
    // StartFile() has to notice an opener that ends at once.
    QCOMPARE(desktop.StartFile(ProgramPath(file)), QtDesktop::kStartNoAssociation);
    std::unique_ptr<BoxSeen> seen(SeeNextBox(Qt::Key_Return));
    // OpenFile() adds the error box to the same failed start and returns false once the box is
    // closed.
    QVERIFY(!desktop.OpenFile(ProgramPath(file)));
    QVERIFY(seen != nullptr);
    QCOMPARE(seen->title, u"Error"_s);
    QVERIFY(seen->text.startsWith(u"ОШИБКА ЗАПУСКА : START "_s + file));
    QVERIFY(seen->text.endsWith(u"(КодОшибки=31)"_s));
  }

  void programTextConvertsBothWays() {
    std::string all;
    // All 255 non-zero byte values go in. Byte 0x98 is among them and is followed by 0x99, not by
    // digits, so it has to survive as a plain byte.
    for (int byte = 1; byte < 256; ++byte) {
      all += static_cast<char>(byte);
    }
    QCOMPARE(ToQString(all), QString::fromUtf8(Cp1251ToUtf8(all)));
    QCOMPARE(ToProgramText(ToQString(all)), all);
    // A character outside the code page is written as byte 0x98 and its code point in seven
    // decimal digits: 日 is U+65E5, 26085, so "0026085"; 😀 is U+1F600, 128512, so "0128512". The
    // literal is split after \x98 because a hex escape would swallow the digits that follow.
    const std::string escaped = "ж"_w +
                                "\x98"
                                "0026085\x98"
                                "0128512";
    // The emoji is two UTF-16 units in a QString but must become one escape, not two.
    QCOMPARE(ToProgramText(u"ж日😀"_s), escaped);
    QCOMPARE(ToQString(escaped), u"ж日😀"_s);
  }
};

}  // namespace tarvolin

QTEST_MAIN(tarvolin::TestQtDesktop)
#include "tst_qt_desktop.moc"
