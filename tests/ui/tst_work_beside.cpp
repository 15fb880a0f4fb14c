// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's long work beside it: a copy of a generated site of a few thousand files over the
// real file system, during which the event loop answers, the progress advances, a cancel stops
// the copy between two files, and the window starts no other command.
#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/entry_texts.h"
#include "platform/code_page.h"
#include "platform/copy_batch.h"
#include "platform/host_path.h"
#include "platform/posix/file_system.h"
#include "platform/qt/desktop.h"
#include "tests/fakes/scripted_desktop.h"
#include "ui/background_work.h"
#include "ui/main_window.h"

using namespace Qt::StringLiterals;
using tarvolin::testing::ScriptedDesktop;

namespace tarvolin {
namespace {

// Enough that the copy lasts well beyond the moment the progress dialog shows, on a loaded
// machine too, and on a fast one: each copy takes at least kLeastCopyTime.
constexpr int kFiles = 4000;
constexpr int kFileBytes = 16 * 1024;
constexpr auto kLeastCopyTime = std::chrono::microseconds(300);
constexpr int kTickMs = 10;
constexpr qint64 kMostGapMs =
    250;  // a blocked loop stands still for seconds; a loaded one a little

QString FileName(int i) {
  return u"f%1.gif"_s.arg(i, 5, 10, QChar(u'0'));
}

QByteArray RandomBytes(int seed) {
  std::mt19937 random(static_cast<unsigned>(seed));
  QByteArray bytes(kFileBytes, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random() & 0xff);
  }
  return bytes;
}

QByteArray Checksum(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::string ProgramPath(const QString& hostPath) {
  return ProgramPathFromHost(hostPath.toStdString()).value();
}

// The host's file system with copies as slow as a slower disk makes them: the file work lasts
// long enough to be watched, however fast this machine copies.
class SlowCopies : public PosixFileSystem {
 public:
  FsStatus CopyFileUnlessKept(const std::string& source, const std::string& destination,
                              const std::function<bool(const std::string&)>& keep,
                              bool& kept) override {
    std::this_thread::sleep_for(kLeastCopyTime);
    return PosixFileSystem::CopyFileUnlessKept(source, destination, keep, kept);
  }
  // One copy after another, each through the slow call above.
  std::unique_ptr<CopyBatch> BeginCopies() override {
    return std::make_unique<SerialCopyBatch>(*this);
  }
};

// What a timer saw of the window while an action ran.
struct Watch {
  qint64 mostGapMs = 0;
  std::vector<int> values;  // the progress dialog's values while it showed, each change once
  int maximum = 0;
  QStringList labels;  // the dialog's texts, each change once
};

}  // namespace

class TestWorkBeside : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString site_;
  QString out_;
  std::map<QString, QByteArray> sums_;  // of every file of the site, the page too
  std::unique_ptr<SlowCopies> fs_;
  std::unique_ptr<ScriptedDesktop> desktop_;
  std::unique_ptr<TForm1> form_;

  void WriteSite() {
    QVERIFY(QDir().mkpath(site_));
    QByteArray page = "<html><body>\r\n";
    for (int i = 0; i < kFiles; ++i) {
      QVERIFY(WriteFile(site_ + FileName(i), RandomBytes(i)));
      page += "<img src=\"" + FileName(i).toLatin1() + "\">\r\n";
    }
    page += "</body></html>\r\n";
    QVERIFY(WriteFile(site_ + u"index.htm"_s, page));
    for (const QString& name : QDir(site_).entryList(QDir::Files)) {
      sums_[name] = Checksum(site_ + name);
    }
  }

  // Runs F5 (the page and its files) into the output folder, with a timer looking at the window
  // every few milliseconds; act is called on each look while the progress dialog shows.
  Watch CopyWatched(const std::function<void(QProgressDialog&)>& act = {}) {
    Watch watch;
    QElapsedTimer clock;
    qint64 last = 0;
    bool watching = false;
    qint64 workEndedMs = -1;
    QTimer timer;
    timer.setInterval(kTickMs);
    connect(&timer, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      watch.mostGapMs = std::max(watch.mostGapMs, now - last);
      last = now;
      auto* dialog = form_->findChild<QProgressDialog*>(u"ProgressDialog"_s);
      if (dialog != nullptr && !watching) {
        // The dialog lives as long as the file work: the marks and the message come after it.
        watching = true;
        connect(dialog, &QObject::destroyed, [&] { workEndedMs = clock.elapsed(); });
      }
      if (dialog == nullptr || !dialog->isVisible()) {
        return;
      }
      watch.maximum = dialog->maximum();
      if (watch.values.empty() || watch.values.back() != dialog->value()) {
        watch.values.push_back(dialog->value());
      }
      if (watch.labels.isEmpty() || watch.labels.back() != dialog->labelText()) {
        watch.labels << dialog->labelText();
      }
      if (act) {
        act(*dialog);
      }
    });
    desktop_->saveAnswers.push_back(ProgramPath(out_ + u"index.htm"_s));
    clock.start();
    timer.start();
    QTest::keyClick(form_.get(), Qt::Key_F5);
    timer.stop();
    // The pause before the work ended, with no tick after it; all of F5 when no work was seen.
    const qint64 endMs = workEndedMs >= 0 ? workEndedMs : clock.elapsed();
    watch.mostGapMs = std::max(watch.mostGapMs, endMs - last);
    qInfo("F5 took %lld ms; the event loop's longest pause %lld ms; %zu progress values seen",
          clock.elapsed(), watch.mostGapMs, watch.values.size());
    return watch;
  }

  // The names the output folder holds, each checked against its source: a copy there is whole.
  QStringList WholeCopies() {
    QStringList copies;
    for (const QString& name : QDir(out_).entryList(QDir::Files | QDir::Hidden)) {
      if (sums_.count(name) == 0) {
        qWarning("a file that is no copy: %s", qPrintable(name));
        return {u"?"_s};
      }
      if (Checksum(out_ + name) != sums_[name]) {
        qWarning("a copy that differs from its source: %s", qPrintable(name));
        return {u"?"_s};
      }
      copies << name;
    }
    return copies;
  }

  bool SourcesIntact() {
    return std::all_of(sums_.begin(), sums_.end(), [this](const auto& file) {
      return Checksum(site_ + file.first) == file.second;
    });
  }

  // The entries of the file list marked "*", by file name; the file list shows every one.
  QStringList MarkedFiles() const {
    QStringList marked;
    for (const std::string& entry : form_->State().fileList) {
      if (IsMarked(entry)) {
        marked << QString::fromStdString(std::string(entry.substr(entry.rfind('\\') + 1)));
      }
    }
    return marked;
  }

  static bool Increasing(const std::vector<int>& values) {
    return std::adjacent_find(values.begin(), values.end(), std::greater_equal<>()) == values.end();
  }

  std::string LastMessage() const {
    for (auto line = desktop_->log.rbegin(); line != desktop_->log.rend(); ++line) {
      if (line->rfind("message ", 0) == 0) {
        return line->substr(8);
      }
    }
    return {};
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    site_ = dir_.path() + u"/site/"_s;
    out_ = dir_.path() + u"/out/"_s;
    WriteSite();
  }

  // A fresh output folder and a window that has loaded the page with F4.
  void init() {
    QDir(out_).removeRecursively();
    QVERIFY(QDir().mkpath(out_));
    QVERIFY(QDir().mkpath(dir_.path() + u"/prog"_s));
    fs_ = std::make_unique<SlowCopies>();
    desktop_ = std::make_unique<ScriptedDesktop>();
    form_ = std::make_unique<TForm1>(*fs_, *desktop_, ProgramPath(dir_.path() + u"/prog/"_s));
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    desktop_->openAnswers.push_back(ProgramPath(site_ + u"index.htm"_s));
    QTest::keyClick(form_.get(), Qt::Key_F4);
    QCOMPARE(form_->State().fileList.size(), std::size_t{kFiles});
    QCOMPARE(LastMessage(), "Загрузка страницы завершилась"_w);
  }

  void cleanup() { form_.reset(); }

  void copyKeepsTheWindowAnsweringAndShowsItsProgress() {
    const Watch watch = CopyWatched();
    QVERIFY2(watch.mostGapMs < kMostGapMs,
             qPrintable(u"the event loop stood still for %1 ms"_s.arg(watch.mostGapMs)));
    QCOMPARE(watch.maximum, kFiles + 1);  // the files, then the page
    QVERIFY2(watch.values.size() >= 3, "the progress did not advance while the dialog showed");
    QVERIFY(Increasing(watch.values));
    // The files done of the files in scope, the bytes, and the file in hand.
    const bool told = std::any_of(watch.labels.begin(), watch.labels.end(), [&](const QString& t) {
      return t.contains(u"Файлов: "_s) && t.contains(u" из %1"_s.arg(kFiles + 1)) &&
             t.contains(u"Данных: "_s) && t.contains(u".gif"_s);
    });
    QVERIFY2(told, qPrintable(watch.labels.join(u" | "_s)));
    // Once the work has run a second, the speed and the time left.
    const bool rate = std::any_of(watch.labels.begin(), watch.labels.end(), [](const QString& t) {
      return t.contains(u"Скорость: "_s) && t.contains(u"/с · осталось: "_s);
    });
    QVERIFY2(rate, qPrintable(watch.labels.join(u" | "_s)));

    QCOMPARE(WholeCopies().size(), kFiles + 1);
    QCOMPARE(MarkedFiles().size(), kFiles);
    QVERIFY(IsMarked(form_->State().pagePath));
    QCOMPARE(LastMessage(), "Готово !"_w);
    QVERIFY(SourcesIntact());
  }

  void cancelInTheMiddleLeavesWholeFilesAndTheMarksOfWhatWasDone() {
    int doneAtCancel = -1;
    const Watch watch = CopyWatched([&](QProgressDialog& dialog) {
      if (doneAtCancel < 0 && dialog.value() * 10 >= dialog.maximum() * 3) {
        doneAtCancel = dialog.value();
        auto* cancel = dialog.findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), u"Отмена"_s);
        QTest::mouseClick(cancel, Qt::LeftButton);
      }
    });
    QVERIFY2(doneAtCancel > 0, "the copy ended before it could be cancelled");
    QVERIFY2(watch.mostGapMs < kMostGapMs,
             qPrintable(u"the event loop stood still for %1 ms"_s.arg(watch.mostGapMs)));

    const QStringList copies = WholeCopies();
    QVERIFY(!copies.contains(u"?"_s));
    QVERIFY2(copies.size() >= doneAtCancel && copies.size() < kFiles,
             qPrintable(u"%1 copies"_s.arg(copies.size())));
    QVERIFY(!copies.contains(u"index.htm"_s));
    QStringList marked = MarkedFiles();
    marked.sort();
    QCOMPARE(marked, copies);
    QVERIFY(!IsMarked(form_->State().pagePath));
    const std::string message = LastMessage();
    QVERIFY2(message.rfind("Готово !\nДействие отменено."_w, 0) == 0,
             ToQString(message).toUtf8().constData());
    QVERIFY(SourcesIntact());
  }

  // The progress dialog of a folder check: "Проверка", the pages done of all, and "Отмена", which
  // the check hears through its report and which says that the check stops.
  void checkProgressShowsThePagesAndCancelStopsTheCheck() {
    constexpr std::size_t kPages = 1000;
    QString title;
    QStringList labels;
    QString stopping;
    QTimer timer;
    timer.setInterval(kTickMs);
    connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = form_->findChild<QProgressDialog*>(u"ProgressDialog"_s);
      if (dialog == nullptr || !dialog->isVisible() || !stopping.isEmpty()) {
        return;
      }
      title = dialog->windowTitle();
      if (labels.isEmpty() || labels.back() != dialog->labelText()) {
        labels << dialog->labelText();
      }
      if (dialog->value() >= 3) {
        auto* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), u"Отмена"_s);
        QTest::mouseClick(cancel, Qt::LeftButton);
        stopping = dialog->labelText();
      }
    });
    std::size_t reached = 0;
    timer.start();
    RunCheckWithProgressDialog(
        [&](ProgressReport& report) {
          for (std::size_t done = 0; done <= kPages && !report.StopAsked(); ++done) {
            report.Show(ActionProgress{done, kPages, 0, 0, done == kPages ? "" : "page"});
            reached = done;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        },
        form_.get());
    timer.stop();
    QCOMPARE(title, u"Проверка"_s);
    QVERIFY2(!labels.isEmpty() && labels.back().startsWith(u"Страниц: "_s) &&
                 labels.back().endsWith(u" из 1000"_s),
             qPrintable(labels.join(u" | "_s)));
    QCOMPARE(stopping, u"Отмена: проверка остановится после страниц в работе…"_s);
    QVERIFY2(reached < kPages, qPrintable(QString::number(reached)));
  }

  // Commands, a drop and a close that reach the window during the copy do nothing: the copy
  // runs to its end, and its file system is used by nothing else meanwhile.
  void theWindowStartsNothingWhileItWorks() {
    bool tried = false;
    bool dropTaken = true;
    CopyWatched([&](QProgressDialog&) {
      if (tried) {
        return;
      }
      tried = true;
      for (const char* action : {"N11", "HTML1", "N9", "N3"}) {
        form_->findChild<QAction*>(QString::fromLatin1(action))->trigger();
      }
      QMimeData mime;
      mime.setUrls({QUrl::fromLocalFile(site_ + u"index.htm"_s)});
      QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(form_.get(), &enter);
      dropTaken = enter.isAccepted();
      form_->close();
    });
    QVERIFY(tried);
    QVERIFY(!dropTaken);
    QVERIFY(form_->isVisible());
    const auto asked =
        std::count_if(desktop_->log.begin(), desktop_->log.end(), [](const std::string& line) {
          return line.rfind("open ", 0) == 0 || line.rfind("save ", 0) == 0;
        });
    QCOMPARE(asked, 2);  // the load's open dialog and the copy's save dialog
    QCOMPARE(form_->State().fileList.size(), std::size_t{kFiles});
    QCOMPARE(MarkedFiles().size(), kFiles);
    QCOMPARE(WholeCopies().size(), kFiles + 1);
  }
};

}  // namespace tarvolin

QTEST_MAIN(tarvolin::TestWorkBeside)
#include "tst_work_beside.moc"
