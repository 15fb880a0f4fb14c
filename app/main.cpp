// The window program: the main window over the host's file system and desktop.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host_file_system.h"
#include "platform/host_path.h"
#include "platform/process_memory.h"
#include "platform/qt/desktop.h"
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

// A page named on the command line (the menu entry's "open with") is taken as a dropped one.
void LoadPageOfCommandLine(tarvolin::TForm1& form) {
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 2) {
    return;
  }
  const QUrl page = QUrl::fromLocalFile(QFileInfo(args.at(1)).absoluteFilePath());
  QTimer::singleShot(0, &form, [&form, page] { form.WMDropFiles({page}); });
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
  QApplication::setApplicationName(QString::fromUtf16(tarvolin::kApplicationTitle));
  QTranslator qtTexts;
  tarvolin::InstallQtTranslation(qtTexts);

  const QString folder = SettingsFolder();
  const auto mainDir = tarvolin::ProgramPathFromQString(folder);
  if (!mainDir || mainDir->empty()) {
    QMessageBox::critical(nullptr, u"Error"_s, tarvolin::UnusableNameText(folder));
    return 1;
  }

  const auto fs = tarvolin::MakeHostFileSystem();
  tarvolin::QtDesktop desktop(tarvolin::QtDesktop::DefaultOpener(),
                              [&fs](const std::string& path) { return fs->HostPathOf(path); });
  // The window restores its state as it is created and creates the About box, hidden.
  tarvolin::TForm1 form1(*fs, desktop, *mainDir);
  form1.SetMainDirMaker([host = folder.toStdString()] { return tarvolin::CreateFolder(host); });
  form1.showMaximized();
  LoadPageOfCommandLine(form1);
  return QApplication::exec();
}
