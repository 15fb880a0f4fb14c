// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The "?" window: what the program is and what it does not do.
#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

namespace tarvolin {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // Shows the box modally, centred on the screen; returns the dialog's result.
  int ShowModal();

  // The 32 x 32 picture of the box: a page whose files are copied.
  static QPixmap ProgramPicture();

  // The line below the notes that names the folder of the settings and the lists.
  void ShowSettingsFolder(const QString& folder);

 private:
  QLabel* settingsFolder_ = nullptr;
};

}  // namespace tarvolin
