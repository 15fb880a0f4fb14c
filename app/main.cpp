// The window program: the main window over the host's file system and desktop.
#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <QString>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host_path.h"
#include "platform/posix_file_system.h"
#include "platform/qt_desktop.h"
#include "tarvolin_version.h"
#include "ui/main_window.h"
#include "util/path_parts.h"

using namespace Qt::StringLiterals;

namespace {

// The directory of the running program as a program path ending in a backslash; nothing when
// the program lies where no program path can name it.
std::optional<std::string> ProgramDirectory() {
  const auto program = tarvolin::ProgramPathFromQString(QCoreApplication::applicationFilePath());
  if (!program) {
    return std::nullopt;
  }
  return std::string(tarvolin::DirectoryPart(*program));
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the application exists, so that it needs no display.
  if (argc > 1 && std::string_view(argv[1]) == "--version") {
    std::cout << "tarvolin " << tarvolin::kVersion << '\n';
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf16(tarvolin::kApplicationTitle));

  const auto mainDir = ProgramDirectory();
  if (!mainDir || mainDir->empty()) {
    QMessageBox::critical(nullptr, u"Error"_s,
                          tarvolin::UnusableNameText(QCoreApplication::applicationDirPath()));
    return 1;
  }

  tarvolin::PosixFileSystem fs;
  tarvolin::QtDesktop desktop(tarvolin::QtDesktop::DefaultOpener(),
                              [&fs](const std::string& path) { return fs.HostPathOf(path); });
  // The window restores its state as it is created and creates the About box, hidden.
  tarvolin::TForm1 form1(fs, desktop, *mainDir);
  form1.showMaximized();
  return QApplication::exec();
}
