// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Open with": the one window of a user and settings folder takes the files of later starts over
// its local socket, loads each as the open dialog's choice and comes to the front.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/code_page.h"
#include "platform/qt/single_window.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "ui/main_window.h"

using namespace Qt::StringLiterals;
using tarvolin::testing::FakeFileSystem;
using tarvolin::testing::ScriptedDesktop;

namespace tarvolin {
namespace {

const std::string kMainDir = "\\prog\\";
const std::string kLoaded = "message " + "Загрузка страницы завершилась"_w;

QString UniqueKey() {
  return u"tarvolin-test-"_s + QUuid::createUuid().toString(QUuid::Id128);
}

// A later start, on a thread of its own as in a process of its own: it waits for the window's
// answer while the window's thread goes on.
bool HandOverBeside(const QString& key, const QString& file) {
  std::atomic<bool> done{false};
  bool taken = false;
  std::thread later([&] {
    taken = SingleWindow(key).HandOver(file);
    done = true;
  });
  while (!done) {
    QTest::qWait(10);
  }
  later.join();
  return taken;
}

}  // namespace

class TestOpenWith : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeFileSystem> fs_;
  std::unique_ptr<ScriptedDesktop> desktop_;
  std::unique_ptr<TForm1> form_;

 private Q_SLOTS:
  void init() {
    fs_ = std::make_unique<FakeFileSystem>();
    desktop_ = std::make_unique<ScriptedDesktop>();
    fs_->AddDirectory(kMainDir);
    fs_->AddFile("\\site\\index.htm", "<img src=\"a.gif\">");
    fs_->AddFile("\\site\\second.xhtml", "<img src=\"b.gif\"><img src=\"c.gif\">");
    form_ = std::make_unique<TForm1>(*fs_, *desktop_, kMainDir);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanup() { form_.reset(); }

  // The file of the command line: loaded as the open dialog's choice, with no dialog.
  void aFileOfTheCommandLineIsLoaded() {
    desktop_->log.clear();
    form_->OpenHostFile(u"/site/second.xhtml"_s);
    QCOMPARE(form_->State().pagePath, "\\site\\second.xhtml");
    QCOMPARE(form_->State().fileList.size(), std::size_t{2});
    QVERIFY(std::find(desktop_->log.begin(), desktop_->log.end(), kLoaded) != desktop_->log.end());

    desktop_->log.clear();
    form_->OpenHostFile(u"/site/missing.htm"_s);
    const bool toldError = std::any_of(
        desktop_->log.begin(), desktop_->log.end(),
        [](const std::string& e) { return e.starts_with("exception Cannot open file"); });
    QVERIFY(toldError);
  }

  // A second start hands its file to the running window, which takes a second page and comes
  // out of the minimized state; a start without a file only brings the window to the front.
  void theSingleWindowTakesASecondPage() {
    const QString key = UniqueKey();
    SingleWindow single(key);
    TakeFilesOfLaterStarts(single, *form_);
    form_->OpenHostFile(u"/site/index.htm"_s);
    QCOMPARE(form_->State().pagePath, "\\site\\index.htm");
    form_->showMinimized();
    desktop_->log.clear();

    QVERIFY(HandOverBeside(key, u"/site/second.xhtml"_s));
    QTRY_COMPARE(form_->State().pagePath, "\\site\\second.xhtml");
    QCOMPARE(form_->State().fileList.size(), std::size_t{2});
    QVERIFY(std::find(desktop_->log.begin(), desktop_->log.end(), kLoaded) != desktop_->log.end());
    QVERIFY(!form_->isMinimized());

    desktop_->log.clear();
    QVERIFY(HandOverBeside(key, QString()));
    QTest::qWait(50);
    QCOMPARE(form_->State().pagePath, "\\site\\second.xhtml");
    QVERIFY(desktop_->log.empty());
  }

  // With no window of that user and folder, the start opens its own; another folder is another
  // window.
  void withoutAWindowTheStartOpensItsOwn() {
    QVERIFY(!SingleWindow(UniqueKey()).HandOver(u"/site/index.htm"_s));
    QVERIFY(SingleWindow::KeyFor(u"/home/u/.config/tarvolin/"_s) !=
            SingleWindow::KeyFor(u"/opt/tarvolin/"_s));
    QCOMPARE(SingleWindow::KeyFor(u"/opt/tarvolin/"_s), SingleWindow::KeyFor(u"/opt/tarvolin"_s));
  }

  // A socket left behind by a window that ended without closing it does not keep the next
  // window from listening.
  void aStaleSocketGivesWay() {
    const QString key = UniqueKey();
    const QByteArray path = QFile::encodeName(QDir::tempPath() + u'/' + key);
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(stale >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(static_cast<std::size_t>(path.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    QCOMPARE(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(stale);  // the file stays, and nobody listens on it
    QVERIFY(QFile::exists(QFile::decodeName(path)));
    QVERIFY(!SingleWindow(key).HandOver(QString()));
    SingleWindow next(key);
    QVERIFY(next.Listen());
    TakeFilesOfLaterStarts(next, *form_);
    QVERIFY(HandOverBeside(key, u"/site/index.htm"_s));
    QTRY_COMPARE(form_->State().pagePath, "\\site\\index.htm");
  }

  // A file handed over while a box of the window is up waits until the box is answered.
  void aFileWaitsForTheBoxInHand() {
    const QString key = UniqueKey();
    SingleWindow single(key);
    TakeFilesOfLaterStarts(single, *form_);
    QDialog box(form_.get());
    box.setModal(true);
    QTimer::singleShot(0, &box, [&] {
      QVERIFY(HandOverBeside(key, u"/site/index.htm"_s));
      QTest::qWait(300);
      QVERIFY(form_->State().pagePath.empty());
      box.accept();
    });
    box.exec();
    QTRY_COMPARE(form_->State().pagePath, "\\site\\index.htm");
  }
};

}  // namespace tarvolin

QTEST_MAIN(tarvolin::TestOpenWith)
#include "tst_open_with.moc"
