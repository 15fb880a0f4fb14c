// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of the window program, drawn with Qt Widgets: message boxes, the two file dialogs,
// beeps, the wait cursor and opening files with their associated programs.
#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop.h"

class QTranslator;

namespace tarvolin {

// The title of the application, shown on plain message boxes.
inline constexpr char16_t kApplicationTitle[] = u"Tarvolin";

// Program text as Qt text: every byte and every escape has its character.
QString ToQString(std::string_view programText);

// Qt text as program text, lossless: a character the code page lacks is escaped.
std::string ToProgramText(QStringView text);

// The program path of a host path in Qt text; nothing when it cannot be one (a character outside
// Windows-1251, a backslash inside a name).
std::optional<std::string> ProgramPathFromQString(const QString& hostPath);

// Says why such a host path cannot be used.
QString UnusableNameText(const QString& hostPath);

// Installs Qt's Russian translation of its own texts (file dialogs, their questions, standard
// buttons) from the folder Qt keeps its translations in; false when it is not there, and Qt's
// texts stay in English.
bool InstallQtTranslation(QTranslator& translator);

class QtDesktop : public Desktop {
 public:
  // The host path of a program path, or nothing when it names no host file.
  using HostPathOf = std::function<std::optional<std::string>(const std::string&)>;

  // opener is the program that opens a file with its associated program; it gets the file's
  // absolute host path as its one argument. hostPathOf finds that path; the file system's own
  // lookup finds a file whose name the page wrote in another letter case.
  explicit QtDesktop(QString opener = DefaultOpener(), HostPathOf hostPathOf = {});
  ~QtDesktop() override;

  static QString DefaultOpener();

  void Beep(Sound sound) override;
  void SetWaitCursor(bool on) override;
  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  int Choose(const std::string& text, const std::array<std::string, 3>& buttons,
             int defaultButton) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  void ShowException(const std::string& text) override;
  std::optional<std::string> OpenDialog(const std::string& fileName) override;
  std::optional<std::string> SaveDialog(const std::string& fileName, SaveTarget target) override;
  std::optional<std::string> FolderDialog(const std::string& folder) override;
  bool OpenFile(const std::string& path) override;
  void ShowMessageWithDetails(const std::string& text, const std::string& details) override;
  // The file manager over D-Bus, else the opener on the file's folder.
  bool ShowInFolder(const std::string& path) override;

  // Codes of StartFile, as the system reports them: 32 and above mean started.
  static constexpr int kStartFileNotFound = 2;
  static constexpr int kStartNoAssociation = 31;
  static constexpr int kStartOk = 33;

  // How long the opener is given to report that it found no program for a file.
  static constexpr int kOpenerVerdictMs = 3000;

  // Starts the opener on the file; the code tells whether it started.
  int StartFile(const std::string& path);

 private:
  std::optional<std::string> RunFileDialog(bool save, const std::string& fileName,
                                           SaveTarget target);

  QString opener_;
  HostPathOf hostPathOf_;
  bool waiting_ = false;
};

}  // namespace tarvolin
