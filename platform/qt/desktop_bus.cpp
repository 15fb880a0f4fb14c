// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/desktop_bus.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace tarvolin {

// Sends without waiting for a reply, so true means only that the message was queued, not that a
// notification appeared.
bool SendNotification(const QString& summary, const QString& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    return false;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      u"org.freedesktop.Notifications"_s, u"/org/freedesktop/Notifications"_s,
      u"org.freedesktop.Notifications"_s, u"Notify"_s);
  const QString entry = QString::fromUtf16(kDesktopEntry);
  QVariantMap hints;
  hints.insert(u"desktop-entry"_s, entry);
  // The arguments go by position, and their C++ types set the D-Bus signature, hence 0u rather
  // than 0. Zero replaces no earlier notification; -1 leaves the display time to the server.
  call << u"Tarvolin"_s << 0u << entry << summary << body << QStringList() << hints << -1;
  return bus.send(call);
}

// The call is answered while the window's events go on: the file manager may be started first.
bool ShowItemInFileManager(const QString& absoluteHostFile) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    return false;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
      u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
  // ShowItems takes a list of URIs, even for one file; full encoding turns a space into %20.
  call << QStringList{QUrl::fromLocalFile(absoluteHostFile).toString(QUrl::FullyEncoded)}
       << QString();
  QDBusPendingCallWatcher watcher(bus.asyncCall(call, kFileManagerMs));
  QEventLoop loop;
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
  // A call that has already failed skips the loop. Otherwise repaints and timers run during the
  // wait, while clicks and keys are held back until it ends.
  if (!watcher.isFinished()) {
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  // A timeout counts as an error too, and QtDesktop::ShowInFolder then falls back to its opener.
  return !watcher.isError();
}

}  // namespace tarvolin
