// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a person would: menus, shortcuts, clicks, drops and focus, over an
// in-memory file system and a desktop that answers from a script.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/window_state.h"
#include "platform/code_page.h"
#include "platform/qt/desktop.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/fake_folder_lister.h"
#include "tests/fakes/scripted_desktop.h"
#include "tests/ui/next_modal.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/memo_view.h"
#include "ui/radio_group.h"
#include "util/text.h"

using namespace Qt::StringLiterals;
using tarvolin::testing::FakeFileSystem;
using tarvolin::testing::FakeFolderLister;
using tarvolin::testing::ScriptedDesktop;

namespace tarvolin {
namespace {

using testing::OnNextModal;

// Paths inside the program are written with backslashes and no drive letter, while the window
// shows them with forward slashes: "\site\index.htm" is expected as "/site/index.htm" in Edit1.
// The backslash at the end matters, because tests append file names to this string directly.
const std::string kMainDir = "\\prog\\";
const std::string kPage = "\\site\\index.htm";

// A Windows-1251 page naming three files; next.html is found by both .HTM and .HTML.
std::string SitePage() {
  // The order of the lines carries weight: the first is plain ASCII and declares the charset, the
  // second holds the Cyrillic heading that the recoding test compares by index 1. C++ joins
  // neighbouring literals before it applies a suffix, so _w on some of the pieces covers the whole
  // text.
  return "<html><head><meta content=\"text/html; charset=windows-1251\"></head>\r\n"
         "<body><h1>Заголовок страницы</h1>\r\n"_w
         "<img src=\"logo.gif\"> <a href=\"next.html\">Дальше</a>\r\n"_w
         "<img src=\"photo.jpg\">\r\n"
         "</body></html>\r\n";
}

// Records what the window showed at the moment each message box came up.
class WatchingDesktop : public ScriptedDesktop {
 public:
  // Left empty by the tests that don't look behind a message. A test that does must set it before
  // the command that brings the message up, since the call happens while that command is still
  // running.
  std::function<void(const std::string&)> onMessage;

  void ShowMessage(const std::string& text) override {
    // The script's own handling comes first, so the hook runs when the message has already been
    // dealt with by the base class.
    ScriptedDesktop::ShowMessage(text);
    // Calling an empty std::function throws, and most tests set no hook.
    if (onMessage) {
      onMessage(text);
    }
  }
};

// Shows a byte string the way the window does, whatever charset the bytes were meant for. The
// recoding test uses it to predict the text of the memo after a change to KOI8-R.
QString Qt1251(const std::string& text) {
  return ToQString(text);
}

// Keeps the entries of the desktop's log that stand for messages, questions, file dialogs and
// started files, in their order. Entries such as "beep 0", "choose ...", "folder " and "show in
// folder ..." are dropped, so a test interested in those has to look into the log itself.
std::vector<std::string> Messages(const std::vector<std::string>& log) {
  std::vector<std::string> messages;
  std::copy_if(log.begin(), log.end(), std::back_inserter(messages), [](const std::string& line) {
    // rfind with position 0 can match only at the very start, which makes it a prefix test that
    // doesn't search the rest of the line. The space belongs to each prefix, so a longer word with
    // the same beginning doesn't pass.
    return line.rfind("message ", 0) == 0 || line.rfind("information ", 0) == 0 ||
           line.rfind("error ", 0) == 0 || line.rfind("exception ", 0) == 0 ||
           line.rfind("confirm ", 0) == 0 || line.rfind("open ", 0) == 0 ||
           line.rfind("save ", 0) == 0 || line.rfind("start ", 0) == 0;
  });
  return messages;
}

// The entry has to match as a whole, not as a prefix: "folder " finds only an entry with nothing
// after the space.
bool Contains(const std::vector<std::string>& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

// Reads the rows through the view's model, so the result is the text a person sees, with forward
// slashes, and not the strings kept in the window's state.
QStringList Rows(const QListView* view) {
  QStringList rows;
  const QAbstractItemModel* model = view->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    rows << model->index(row, 0).data().toString();
  }
  return rows;
}

// Gives -1 when nothing is selected, which lets a test compare "no selection" like any other row.
int SelectedRow(const QListView* view) {
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.constFirst().row();
}

// visualRect is in the coordinates of the viewport, and an item view takes its mouse input there,
// so the click goes to the viewport and not to the view.
void ClickRow(QListView* view, int row) {
  const QRect rect = view->visualRect(view->model()->index(row, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// Drags the files over target and drops them there, as a file manager does; false when the
// window refused them.
bool Drop(QWidget* target, const QList<QUrl>& urls) {
  // The mime data lives on the stack and the events only point to it. That is enough here because
  // sendEvent delivers at once and returns after the handler is done.
  QMimeData mime;
  mime.setUrls(urls);
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // A drop follows only on an accepted enter, as in a real drag, so a refusal ends the gesture
  // here and the window sees no drop event.
  if (!enter.isAccepted()) {
    return false;
  }
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  // Accepting the drop and loading the page are separate: true says only that the files were
  // taken. Callers wait with QTRY_COMPARE for what the load does, and a dropped file that turns
  // out to be no page still gives true.
  return drop.isAccepted();
}

// What the right button does on X11: the press, then the context menu request.
void RightClickRow(QListView* view, int row) {
  // The context menu event needs the same point twice, local to the viewport and on the screen.
  // The press is sent first so that a selection made by the right button would show up in the
  // test.
  const QPoint pos = view->visualRect(view->model()->index(row, 0)).center();
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, pos);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
  QApplication::sendEvent(view->viewport(), &menu);
}

}  // namespace

// Each test gets fresh fakes from init(), changes their files or queues answers for the dialogs,
// and then calls Open(). It drives the window by keys, clicks and triggered actions and compares
// three things: the widgets, State() and the desktop's log. Dialogs take their answers from the
// queues while the command runs, so an answer must be queued before the command. Calling Open()
// again over the same fakes plays the next start of the program, with whatever the last window
// saved in fs_.
class TestMainWindow : public QObject {
  Q_OBJECT

 private:
  // The fakes are declared before form_, which is created over them. Members are destroyed in
  // reverse order, so the window goes first.
  std::unique_ptr<FakeFileSystem> fs_;
  // Built over fs_, so it lists the same files. The window knows of it only in the tests that call
  // SetFolders; the others run without folders.
  std::unique_ptr<FakeFolderLister> folders_;
  std::unique_ptr<WatchingDesktop> desktop_;
  // Null until Open() is called, so Child(), Trigger() and LoadSitePage() must not be used before
  // it.
  std::unique_ptr<TForm1> form_;

  // Creates the window over the fixture, shown and active so that shortcuts reach it.
  TForm1& Open() {
    // On a second call the new window is built before the assignment destroys the old one. A
    // reference returned by an earlier Open() dangles from then on, which is why the tests that
    // reopen the window go on with form_ or with the new reference.
    form_ = std::make_unique<TForm1>(*fs_, *desktop_, kMainDir);
    form_->resize(800, 600);
    form_->show();
    form_->activateWindow();
    // Only warns when the wait fails: the test goes on, and those that send shortcuts such as F4
    // or F5 are then likely to fail, with this line in the output as the hint.
    if (!QTest::qWaitForWindowActive(form_.get())) {
      qWarning("the window did not become active");
    }
    return *form_;
  }

  // Finds a control by its object name and its type, at any depth below the window. The window
  // itself is not among its own children, so "Form1" can't be asked for here.
  template <typename T>
  T* Child(const char* name) const {
    T* child = form_->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
      // Ends the whole test program, not only the current test. In return callers may use the
      // result without a null check.
      qFatal("no control %s", name);
    }
    return child;
  }

  // Fires the action without opening its menu, so items of the pop-up menu can be run the same way
  // as those of the menu bar.
  void Trigger(const char* action) { Child<QAction>(action)->trigger(); }

  // Opens the fixture page with F4.
  void LoadSitePage() {
    // The answer is queued before the key press, because the open dialog asks for it while
    // keyClick is still running. Each call adds one answer and uses it up, so a test may load the
    // page several times.
    desktop_->openAnswers.push_back(kPage);
    QTest::keyClick(form_.get(), Qt::Key_F4);
  }

 private Q_SLOTS:
  // Qt Test runs this before every test function and again for each row of its data, so no row
  // sees files, answers or log entries left by another.
  void init() {
    fs_ = std::make_unique<FakeFileSystem>();
    folders_ = std::make_unique<FakeFolderLister>(*fs_);
    desktop_ = std::make_unique<WatchingDesktop>();
    fs_->AddDirectory(kMainDir);
    fs_->AddFile(kPage, SitePage());
    // The sizes matter to the status bar test: 1500 bytes here, 13 in next.html and 3 in photo.jpg
    // make 1516, shown as "1,5 КБ".
    fs_->AddFile("\\site\\logo.gif", std::string(1500, 'g'));
    fs_->AddFile("\\site\\next.html", "<html></html>");
    fs_->AddFile("\\site\\photo.jpg", "jpg");
  }

  // Runs after each test, also after a failed one. The window has to go before the fakes it was
  // created over, which the next init() replaces, and the lister before the file system it was
  // built on.
  void cleanup() {
    form_.reset();
    folders_.reset();
  }

  // The state after a first start, with no saved files in the main folder: the notebook opens on
  // the page text and copying is the chosen action.
  void startShowsRestoredState() {
    TForm1& form = Open();
    QVERIFY(form.acceptDrops());
    QCOMPARE(Child<QTabWidget>("TN1")->currentIndex(), static_cast<int>(Tab::kPageText));
    // The default extensions are in the editable list, one per line.
    const QStringList extensions = Child<QPlainTextEdit>("Memo4")->toPlainText().split(u'\n');
    QVERIFY(extensions.contains(u"GIF"_s));
    QVERIFY(extensions.contains(u"HTML"_s));
    // No page, so no charset is chosen: -1. Loading the fixture page turns this into
    // Charset::kWindows.
    QCOMPARE(Child<TRadioGroup>("RadioGroup1")->ItemIndex(), -1);
    QCOMPARE(Child<TRadioGroup>("RG2")->ItemIndex(), static_cast<int>(Action::kCopy));
    QVERIFY(Child<QLabel>("Label2")->isHidden());
    QVERIFY(form.AboutBox() != nullptr);
    QVERIFY(!form.AboutBox()->isVisible());
  }

  void openLoadsChosenPageAndShowsItBeforeTheMessage() {
    TForm1& form = Open();
    // Stays -1 if no message comes up, so a missing message can be told from a list that was still
    // empty behind it, which would give 0.
    int rowsBehindMessage = -1;
    QString textBehindMessage;
    // Reads the widgets from inside ShowMessage, before the command has returned. Had the window
    // refreshed its lists only after the message, the row count would be 0 here although it is 3
    // by the time the key press is over.
    desktop_->onMessage = [&](const std::string&) {
      rowsBehindMessage = Child<QListView>("ListBox2")->model()->rowCount();
      textBehindMessage = Child<QPlainTextEdit>("Memo1")->toPlainText();
    };
    LoadSitePage();

    QCOMPARE(Messages(desktop_->log),
             (std::vector<std::string>{"open ", "message Загрузка страницы завершилась"_w}));
    QCOMPARE(rowsBehindMessage, 3);
    QVERIFY(textBehindMessage.contains(u"Заголовок страницы"_s));
    QCOMPARE(Child<QLineEdit>("Edit1")->text(), u"/site/index.htm"_s);
    QCOMPARE(Rows(Child<QListView>("ListBox2")),
             (QStringList{u"/site/logo.gif"_s, u"/site/next.html"_s, u"/site/photo.jpg"_s}));
    QCOMPARE(Child<QListView>("ListBox1")->model()->rowCount(), 3);
    QCOMPARE(Child<QTabWidget>("TN1")->currentIndex(), static_cast<int>(Tab::kPageText));
    QCOMPARE(Child<TRadioGroup>("RadioGroup1")->ItemIndex(), static_cast<int>(Charset::kWindows));
    QCOMPARE(Child<QPlainTextEdit>("Memo2")->blockCount(),
             static_cast<int>(form.State().links.Count()) + 1);  // the last line ends in a break
    QVERIFY(form.State().RecodeEnabled);
  }

  // After the copy the mark "*" stands in front of the page path and of each listed file, and the
  // window moves to the list of files. The page is copied along with them, since F5 acts on both.
  void copyWithF5MarksWhatWasCopied() {
    fs_->AddDirectory("\\out");
    TForm1& form = Open();
    LoadSitePage();
    // Drops the entries of the load, so that the comparison below covers F5 alone.
    desktop_->log.clear();
    desktop_->saveAnswers.push_back("\\out\\index.htm");
    QTest::keyClick(&form, Qt::Key_F5);

    // The save entry carries the path of the loaded page, while the answer queued above sends the
    // copy elsewhere.
    QCOMPARE(Messages(desktop_->log),
             (std::vector<std::string>{"save " + kPage, "message Готово !"_w}));
    for (const char* copied : {"\\out\\index.htm", "\\out\\logo.gif", "\\out\\photo.jpg"}) {
      QVERIFY2(fs_->Has(copied), copied);
    }
    QCOMPARE(Child<QLineEdit>("Edit1")->text(), u"*/site/index.htm"_s);
    QCOMPARE(Rows(Child<QListView>("ListBox2")),
             (QStringList{u"*/site/logo.gif"_s, u"*/site/next.html"_s, u"*/site/photo.jpg"_s}));
    QCOMPARE(Child<QTabWidget>("TN1")->currentIndex(), static_cast<int>(Tab::kFiles));
  }

  // The save dialog asks about the chosen file only when the page is written there.
  void saveDialogKnowsWhetherThePageIsWritten_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("target");
    QTest::newRow("page and files") << u"N3"_s << int(SaveTarget::kFile);
    QTest::newRow("page only") << u"N4"_s << int(SaveTarget::kFile);
    QTest::newRow("files only") << u"N5"_s << int(SaveTarget::kFolder);
  }

  // All three commands get the same answer, "\out\index.htm". For N3 and N4 it names the page to
  // write. For N5 the dialog is told that a folder is wanted, and no page may appear under that
  // name.
  void saveDialogKnowsWhetherThePageIsWritten() {
    QFETCH(QString, command);
    QFETCH(int, target);
    fs_->AddDirectory("\\out");
    Open();
    LoadSitePage();
    desktop_->saveAnswers.push_back("\\out\\index.htm");
    Trigger(command.toLatin1().constData());
    // Compares the whole list, so a second save dialog would fail the test as well as a wrong
    // target.
    QCOMPARE(desktop_->saveTargets, std::vector<SaveTarget>{static_cast<SaveTarget>(target)});
    QCOMPARE(fs_->Has("\\out\\index.htm"), target == int(SaveTarget::kFile));
  }

  // The status bar tells what the page holds after a load and after an action, beside the hint of
  // the pop-up menu.
  void statusBarShowsThePage() {
    // Takes the place of the page from init(). It names four files, of which gone.gif has no file
    // behind it, so the bar must say 4 files and 1 missing, with a size that counts the other
    // three.
    fs_->AddFile(kPage, SitePage() + "<img src=\"gone.gif\">\r\n");
    fs_->AddDirectory("\\out");
    TForm1& form = Open();
    auto* summary = Child<QLabel>("Label5");
    LoadSitePage();
    QCOMPARE(summary->text(), u"Файлов: 4 · нет на диске: 1 · 1,5 КБ · отмечено «*»: 0"_s);
    desktop_->saveAnswers.push_back("\\out\\index.htm");
    // Acts on the files without the page. The three that exist are copied and marked; gone.gif
    // stays unmarked, so the count of marks goes from 0 to 3 and not to 4.
    Trigger("N5");
    QCOMPARE(summary->text(), u"Файлов: 4 · нет на диске: 1 · 1,5 КБ · отмечено «*»: 3"_s);
    form.FileListView()->setFocus();
    QVERIFY(Child<QLabel>("Label2")->isVisible());
    // The hint has just appeared beside the summary. The layout gives both their new widths only
    // when its events are handled, and the next line would otherwise measure the old one.
    QApplication::processEvents();
    QVERIFY(summary->width() >= summary->sizeHint().width());
    Trigger("N11");
    QCOMPARE(summary->text(), QString());
  }

  // The user's edits of the extension list and the options are what the commands work with.
  void commandsUseTheUsersEdits() {
    fs_->AddFile(kPage, "<img src=\"Logo.GIF\"> <img src=\"photo.jpg\">\r\n");
    fs_->AddFile("\\site\\Logo.GIF", "gif");
    fs_->AddDirectory("\\out");
    TForm1& form = Open();
    auto* extensions = Child<QPlainTextEdit>("Memo4");
    // With everything selected, the typed text replaces the default list instead of adding to it.
    extensions->selectAll();
    QTest::keyClicks(extensions, u"gif"_s);
    QTest::mouseClick(Child<QCheckBox>("CheckBox1"), Qt::LeftButton);  // lower case off

    LoadSitePage();
    // photo.jpg is gone from the list because "gif" is now the only extension. Logo.GIF stays:
    // extensions match whatever their letter case, and with the lower case option off its name is
    // left as written.
    QCOMPARE(Rows(Child<QListView>("ListBox2")), QStringList{u"/site/Logo.GIF"_s});
    desktop_->saveAnswers.push_back("\\out\\index.htm");
    QTest::keyClick(&form, Qt::Key_F5);
    // The name keeps its letter case; the folder is the one chosen.
    QVERIFY(Contains(fs_->AllFiles(), "\\out\\Logo.GIF"));
    QCOMPARE(form.State().extensions.Lines(), std::vector<std::string>{"gif"});
    QCOMPARE(form.State().lowerCaseNames, false);
  }

  // The check box decides whether the delete command goes into the trash; a file outside the
  // page's folder is asked for.
  void deleteFollowsTheTrashBoxAndAsksForFilesOutside_data() {
    // The answer is the number given to the question about the files outside the page's folder: 0
    // lets them go as well, 1 leaves them where they are.
    QTest::addColumn<bool>("trash");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("outsideGoes");
    QTest::newRow("trash, outside left") << true << 1 << false;
    QTest::newRow("no trash, outside too") << false << 0 << true;
  }

  void deleteFollowsTheTrashBoxAndAsksForFilesOutside() {
    QFETCH(bool, trash);
    QFETCH(int, answer);
    QFETCH(bool, outsideGoes);
    // From "\site\" the second link leads to "\docs\thesis.doc". That puts it outside the page's
    // folder, while logo.gif lies inside.
    fs_->AddFile(kPage, "<img src=\"logo.gif\"><a href=\"..\\docs\\thesis.doc\">\r\n");
    fs_->AddFile("\\docs\\thesis.doc", "thesis");
    TForm1& form = Open();
    auto* box = Child<QCheckBox>("CheckBox5");
    QVERIFY(box->isChecked());  // the window's default
    if (!trash) {
      QTest::mouseClick(box, Qt::LeftButton);
    }
    LoadSitePage();
    Child<TRadioGroup>("RG2")->Button(static_cast<int>(Action::kDelete))->click();
    desktop_->confirmAnswers = {true, true};
    desktop_->chooseAnswers = {answer};
    // Choosing the delete action and loading the page both wrote to the log; what follows should
    // see only the entries of F5.
    desktop_->log.clear();
    QTest::keyClick(&form, Qt::Key_F5);

    QCOMPARE(form.State().useTrash, trash);
    QVERIFY(std::any_of(desktop_->log.begin(), desktop_->log.end(), [](const std::string& line) {
      return line.rfind("choose " + "Эти файлы лежат вне папки страницы (1)"_w, 0) == 0;
    }));
    QVERIFY(!fs_->Has("\\site\\logo.gif"));
    QCOMPARE(fs_->Has("\\docs\\thesis.doc"), !outsideGoes);
    // In the first row two files reach the trash: logo.gif and the page itself, thesis.doc having
    // been left alone. In the second row three files go, and the trash stays empty because they
    // are deleted outright.
    QCOMPARE(fs_->trash.size(), trash ? std::size_t{2} : std::size_t{0});
    const std::string done = desktop_->log.back();
    QCOMPARE(done.rfind("message " + "Готово !"_w, 0), std::size_t{0});
    // The closing message names a file that was left behind, followed by a dash. So thesis.doc
    // appears there exactly when the answer kept it.
    QCOMPARE(done.find("thesis.doc — "_w) != std::string::npos, !outsideGoes);
  }

  void dropLoadsAPageOnly_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("loads");
    QTest::newRow("page.HTML") << u"/site/page.HTML"_s << u"Form1"_s << true;
    QTest::newRow("on the extension list") << u"/site/index.htm"_s << u"Memo4"_s << true;
    QTest::newRow("notes.txt") << u"/site/notes.txt"_s << u"Form1"_s << false;
    QTest::newRow("missing page") << u"/site/missing.htm"_s << u"Form1"_s << false;
  }

  void dropLoadsAPageOnly() {
    QFETCH(QString, file);
    QFETCH(QString, target);
    QFETCH(bool, loads);
    fs_->AddFile("\\site\\page.HTML", SitePage());
    fs_->AddFile("\\site\\notes.txt", SitePage());
    TForm1& form = Open();
    // Starts on another tab so that the switch to the page text is a visible sign that the drop
    // was handled. It happens for refused files too, which gives the wait below something to wait
    // for in every row.
    Child<QTabWidget>("TN1")->setCurrentIndex(static_cast<int>(Tab::kFiles));
    // Child() looks only below the window, so the window itself has to be picked by hand.
    QWidget* on = target == u"Form1"_s ? &form : Child<QWidget>("Memo4");
    // Several files: only the first counts.
    QVERIFY(Drop(on, {QUrl::fromLocalFile(file), QUrl::fromLocalFile(u"/site/index.htm"_s)}));
    QTRY_COMPARE(Child<QTabWidget>("TN1")->currentIndex(), static_cast<int>(Tab::kPageText));

    if (loads) {
      QCOMPARE(Messages(desktop_->log),
               std::vector<std::string>{"message Загрузка страницы завершилась"_w});
      QCOMPARE(Child<QLineEdit>("Edit1")->text(), file);
      QCOMPARE(Child<QListView>("ListBox2")->model()->rowCount(), 3);
    } else {
      // A text file or a missing page is passed over in silence: no message and no path. The wait
      // cursor and the recoding switch, checked below for every row, must be back to normal either
      // way.
      QVERIFY(Messages(desktop_->log).empty());
      QCOMPARE(Child<QLineEdit>("Edit1")->text(), QString());
    }
    QCOMPARE(desktop_->waitCursor, false);
    QVERIFY(form.State().RecodeEnabled);
  }

  // With the folders of the file system, a drop of several pages asks whether the action is done
  // with all of them; Cancel loads the first, as a drop always has.
  void aDropOfSeveralPagesAsksAboutAllOfThem() {
    TForm1& form = Open();
    // Without this call a drop of several files takes the first one and asks nothing, as
    // dropLoadsAPageOnly shows.
    form.SetFolders(*folders_);
    desktop_->confirmAnswers = {false};
    QVERIFY(Drop(&form, {QUrl::fromLocalFile(u"/site/index.htm"_s),
                         QUrl::fromLocalFile(u"/site/next.html"_s)}));
    QTRY_COMPARE(Child<QLineEdit>("Edit1")->text(), u"/site/index.htm"_s);
    const std::vector<std::string> asked = Messages(desktop_->log);
    // Exactly two entries in this order: the question with the number of pages, then the end of
    // the load of the first one.
    QCOMPARE(asked.size(), std::size_t{2});
    QVERIFY(asked[0].starts_with("confirm " + "Перетащено HTML-страниц: 2."_w));
    QCOMPARE(asked[1], "message Загрузка страницы завершилась"_w);
  }

  // "Проверить папку…" of the file menu checks the chosen folder and shows the report, read-only,
  // on a page of the notebook of its own; a later check shows its report there.
  void checkFolderShowsTheReportOnAPageOfItsOwn() {
    // Makes the third page below "\site\". index.htm names three files and this one names one,
    // hence 3 pages, 4 named files and 1 missing in the report. The report counts lines from 0, so
    // a tag on the first line is "строка 0".
    fs_->AddFile("\\site\\sub\\broken.htm", "<img src=\"gone.gif\">\r\n");
    TForm1& form = Open();
    form.SetFolders(*folders_);
    auto* item = Child<QAction>("N13");
    QCOMPARE(item->text(), u"&Проверить папку…"_s);
    QVERIFY(item->shortcut().isEmpty());
    auto* tabs = Child<QTabWidget>("TN1");
    // The page of the report doesn't exist until the first check adds it as the fifth. The second
    // check must find it again, so the count stays at 5.
    QCOMPARE(tabs->count(), 4);

    desktop_->folderAnswers.push_back("\\site\\");
    Trigger("N13");
    // The check puts up no message box; its result is the report alone. Messages() leaves out the
    // folder dialog, so that entry is looked for in the whole log.
    QCOMPARE(Messages(desktop_->log), std::vector<std::string>{});
    QVERIFY(Contains(desktop_->log, "folder "));
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->tabText(static_cast<int>(Tab::kCheck)), u"Проверка"_s);
    QCOMPARE(tabs->currentIndex(), static_cast<int>(Tab::kCheck));
    auto* report = Child<QPlainTextEdit>("CheckReport");
    QVERIFY(report->isReadOnly());
    QCOMPARE(report->toPlainText(),
             u"Папка: /site/\n\n/site/sub/broken.htm\n  /site/sub/gone.gif    строка 0\n"
             u"страниц: 3, названо файлов: 4, нет: 1 (1 разных файлов), "
             u"страниц с отсутствующими файлами: 1\n"_s);

    // Leaves the report's page, so that the second check has to bring it to the front again.
    tabs->setCurrentIndex(static_cast<int>(Tab::kFiles));
    desktop_->folderAnswers.push_back("\\site\\sub\\");
    Trigger("N13");
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->currentIndex(), static_cast<int>(Tab::kCheck));
    // Read through the pointer taken after the first check: the same text box is filled anew, not
    // replaced.
    QVERIFY(report->toPlainText().startsWith(u"Папка: /site/sub/\n"_s));
  }

  // Whatever the source proposes, the drop is a copy: told "move", a file manager would delete
  // the page. While the file is over the window, a frame says that it is taken.
  void dropIsACopyAndShowsWhileDragged() {
    TForm1& form = Open();
    auto* frame = Child<QLabel>("DropFrame");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(u"/site/index.htm"_s)});
    const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(20, 20), both, &mime, Qt::LeftButton, Qt::NoModifier);
    // The source offers both actions and proposes the move. The window has to change the action
    // itself, and accepting the proposal as it stands would leave Qt::MoveAction in the event.
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&form, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QVERIFY(frame->isVisible());
    QVERIFY(frame->geometry().contains(Child<QTabWidget>("TN1")->geometry()));

    QDragMoveEvent move(QPoint(40, 40), both, &mime, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&form, &move);
    QVERIFY(move.isAccepted());
    QCOMPARE(move.dropAction(), Qt::CopyAction);
    QDragLeaveEvent leave;
    QApplication::sendEvent(&form, &leave);
    QVERIFY(!frame->isVisible());

    // The same enter event is sent once more to bring the frame back after the leave, so that the
    // drop is seen to hide it too.
    QApplication::sendEvent(&form, &enter);
    QDropEvent drop(QPointF(20, 20), both, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&form, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QVERIFY(!frame->isVisible());
    QTRY_COMPARE(form.State().pagePath, kPage);

    // A source that offers only a move is refused.
    QDragEnterEvent moveOnly(QPoint(20, 20), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &moveOnly);
    QVERIFY(!moveOnly.isAccepted());
    QVERIFY(!frame->isVisible());
  }

  // A name beyond Windows-1251 opens and shows as it is; one with a backslash inside is refused.
  void dropOfANameOutsideTheCodePageOpensIt() {
    // In a byte path, a character that Windows-1251 lacks is the byte 0x98 followed by its code in
    // seven decimal digits: 日 is U+65E5, or 26085, and 本 is U+672C, or 26412. The literal is split
    // after each \x98 because the digits that follow would otherwise be read as part of the hex
    // escape.
    const std::string page =
        "\\site\\\x98"
        "0026085\x98"
        "0026412.htm";
    fs_->AddFile(page, SitePage());
    TForm1& form = Open();
    QVERIFY(Drop(&form, {QUrl::fromLocalFile(u"/site/日本.htm"_s)}));
    QTRY_COMPARE(form.State().pagePath, page);
    QCOMPARE(Child<QLineEdit>("Edit1")->text(), u"/site/日本.htm"_s);
    QCOMPARE(Messages(desktop_->log),
             std::vector<std::string>{"message Загрузка страницы завершилась"_w});

    // A backslash separates folders inside the program, so this name could not be told from a file
    // b.htm in a folder "a". The drop is still accepted as a gesture; the refusal comes afterwards
    // as an error message, and the page loaded before stays.
    QVERIFY(Drop(&form, {QUrl::fromLocalFile(u"/site/a\\b.htm"_s)}));
    QTRY_COMPARE(Messages(desktop_->log).size(), std::size_t{2});
    QVERIFY(Messages(desktop_->log).back().rfind("error The name \"/site/a\\b.htm\"", 0) == 0);
    QCOMPARE(form.State().pagePath, page);
  }

  void noDropsWhenTheStateCouldNotBeRead() {
    fs_->AddFile(kMainDir + "~LFiles1.~~~", "1.500   -> [2]\r\n");
    // The file has to exist and be unreadable before Open(), as the window reads its saved state
    // when it starts. A missing file is no failure: the other tests start without one.
    fs_->unreadable.insert(kMainDir + "~LFiles1.~~~");
    TForm1& form = Open();
    QVERIFY(!form.acceptDrops());
    QVERIFY(!Drop(&form, {QUrl::fromLocalFile(u"/site/index.htm"_s)}));
    // The size is checked first, which keeps log[0] in range and also shows that the refused drop
    // added no entry of its own.
    QVERIFY(desktop_->log.size() == 1 && desktop_->log[0].rfind("exception ", 0) == 0);
  }

  void charsetChoiceRecodesAndBack() {
    TForm1& form = Open();
    LoadSitePage();
    // A copy and not a reference, because the recoding changes the lines in the state.
    const std::vector<std::string> loaded = form.State().pageText.Lines();
    const QString shown = Child<QPlainTextEdit>("Memo1")->toPlainText();
    auto* charset = Child<TRadioGroup>("RadioGroup1");
    QCOMPARE(charset->ItemIndex(), static_cast<int>(Charset::kWindows));

    charset->Button(static_cast<int>(Charset::kWindows))->click();  // already chosen: no change
    QCOMPARE(form.State().pageText.Lines(), loaded);

    charset->Button(static_cast<int>(Charset::kKoi8r))->click();
    std::string koi = loaded[1];
    WinToKoiText(koi);
    QCOMPARE(std::string(form.State().pageText[1]), koi);
    // The memo goes on showing the bytes as Windows-1251, so KOI8-R text appears garbled there.
    // That is the expected look, and Qt1251 makes the same conversion for the comparison.
    QCOMPARE(Child<QPlainTextEdit>("Memo1")->toPlainText().split(u'\n').value(1), Qt1251(koi));
    QCOMPARE(form.State().charset, Charset::kKoi8r);

    // Going back must restore every line exactly, which holds only if the recoding loses nothing
    // on the way.
    charset->Button(static_cast<int>(Charset::kWindows))->click();
    QCOMPARE(form.State().pageText.Lines(), loaded);
    QCOMPARE(Child<QPlainTextEdit>("Memo1")->toPlainText(), shown);
  }

  // Clearing empties the page, its lists and its path and puts the action back to copying. The
  // extension list, the check boxes and the folder of the last page survive.
  void clearAllKeepsExtensionsAndOptions() {
    TForm1& form = Open();
    LoadSitePage();
    // Picks something other than the default, so that the return to kCopy and the loss of the red
    // background can be seen.
    Child<TRadioGroup>("RG2")->Button(static_cast<int>(Action::kDelete))->click();
    const QString extensions = Child<QPlainTextEdit>("Memo4")->toPlainText();
    const bool lowerCase = Child<QCheckBox>("CheckBox1")->isChecked();
    Trigger("N11");

    for (const char* memo : {"Memo1", "Memo2", "Memo3"}) {
      QVERIFY2(Child<QPlainTextEdit>(memo)->toPlainText().isEmpty(), memo);
    }
    QCOMPARE(Child<QListView>("ListBox1")->model()->rowCount(), 0);
    QCOMPARE(Child<QListView>("ListBox2")->model()->rowCount(), 0);
    QCOMPARE(Child<QLineEdit>("Edit1")->text(), QString());
    QCOMPARE(Child<TRadioGroup>("RG2")->ItemIndex(), static_cast<int>(Action::kCopy));
    QVERIFY(Child<TRadioGroup>("RG2")->palette().color(QPalette::Window) != QColor(Qt::red));
    QCOMPARE(Child<TRadioGroup>("RadioGroup1")->ItemIndex(), -1);
    QCOMPARE(Child<QPlainTextEdit>("Memo4")->toPlainText(), extensions);
    QCOMPARE(Child<QCheckBox>("CheckBox1")->isChecked(), lowerCase);
    QCOMPARE(form.State().PageDir, std::string("\\site\\"));

    desktop_->log.clear();
    QTest::keyClick(&form, Qt::Key_F5);
    // Looks at the whole log, not through Messages(): with no page loaded F5 must not even open
    // the save dialog.
    QVERIFY(desktop_->log.empty());
  }

  // The entry selected in the list is the one the pop-up menu starts (the controller's tests
  // cover the names it takes).
  void startOpensTheSelectedFile() {
    TForm1& form = Open();
    // The second entry has a space and the mark in front and a space behind it. The file is
    // started under its bare name, so these must be stripped on the way.
    form.State().fileList = {"\\site\\index.htm", " *\\site\\logo.gif "};
    form.State().fileInfo = {"0.001   -> [1]", "1.500   -> [2]"};
    form.ShowTab(Tab::kFiles);
    // Writing to State() changes no widget. ShowState() carries the new lists over, so it has to
    // come after the assignments.
    form.ShowState();

    Trigger("N7");  // nothing selected
    QVERIFY(Messages(desktop_->log).empty());

    ClickRow(Child<QListView>("ListBox2"), 1);
    Trigger("N7");
    QCOMPARE(Messages(desktop_->log), std::vector<std::string>{"start \\site\\logo.gif"});
  }

  // The lists come from two files and may differ in length: nothing reads past either.
  // The file list of a new page starts with nothing selected, so removing acts on nothing.
  void aNewPageStartsWithoutASelection() {
    TForm1& form = Open();
    LoadSitePage();
    auto* files = Child<QListView>("ListBox2");
    ClickRow(files, 1);
    QCOMPARE(SelectedRow(files), 1);
    // The models reset only when the number of entries changes, and here it stays at three. The
    // reset therefore can't clear the selection, and the window has to do it itself on each load.
    LoadSitePage();  // the same page again: as many entries as before
    QCOMPARE(SelectedRow(files), -1);
    QCOMPARE(SelectedRow(Child<QListView>("ListBox1")), -1);
    const std::vector<std::string> before = form.State().fileList;
    form.N8Click();
    QCOMPARE(form.State().fileList, before);
  }

  void removeFromListKeepsThePairsInStep() {
    TForm1& form = Open();
    // Three files but two info entries: "\c.gif" in row 2 has no partner. Selecting it must clear
    // the selection in the other list, and removing it must leave both info entries alone.
    form.State().fileList = {"\\a.gif", "\\b.gif", "\\c.gif"};
    form.State().fileInfo = {"1   -> [1]", "2   -> [2]"};
    form.ShowTab(Tab::kFiles);
    form.ShowState();
    auto* files = Child<QListView>("ListBox2");
    auto* info = Child<QListView>("ListBox1");

    ClickRow(info, 0);
    ClickRow(files, 2);
    QCOMPARE(SelectedRow(info), -1);
    QCOMPARE(SelectedRow(files), 2);
    Trigger("N8");
    QCOMPARE(form.State().fileList, (std::vector<std::string>{"\\a.gif", "\\b.gif"}));
    QCOMPARE(form.State().fileInfo.size(), std::size_t{2});

    // A click in the info list selects the file of the same row. The removal then takes row 0 from
    // both lists, so "\b.gif" stays paired with its own "2   -> [2]".
    ClickRow(info, 0);
    QCOMPARE(SelectedRow(files), 0);
    Trigger("N8");
    QCOMPARE(form.State().fileList, std::vector<std::string>{"\\b.gif"});
    QCOMPARE(form.State().fileInfo, std::vector<std::string>{"2   -> [2]"});
    QCOMPARE(Rows(files), QStringList{u"/b.gif"_s});

    Trigger("N8");  // the removal took the selection with it
    QCOMPARE(form.State().fileList.size(), std::size_t{1});
  }

  void listsSelectTogether() {
    TForm1& form = Open();
    form.State().fileList = {"\\a.gif", "\\b.gif", "\\c.gif"};
    form.State().fileInfo = {"1   -> [1]", "2   -> [2]", "3   -> [3]"};
    form.ShowTab(Tab::kFiles);
    form.ShowState();
    auto* files = Child<QListView>("ListBox2");
    auto* info = Child<QListView>("ListBox1");

    ClickRow(info, 1);
    QCOMPARE(SelectedRow(files), 1);
    ClickRow(files, 0);
    QCOMPARE(SelectedRow(info), 0);
    // The keyboard has to keep the lists together as the mouse does: Down moves from row 0 to row
    // 1 in both.
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    QCOMPARE(SelectedRow(files), 1);
    QCOMPARE(SelectedRow(info), 1);

    // The right button opens the menu on the selected entry and selects nothing.
    RightClickRow(files, 2);
    QCOMPARE(SelectedRow(files), 1);
    QCOMPARE(SelectedRow(info), 1);
    auto* popup = Child<QMenu>("PopupMenu1");
    QTRY_VERIFY(popup->isVisible());
    // An open pop-up menu takes the mouse and keyboard input, so it is closed before the test
    // ends.
    popup->close();
  }

  void hintShowsWhileTheFileListHasTheFocus() {
    TForm1& form = Open();
    form.ShowTab(Tab::kFiles);
    form.ShowState();
    auto* hint = Child<QLabel>("Label2");
    // isHidden() asks about the label itself. isVisible() would also be false because of a hidden
    // parent, and so would prove less here.
    QVERIFY(hint->isHidden());
    Child<QListView>("ListBox2")->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(hint->isVisible());
    Child<QListView>("ListBox1")->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(hint->isHidden());
  }

  void deleteChoiceIsRed() {
    TForm1& form = Open();
    auto* action = Child<TRadioGroup>("RG2");
    const QColor face = QApplication::palette(action).color(QPalette::Button);

    action->Button(static_cast<int>(Action::kDelete))->click();
    QCOMPARE(form.State().action, Action::kDelete);
    // Compares the whole log: choosing the delete action gives one beep and nothing else. The
    // choice of the move below must leave the log at that one entry.
    QCOMPARE(desktop_->log, std::vector<std::string>{"beep 0"});
    QCOMPARE(action->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(action->Button(0)->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Without it a child widget doesn't paint its Window colour, and the red set in the palette
    // would not be seen.
    QVERIFY(action->autoFillBackground());

    action->Button(static_cast<int>(Action::kMove))->click();
    QCOMPARE(form.State().action, Action::kMove);
    QCOMPARE(desktop_->log.size(), std::size_t{1});
    QCOMPARE(action->palette().color(QPalette::Window), face);
    QCOMPARE(action->Button(0)->palette().color(QPalette::WindowText),
             QApplication::palette(action).color(QPalette::ButtonText));
  }

  // With a dark palette the labels of the action choice are light, as every text of the palette;
  // the page path stays white on blue, the delete choice white on red.
  void aDarkPaletteReachesEveryColourButThePathAndTheDelete() {
    // The palette belongs to the application and not to the window, so it would stay dark for the
    // tests that come after.
    const QPalette light = QApplication::palette();
    QPalette dark;
    // Each role gets a colour of its own, so a widget that takes its colour from the wrong role
    // fails the comparison.
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    // A failed QCOMPARE returns from the function on the spot. The destructor runs on that way out
    // too, which a plain call at the end would not.
    struct Restore {
      QPalette palette;
      ~Restore() { QApplication::setPalette(palette); }
    } restore{light};
    TForm1& form = Open();
    auto* action = Child<TRadioGroup>("RG2");
    // Set after the window is open: a window already on the screen has to follow the change, not
    // only one created later.
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    QCOMPARE(action->palette().color(QPalette::Window), dark.color(QPalette::Button));
    QCOMPARE(action->Button(0)->palette().color(QPalette::WindowText),
             dark.color(QPalette::ButtonText));
    QCOMPARE(Child<QLabel>("Label5")->palette().color(QPalette::WindowText),
             dark.color(QPalette::WindowText));
    QCOMPARE(Child<QListView>("ListBox2")->palette().color(QPalette::Base),
             dark.color(QPalette::Base));
    QCOMPARE(Child<QLineEdit>("Edit1")->palette().color(QPalette::Base), QColor(Qt::blue));
    QCOMPARE(Child<QLineEdit>("Edit1")->palette().color(QPalette::Text), QColor(Qt::white));
    action->Button(static_cast<int>(Action::kDelete))->click();
    QCOMPARE(form.State().action, Action::kDelete);
    QCOMPARE(action->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(action->Button(0)->palette().color(QPalette::WindowText), QColor(Qt::white));
  }

  // Enter starts the selected file, Delete removes its entry, the Menu key and Shift+F10 open
  // the pop-up menu.
  void theFileListsKeys() {
    TForm1& form = Open();
    form.State().fileList = {"\\site\\logo.gif", "\\site\\photo.jpg"};
    form.State().fileInfo = {"1   -> [1]", "2   -> [2]"};
    form.ShowTab(Tab::kFiles);
    form.ShowState();
    auto* files = Child<QListView>("ListBox2");
    ClickRow(files, 1);
    desktop_->log.clear();
    QTest::keyClick(files, Qt::Key_Return);
    QTest::keyClick(files, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Messages(desktop_->log),
             (std::vector<std::string>{"start \\site\\photo.jpg", "start \\site\\photo.jpg"}));
    auto* popup = Child<QMenu>("PopupMenu1");
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
    } menuKeys[] = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};
    // Both keys must lead to the same menu, which is closed after each turn so that the next key
    // reaches the list again.
    for (const auto& menuKey : menuKeys) {
      QTest::keyClick(files, menuKey.key, menuKey.modifiers);
      QTRY_VERIFY(popup->isVisible());
      // At the selected entry.
      QVERIFY(files->viewport()
                  ->rect()
                  .adjusted(0, 0, 0, files->sizeHintForRow(0))
                  .contains(files->viewport()->mapFromGlobal(popup->pos())));
      popup->close();
    }
    QTest::keyClick(files, Qt::Key_F10);  // without Shift: not the menu's key
    QVERIFY(!popup->isVisible());
    // Row 1 is still selected after the menus, so this removes photo.jpg along with its info
    // entry.
    QTest::keyClick(files, Qt::Key_Delete);
    QCOMPARE(form.State().fileList, std::vector<std::string>{"\\site\\logo.gif"});
    QCOMPARE(form.State().fileInfo, std::vector<std::string>{"1   -> [1]"});
  }

  // Tab moves on from the extension list; Ctrl+Tab types a tab there and leaves the page as is.
  void tabLeavesTheExtensionList() {
    TForm1& form = Open();
    form.ShowTab(Tab::kSettings);
    auto* edit = Child<QPlainTextEdit>("Memo4");
    edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    const QString before = edit->toPlainText();
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->toPlainText(), before);
    edit->setFocus(Qt::TabFocusReason);
    // Puts the cursor in front of the text, so the tab that is typed becomes its first character
    // and the expected text is simply a tab and the old content.
    edit->moveCursor(QTextCursor::Start);
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->toPlainText(), u"\t"_s + before);
    // A QTabWidget takes Ctrl+Tab as the key for its next page. The extension list has to use the
    // key up before the notebook sees it.
    QCOMPARE(Child<QTabWidget>("TN1")->currentIndex(), static_cast<int>(Tab::kSettings));
    QCOMPARE(form.CurrentTab(), Tab::kSettings);
  }

  // F1 brings up the About box; Ctrl+Q closes the window as its close box does, saving it.
  void f1IsAboutAndCtrlQCloses() {
    TForm1& form = Open();
    TAboutBox* shown = nullptr;
    // Must be set up before the key press: the box runs modally, and keyClick returns only when
    // the box has been closed, which this handler does.
    OnNextModal<TAboutBox>([&](TAboutBox* box) {
      shown = box;
      box->accept();
    });
    QTest::keyClick(&form, Qt::Key_F1);
    QCOMPARE(shown, form.AboutBox());
    // The box has closed: the window is the active one again, as the desktop makes it.
    form.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));
    LoadSitePage();
    QCOMPARE(form.State().pagePath, kPage);
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form.isVisible());
    // Destroys the window that form refers to, so the restored path is read through form_.
    Open();
    QCOMPARE(form_->State().pagePath, kPage);
  }

  // The desktop finds the menu entry of the window: the desktop file name is the entry's, and
  // the class of WM_CLASS, which Qt takes from the application name, is its StartupWMClass; the
  // window shows the program's icon even where the theme lacks it.
  void theWindowNamesItsMenuEntry() {
    // Sets the names that are compared below, and so comes before the window is created.
    TakeProgramIdentity();
    TForm1& form = Open();
    QCOMPARE(QGuiApplication::desktopFileName(), u"org.tarvolin.Tarvolin"_s);
    QFile entry(QStringLiteral(TARVOLIN_PACKAGING "/org.tarvolin.Tarvolin.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> keys;
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n')) {
      // Cuts at the first "=", so a value may hold more of them. Group headings, empty lines and
      // lines that begin with "=" give no key and are skipped.
      if (const qsizetype equals = line.indexOf(u'='); equals > 0) {
        keys.insert(line.left(equals), line.mid(equals + 1));
      }
    }
    QCOMPARE(keys.value(u"StartupWMClass"_s), QCoreApplication::applicationName());
    QCOMPARE(keys.value(u"Icon"_s), QGuiApplication::desktopFileName());
    for (const QIcon& icon : {form.windowIcon(), QApplication::windowIcon(), ProgramIcon()}) {
      QVERIFY(!icon.isNull());
      // An icon from the theme is known by its name, the one built into the program by its 48x48
      // size; either will do.
      QVERIFY(icon.availableSizes().contains(QSize(48, 48)) || !icon.name().isEmpty());
    }
    QVERIFY(QFile::exists(u":/icons/48x48/org.tarvolin.Tarvolin.png"_s));
  }

  // Every menu item has a mnemonic of its own within its menu; the captions read as before.
  void menusHaveMnemonics() {
    Open();
    const QMap<QString, QString> captions = {
        {u"N1"_s, u"Файл"_s},
        {u"HTML1"_s, u"Открыть HTML-страницу"_s},
        {u"N9"_s, u"Обновить информацию"_s},
        {u"N13"_s, u"Проверить папку…"_s},
        {u"N3"_s, u"Действие со страницей и вхождениями"_s},
        {u"N4"_s, u"Действия ТОЛЬКО со страницей"_s},
        {u"N5"_s, u"Действия ТОЛЬКО с вхождениями"_s},
        {u"N11"_s, u"Очистить все поля программы"_s},
        {u"N6"_s, u"?"_s},
        {u"N7"_s, u"\"Запустить\""_s},
        {u"N8"_s, u"Удалить из Списка"_s},
        {u"N12"_s, u"Показать в папке"_s},
    };
    // Three separate menus: the bar, the file menu and the pop-up menu. A letter may be used again
    // in another menu, so the set of keys below starts empty for each of them.
    const QList<QList<QAction*>> menus = {form_->menuBar()->actions(),
                                          Child<QMenu>("N1")->actions(),
                                          Child<QMenu>("PopupMenu1")->actions()};
    int items = 0;
    for (const QList<QAction*>& menu : menus) {
      QSet<QChar> keys;
      for (QAction* action : menu) {
        if (action->isSeparator()) {
          continue;
        }
        ++items;
        const QString text = action->text();
        const qsizetype amp = text.indexOf(u'&');
        // Turns down both a caption without "&" and one that ends in it, and so keeps the index
        // below within the text.
        QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
        // Mnemonics don't depend on letter case, so two that differ only in case would clash.
        const QChar key = text.at(amp + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(text));
        keys.insert(key);
        QCOMPARE(QString(text).remove(u'&'), captions.value(action->objectName()));
      }
    }
    // An item with an unknown object name already fails on its caption. The count catches the
    // other case, a name in the table that has no item in any menu.
    QCOMPARE(items, captions.size());
  }

  // An entry whose file exists drags out as that file's URL, without the mark; a missing one
  // does not drag.
  void anEntryDragsAsItsFile() {
    TForm1& form = Open();
    form.State().fileList = {" *\\site\\logo.gif", "\\site\\gone.gif"};
    form.State().fileInfo = {"1   -> [1]", "0   -> [2]"};
    form.ShowTab(Tab::kFiles);
    form.ShowState();
    auto* files = Child<QListView>("ListBox2");
    QAbstractItemModel* model = files->model();
    QVERIFY(files->dragEnabled());
    QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsDragEnabled);
    QVERIFY(!(model->flags(model->index(1, 0)) & Qt::ItemIsDragEnabled));
    QVERIFY(model->supportedDragActions() & Qt::CopyAction);
    // With a move offered, the target of the drag could take the file away from the page that
    // names it.
    QVERIFY(!(model->supportedDragActions() & Qt::MoveAction));
    // mimeData() hands ownership to its caller, hence the unique_ptr. Both rows are passed, and
    // the missing file is left out of the URLs without spoiling the drag of the other.
    std::unique_ptr<QMimeData> mime(model->mimeData({model->index(0, 0), model->index(1, 0)}));
    QVERIFY(mime != nullptr);
    QCOMPARE(mime->urls(), QList<QUrl>{QUrl::fromLocalFile(u"/site/logo.gif"_s)});
    QVERIFY(model->mimeData({model->index(1, 0)}) == nullptr);
  }

  // "Показать в папке" of the pop-up menu hands the selected file to the file manager.
  void showInFolderHandsTheSelectedFile() {
    TForm1& form = Open();
    // The mark in front of the selected entry must not reach the file manager.
    form.State().fileList = {"\\site\\logo.gif", "*\\site\\photo.jpg"};
    form.State().fileInfo = {"1   -> [1]", "2   -> [2]"};
    form.ShowTab(Tab::kFiles);
    form.ShowState();
    ClickRow(Child<QListView>("ListBox2"), 1);
    desktop_->log.clear();
    Trigger("N12");
    QCOMPARE(desktop_->log.back(), "show in folder \\site\\photo.jpg");
  }

  void closeSavesTheEditsForTheNextStart() {
    {
      // The reference lives in a block of its own because the Open() further down destroys this
      // window.
      TForm1& form = Open();
      LoadSitePage();
      auto* extensions = Child<QPlainTextEdit>("Memo4");
      extensions->selectAll();
      QTest::keyClicks(extensions, u"gif"_s);
      QTest::keyClick(extensions, Qt::Key_Return);
      QTest::keyClicks(extensions, u"jpg"_s);
      Child<QCheckBox>("CheckBox1")->click();
      // Recodes the loaded page before closing, so the next start has to bring back the changed
      // text together with the charset, not the page as it is on the disk.
      Child<TRadioGroup>("RadioGroup1")->Button(static_cast<int>(Charset::kKoi8r))->click();
      form.close();
      QVERIFY(!form.isVisible());
    }
    // A copy, as the state belongs to the window that the next line replaces.
    const WindowState closed = form_->State();
    Open();
    const WindowState& restored = form_->State();
    QCOMPARE(restored.extensions.Lines(), (std::vector<std::string>{"gif", "jpg"}));
    QCOMPARE(closed.lowerCaseNames, false);  // the click reached the state
    QCOMPARE(restored.lowerCaseNames, false);
    QCOMPARE(restored.charset, Charset::kKoi8r);
    QCOMPARE(restored.pageText.Lines(), closed.pageText.Lines());
    QCOMPARE(restored.fileList, closed.fileList);
    QCOMPARE(restored.pagePath, kPage);
    QCOMPARE(Child<QLineEdit>("Edit1")->text(), u"/site/index.htm"_s);
  }

  void closeGoesOnAfterAFailedSave() {
    TForm1& form = Open();
    // Set after the start, so that only the save on closing fails. The failure has to be told, yet
    // the window must close all the same.
    fs_->readOnlyDirs.insert(kMainDir);
    form.close();
    QVERIFY(!form.isVisible());
    const auto log = Messages(desktop_->log);
    QVERIFY(std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return line.rfind("exception ", 0) == 0 || line.rfind("error ", 0) == 0;
    }));
  }

  void aboutBoxIsModal() {
    TForm1& form = Open();
    // Looked at while the box is up, checked once it has closed.
    TAboutBox* shown = nullptr;
    bool fixedSize = false;
    bool okIsDefault = false;
    // Set up before the trigger, which returns only after the box is closed. Return closes it by
    // pressing the default button.
    OnNextModal<TAboutBox>([&](TAboutBox* box) {
      shown = box;
      fixedSize = box->minimumSize() == box->maximumSize();
      okIsDefault = box->findChild<QPushButton*>(u"OKButton"_s)->isDefault();
      QTest::keyClick(box, Qt::Key_Return);
    });
    Trigger("N6");
    QCOMPARE(shown, form.AboutBox());
    QVERIFY(fixedSize);
    QVERIFY(okIsDefault);
    QVERIFY(!form.AboutBox()->isVisible());
    QCOMPARE(shown->windowTitle(), u"Краткая информация"_s);
    QCOMPARE(shown->findChild<QLabel*>(u"Version"_s)->text(),
             u"Version  1.02  от  15.12.1998,  GPL-3.0-or-later"_s);
    QCOMPARE(shown->findChild<QLabel*>(u"ProductName"_s)->text(), u"Tarvolin"_s);
    QVERIFY(shown->findChild<QLabel*>(u"Label2"_s)->text().contains(u"\"входящие\""_s));
  }

  // A line of hundreds of thousands of characters is drawn by the light view, and the next
  // ordinary page goes back to the text edit.
  void longLineShowsInTheLightView() {
    // Twice the limit, so the line is long beyond doubt whatever value the constant has.
    const std::size_t length = kLongLineChars * 2;
    fs_->AddFile("\\site\\long.htm", "<p>" + std::string(length, 'x') + "</p>\r\n");
    TForm1& form = Open();
    desktop_->openAnswers.push_back("\\site\\long.htm");
    QTest::keyClick(&form, Qt::Key_F4);
    auto* memo = Child<QPlainTextEdit>("Memo1");
    auto* light = Child<LongLinesView>("Memo1LongLines");
    QCOMPARE(qobject_cast<QStackedWidget*>(light->parentWidget())->currentWidget(), light);
    // The tags count as part of the line, "<p>" with 3 characters and "</p>" with 4, which makes
    // the 7. The line break does not count.
    QCOMPARE(light->LongestLine(), length + 7);
    QVERIFY(light->horizontalScrollBar()->maximum() > static_cast<int>(length) - 1000);
    // The text goes to one of the two views only; the edit that is hidden holds none of it.
    QVERIFY(memo->toPlainText().isEmpty());

    LoadSitePage();
    QCOMPARE(qobject_cast<QStackedWidget*>(memo->parentWidget())->currentWidget(), memo);
    QVERIFY(memo->toPlainText().contains(u"Заголовок страницы"_s));
  }

  // A page saved by a browser: without web paths the bar says what they would find; with them
  // the page is read as UTF-8 and its files are listed. Label2 keeps to the file list's focus.
  void webPathsReadASavedPageAndTheBarTellsOfThem() {
    const std::string saved = "\\site\\saved.html";
    fs_->AddFile(
        saved, "<meta charset=\"utf-8\">\n<h1>Кот</h1>\n<img src=\"Page_files/кот%201.png?v=2\">");
    // The link is written for the web: "%20" stands for a space and "?v=2" is not part of the
    // name, which leaves "кот 1.png". The page holds the name in UTF-8, the file system in the
    // program's own code page, so both steps are needed to find it.
    fs_->AddFile("\\site\\Page_files\\кот 1.png"_w, "png");
    TForm1& form = Open();
    auto* bar = Child<QLabel>("Label4");
    QVERIFY(bar->text().isEmpty());
    desktop_->openAnswers.push_back(saved);
    QTest::keyClick(&form, Qt::Key_F4);
    QVERIFY(Rows(Child<QListView>("ListBox2")).isEmpty());
    QVERIFY2(bar->text().contains(u"UTF-8"_s) && bar->text().contains(u"файлов: 1"_s),
             qPrintable(bar->text()));
    QVERIFY(!bar->text().contains(u'\n'));
    QVERIFY(Child<QLabel>("Label2")->isHidden());

    form.ShowTab(Tab::kSettings);
    QTest::mouseClick(Child<QCheckBox>("CheckBox3"), Qt::LeftButton);
    QVERIFY(form.State().webPaths);
    // Changing the setting doesn't read the page again; this command does, and the list fills only
    // then.
    QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(Rows(Child<QListView>("ListBox2")), QStringList{u"/site/Page_files/кот 1.png"_s});
    // Three bytes are shown as 0.003, and the image is on the third line, which is 2 when counting
    // from 0.
    QCOMPARE(form.State().fileInfo, std::vector<std::string>{"0.003   -> [2]"});
    QVERIFY(Child<QPlainTextEdit>("Memo1")->toPlainText().contains(u"<h1>Кот</h1>"_s));
    QCOMPARE(bar->text(), u"Страница прочитана как UTF-8"_s);

    Child<QListView>("ListBox2")->setFocus();
    QVERIFY(!Child<QLabel>("Label2")->isHidden());
    QVERIFY(!bar->isHidden());
    Trigger("N11");  // clearing the page clears the bar
    QVERIFY(bar->text().isEmpty());
  }

  void button1AddsTheExtensionsOfTodaysPages() {
    TForm1& form = Open();
    auto* extensions = Child<QPlainTextEdit>("Memo4");
    extensions->selectAll();
    QTest::keyClicks(extensions, u"gif"_s);
    QTest::keyClick(extensions, Qt::Key_Return);
    // Written with a dot and in mixed case on purpose. The button must see it as the SVG it would
    // add otherwise, keep it as typed and not list it twice.
    QTest::keyClicks(extensions, u".Svg"_s);
    QTest::mouseClick(Child<QPushButton>("Button1"), Qt::LeftButton);
    const std::vector<std::string> expected = {"gif",  ".Svg",  "JS",  "MJS",  "WEBP", "AVIF",
                                               "WOFF", "WOFF2", "TTF", "OTF",  "EOT",  "MP4",
                                               "WEBM", "OGG",   "PDF", "JSON", "XML"};
    QCOMPARE(form.State().extensions.Lines(), expected);
    // The list has 17 entries, and the line break at its end makes split() return an empty part as
    // the 18th.
    QCOMPARE(extensions->toPlainText().split(u'\n').size(), 18);  // ends in a line break
    // A second click finds every extension already there and must add none.
    QTest::mouseClick(Child<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(form.State().extensions.Lines(), expected);
  }

  void keepFoldersCheckBoxIsTheStatesSetting() {
    TForm1& form = Open();
    auto* keep = Child<QCheckBox>("CheckBox4");
    QVERIFY(!keep->isChecked());
    form.ShowTab(Tab::kSettings);
    QTest::mouseClick(keep, Qt::LeftButton);
    QVERIFY(form.State().keepFolders);
    // The other direction: a change in the state reaches the check box through ShowState().
    form.State().keepFolders = false;
    form.ShowState();
    QVERIFY(!keep->isChecked());
  }

  void rewriteCopiesCheckBoxIsTheStatesSetting() {
    TForm1& form = Open();
    auto* rewrite = Child<QCheckBox>("CheckBox6");
    QVERIFY(!rewrite->isChecked());
    form.ShowTab(Tab::kSettings);
    // On its box: the caption is shorter than the row, and only box and caption take a click.
    QTest::mouseClick(rewrite, Qt::LeftButton, {}, QPoint(6, rewrite->height() / 2));
    QVERIFY(form.State().rewriteCopies);
    // As with the other settings, the state also has to win over the box once ShowState() runs.
    form.State().rewriteCopies = false;
    form.ShowState();
    QVERIFY(!rewrite->isChecked());
  }

  void manyEntriesShowAtOnce() {
    TForm1& form = Open();
    // Fills the state first and shows it once, as the start of the program would with a long saved
    // list.
    for (int i = 0; i < 100'000; ++i) {
      form.State().fileList.push_back("\\site\\file" + std::to_string(i) + ".gif");
      form.State().fileInfo.push_back("0.000   -> [" + std::to_string(i) + "]");
    }
    form.ShowTab(Tab::kFiles);
    form.ShowState();
    auto* files = Child<QListView>("ListBox2");
    QCOMPARE(files->model()->rowCount(), 100'000);
    files->scrollToBottom();
    QCOMPARE(files->model()->index(99'999, 0).data().toString(), u"/site/file99999.gif"_s);
    // Selecting from the info list has to carry over to row 0 of the files, although that list has
    // just been scrolled to its other end.
    ClickRow(Child<QListView>("ListBox1"), 0);
    QCOMPARE(SelectedRow(files), 0);
  }
};

}  // namespace tarvolin

// Supplies main() with a QApplication and runs the slots of the class. The include after it brings
// in the generated code that Q_OBJECT needs when the class is defined in a .cpp file.
QTEST_MAIN(tarvolin::TestMainWindow)
#include "tst_main_window.moc"
