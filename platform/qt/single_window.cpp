// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/single_window.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

using namespace Qt::StringLiterals;

namespace tarvolin {
namespace {

// One line each way: the file's UTF-8 and '\n', then the window's "ok\n".
constexpr char kTaken[] = "ok\n";

}  // namespace

SingleWindow::SingleWindow(QString key, QObject* parent) : QObject(parent), key_(std::move(key)) {}

SingleWindow::~SingleWindow() = default;

// The newlines keep the three parts apart, and the cleaned absolute path makes "/a/b/" and
// "/a/./b" give one key. The hash brings a path of whatever length down to a name of 9 + 24 = 33
// ASCII characters.
QString SingleWindow::KeyFor(const QString& settingsFolder) {
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) {
    user = qEnvironmentVariable("LOGNAME");
  }
  const QByteArray who = (user + u'\n' + QDir::homePath() + u'\n' +
                          QDir::cleanPath(QDir(settingsFolder).absolutePath()))
                             .toUtf8();
  return u"tarvolin-"_s +
         QString::fromLatin1(
             QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex().left(24));
}

// Works by blocking waits, so it needs no event loop. Each wait has kHandOverMs of its own, so the
// whole call may take longer than that.
bool SingleWindow::HandOver(const QString& hostFile) const {
  QLocalSocket socket;
  socket.connectToServer(key_);
  if (!socket.waitForConnected(kHandOverMs)) {
    return false;
  }
  socket.write(hostFile.toUtf8() + '\n');
  if (!socket.waitForBytesWritten(kHandOverMs)) {
    return false;
  }
  QByteArray answer;
  // The answer may come in pieces. A timeout or a closed connection also ends the loop, and "ok"
  // without its newline then counts as not taken.
  while (!answer.endsWith('\n') && socket.waitForReadyRead(kHandOverMs)) {
    answer += socket.readAll();
  }
  return answer == kTaken;
}

// Belongs after a HandOver that returned false, since a name already in use is removed here.
bool SingleWindow::Listen() {
  if (server_ != nullptr) {
    return true;
  }
  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(key_)) {
    // A socket left by a window that ended without closing it answers nobody: it goes.
    QLocalServer::removeServer(key_);
    if (!server->listen(key_)) {
      delete server;
      return false;
    }
  }
  server_ = server;
  connect(server_, &QLocalServer::newConnection, this, &SingleWindow::Take);
  return true;
}

void SingleWindow::Take() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
      // A line can arrive in parts: the bytes stay buffered until a later readyRead completes it.
      if (!socket->canReadLine()) {
        return;
      }
      const QByteArray line = socket->readLine().chopped(1);
      // The answer goes out before the signal, so that the second start does not wait while the
      // file is loaded.
      socket->write(kTaken);
      socket->flush();
      Q_EMIT FileHanded(QString::fromUtf8(line));
    });
  }
}

}  // namespace tarvolin
