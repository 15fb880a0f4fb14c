// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window asks of the desktop over D-Bus, on a session bus of the test's own with fake
// services: the notification at the end of an action, and the file manager showing a file.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <string>

#include "platform/code_page.h"
#include "platform/qt/desktop.h"
#include "platform/qt/desktop_bus.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "ui/main_window.h"

using namespace Qt::StringLiterals;
using tarvolin::testing::FakeFileSystem;
using tarvolin::testing::ScriptedDesktop;

namespace tarvolin {

// The notification service of a desktop, as far as the window uses it.
class FakeNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Call {
    QString appName;
    QString icon;
    QString summary;
    QString body;
    QVariantMap hints;
    int timeout = 0;
  };
  QList<Call> calls;

 public Q_SLOTS:
  uint Notify(const QString& appName, uint /*replacesId*/, const QString& icon,
              const QString& summary, const QString& body, const QStringList& /*actions*/,
              const QVariantMap& hints, int timeout) {
    calls.append({appName, icon, summary, body, hints, timeout});
    return static_cast<uint>(calls.size());
  }
};

// The file manager's interface, as far as the window uses it.
class FakeFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  QList<QStringList> shown;

 public Q_SLOTS:
  void ShowItems(const QStringList& uris, const QString& /*startupId*/) { shown.append(uris); }
};

class TestDesktopBus : public QObject {
  Q_OBJECT

  QProcess bus_;
  QString address_;
  FakeNotifications notifications_;
  FakeFileManager fileManager_;

  // The fakes' own connection to the bus, beside the session bus the program uses.
  static QDBusConnection Services() { return QDBusConnection(u"services"_s); }

  bool Offer(const QString& service, const QString& path, QObject* object) {
    return Services().registerObject(path, object, QDBusConnection::ExportAllSlots) &&
           Services().registerService(service);
  }

  void Withdraw(const QString& service, const QString& path) {
    Services().unregisterService(service);
    Services().unregisterObject(path);
  }

 private Q_SLOTS:
  // A session bus of the test's own: no notification reaches the desktop of whoever runs it.
  void initTestCase() {
    bus_.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    QVERIFY2(bus_.waitForStarted(), "dbus-daemon (Debian's dbus) is needed");
    QVERIFY(bus_.waitForReadyRead(10000));
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    QVERIFY(!address_.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    QVERIFY(QDBusConnection::connectToBus(address_, u"services"_s).isConnected());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QVERIFY(Offer(u"org.freedesktop.Notifications"_s, u"/org/freedesktop/Notifications"_s,
                  &notifications_));
  }

  void cleanupTestCase() {
    QDBusConnection::disconnectFromBus(u"services"_s);
    bus_.terminate();
    bus_.waitForFinished();
  }

  void init() { notifications_.calls.clear(); }

  void aNotificationNamesTheProgramAndTellsTheText() {
    QVERIFY(SendNotification(u"Копирование HTML-страниц"_s, u"Копирование: готово"_s));
    QTRY_COMPARE(notifications_.calls.size(), 1);
    const FakeNotifications::Call& call = notifications_.calls.constFirst();
    QCOMPARE(call.appName, u"Tarvolin"_s);
    QCOMPARE(call.icon, u"org.tarvolin.Tarvolin"_s);
    QCOMPARE(call.summary, u"Копирование HTML-страниц"_s);
    QCOMPARE(call.body, u"Копирование: готово"_s);
    QCOMPARE(call.hints.value(u"desktop-entry"_s).toString(), u"org.tarvolin.Tarvolin"_s);
    QCOMPARE(call.timeout, -1);
  }

  // The window notifies at the end of an action only when the user works in another window.
  void theWindowNotifiesWhenItIsNotActive_data() {
    QTest::addColumn<bool>("active");
    QTest::newRow("active") << true;
    QTest::newRow("another window active") << false;
  }

  void theWindowNotifiesWhenItIsNotActive() {
    QFETCH(bool, active);
    FakeFileSystem fs;
    ScriptedDesktop desktop;
    fs.AddDirectory("\\prog\\");
    fs.AddDirectory("\\out");
    fs.AddFile("\\site\\index.htm", "<img src=\"a.gif\">");
    fs.AddFile("\\site\\a.gif", "gif");
    TForm1 form(fs, desktop, "\\prog\\");
    QWidget other;
    form.show();
    other.show();
    QWidget& front = active ? static_cast<QWidget&>(form) : other;
    front.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&front));
    desktop.openAnswers.push_back("\\site\\index.htm");
    form.HTML1Click();
    desktop.saveAnswers.push_back("\\out\\index.htm");
    form.N3Click();
    QVERIFY(fs.Has("\\out\\a.gif"));
    if (active) {
      QTest::qWait(200);
      QCOMPARE(notifications_.calls.size(), 0);
    } else {
      QTRY_COMPARE(notifications_.calls.size(), 1);
      QCOMPARE(notifications_.calls.constFirst().summary, form.windowTitle());
      QCOMPARE(notifications_.calls.constFirst().body, u"Копирование: готово, обработано 2 из 2"_s);
    }
  }

  // The file manager is asked to show the file; without one, the folder opens with the opener.
  void showInFolderAsksTheFileManagerElseOpensTheFolder() {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"a b#.gif"_s);
    {
      QFile touch(file);
      QVERIFY(touch.open(QIODevice::WriteOnly));
    }
    const QString record = dir.filePath(u"args"_s);
    const QString opener = dir.filePath(u"opener"_s);
    {
      QFile script(opener);
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"" +
                   record.toUtf8() + "\"\n");
      script.close();
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QtDesktop desktop(opener);
    const std::string program = *ProgramPathFromQString(file);

    QVERIFY(Offer(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                  &fileManager_));
    QVERIFY(desktop.ShowInFolder(program));
    QCOMPARE(fileManager_.shown.size(), 1);
    QCOMPARE(fileManager_.shown.constFirst(),
             QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    QVERIFY(!QFile::exists(record));

    Withdraw(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s);
    QVERIFY(!ShowItemInFileManager(file));
    QVERIFY(desktop.ShowInFolder(program));
    QTRY_VERIFY(QFile::exists(record));
    QFile args(record);
    QVERIFY(args.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(args.readAll()), dir.path() + u"\n"_s);
    QCOMPARE(fileManager_.shown.size(), 1);
  }
};

}  // namespace tarvolin

QTEST_MAIN(tarvolin::TestDesktopBus)
#include "tst_desktop_bus.moc"
