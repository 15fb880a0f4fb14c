// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: the main window over the host's file system and desktop.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_lister.h"
#include "platform/host_file_system.h"
#include "platform/host_path.h"
#include "platform/process_memory.h"
#include "platform/qt/desktop.h"
#include "platform/qt/desktop_bus.h"
#include "platform/qt/single_window.h"
#include "platform/settings_folder.h"
#include "tarvolin_version.h"
#include "ui/main_window.h"

using namespace Qt::StringLiterals;

namespace {

// The folder of the settings and the state files, host form ending in '/': the program's own
// when it may write there, otherwise the user's configuration folder.
QString SettingsFolder() {
  const QString programDir = QCoreApplication::applicationDirPath() + u'/';
  const auto folder = tarvolin::SettingsFolderFor(programDir.toStdString());
  return folder ? QString::fromStdString(*folder) : programDir;
}

// The file named on the command line (the menu entry's "open with"), absolute; empty for none.
QString FileOfCommandLine() {
  const QStringList args = QCoreApplication::arguments();
  return args.size() < 2 ? QString() : QFileInfo(args.at(1)).absoluteFilePath();
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the application exists, so that it needs no display.
  if (argc > 1 && std::string_view(argv[1]) == "--version") {
    std::cout << "tarvolin " << tarvolin::kVersion << '\n';
    return 0;
  }
  tarvolin::PrepareHeapForLargeWork();
  QApplication app(argc, argv);
  tarvolin::TakeProgramIdentity();
  QTranslator qtTexts;
  tarvolin::InstallQtTranslation(qtTexts);

  const QString folder = SettingsFolder();
  const auto mainDir = tarvolin::ProgramPathFromQString(folder);
  if (!mainDir || mainDir->empty()) {
    QMessageBox::critical(nullptr, u"Error"_s, tarvolin::UnusableNameText(folder));
    return 1;
  }

  // One window per user and settings folder: a later start hands its file to the window that
  // runs, which loads it and comes to the front.
  const QString file = FileOfCommandLine();
  tarvolin::SingleWindow single(tarvolin::SingleWindow::KeyFor(folder));
  if (single.HandOver(file)) {
    return 0;
  }

  const auto fs = tarvolin::MakeHostFileSystem();
  tarvolin::QtDesktop desktop(tarvolin::QtDesktop::DefaultOpener(),
                              [&fs](const std::string& path) { return fs->HostPathOf(path); });
  // The window restores its state as it is created and creates the About box, hidden.
  tarvolin::TForm1 form1(*fs, desktop, *mainDir);
  // The check of a folder reads its pages on every core, each thread through a file system of
  // its own.
  const auto folders = tarvolin::MakeHostFolderLister(*fs);
  form1.SetFolders(*folders, []() -> std::unique_ptr<tarvolin::FileSystem> {
    return tarvolin::MakeHostFileSystem();
  });
  form1.SetMainDirMaker([host = folder.toStdString()] { return tarvolin::CreateFolder(host); });
  form1.SetHostPathOf([&fs](const std::string& path) { return fs->HostPathOf(path); });
  tarvolin::TakeFilesOfLaterStarts(single, form1);
  form1.showMaximized();
  if (!file.isEmpty()) {
    QTimer::singleShot(0, &form1, [&form1, file] { form1.OpenHostFile(file); });
  }
  return QApplication::exec();
}
