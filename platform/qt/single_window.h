// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One window per user and settings folder: a second start of the program hands the file it was
// given to the window that runs, over a local socket, and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace tarvolin {

class SingleWindow : public QObject {
  Q_OBJECT

 public:
  // How long a second start waits for the running window to take its file.
  static constexpr int kHandOverMs = 5000;

  // key names the socket: see KeyFor.
  explicit SingleWindow(QString key, QObject* parent = nullptr);
  ~SingleWindow() override;

  // The socket's name for this user and the settings folder (host form): the same folder of
  // another user, or another folder of the same user, has a window of its own.
  static QString KeyFor(const QString& settingsFolder);

  // Hands hostFile (absolute; empty for none) to the window that runs; true when it took it.
  bool HandOver(const QString& hostFile) const;

  // Takes the files of later starts from now on; false when the socket cannot be made.
  bool Listen();

 Q_SIGNALS:
  // A later start handed over this file (absolute host path), or none (empty): the window is to
  // load it and come to the front.
  void FileHanded(const QString& hostFile);

 private:
  void Take();

  QString key_;
  QLocalServer* server_ = nullptr;
};

}  // namespace tarvolin
