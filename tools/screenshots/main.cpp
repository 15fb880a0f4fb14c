// Renders the main window offscreen after it loaded a page and saves one picture per tab:
//   tarvolin-screenshots [--web-paths] [--keep-folders] [page [folder]]
// By default the sample page of the source tree and docs/screenshots/; the options tick those
// settings before the page is loaded, and --web-paths adds the extensions of today's pages too.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QListView>
#include <QPixmap>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop.h"
#include "platform/host_file_system.h"
#include "platform/host_path.h"
#include "platform/qt/desktop.h"
#include "platform/quiet_desktop.h"
#include "ui/main_window.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<std::string> ProgramPath(const QString& hostPath) {
  return tarvolin::ProgramPathFromQString(QFileInfo(hostPath).absoluteFilePath());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
  QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));

  QStringList args = QCoreApplication::arguments();
  const bool webPaths = args.removeAll(u"--web-paths"_s) > 0;
  const bool keepFolders = args.removeAll(u"--keep-folders"_s) > 0;
  const QString source = QString::fromUtf8(TARVOLIN_SOURCE_DIR);
  const QString pageArg = args.value(1, source + u"/samples/site/index.htm"_s);
  const QString folder = args.value(2, source + u"/docs/screenshots"_s);
  const auto page = ProgramPath(pageArg);
  // A folder of its own for the state files, so that no earlier run shows through.
  QTemporaryDir stateDir;
  const auto mainDir = ProgramPath(stateDir.path());
  if (!QFileInfo(pageArg).isFile() || !page || !stateDir.isValid() || !mainDir) {
    std::fprintf(stderr, "cannot use the page %s\n", qPrintable(pageArg));
    return 1;
  }
  QDir().mkpath(folder);

  const auto fs = tarvolin::MakeHostFileSystem();
  tarvolin::QuietDesktop desktop;
  desktop.openAnswer = *page;
  tarvolin::TForm1 form(*fs, desktop, *mainDir + "\\");
  form.resize(900, 600);
  form.show();
  form.activateWindow();
  form.State().webPaths = webPaths;
  form.State().keepFolders = keepFolders;
  form.ShowState();
  if (webPaths) {
    form.Button1Click();
  }
  QCoreApplication::processEvents();
  form.HTML1Click();

  // The file list with its first entry selected and the focus in it, so the hint shows.
  QListView* files = form.FileListView();
  for (int tab = 0; tab < 4; ++tab) {
    form.ShowTab(static_cast<tarvolin::Tab>(tab));
    if (tab == static_cast<int>(tarvolin::Tab::kFiles) && files->model()->rowCount() > 0) {
      files->setCurrentIndex(files->model()->index(0, 0));
      files->setFocus();
    }
    QCoreApplication::processEvents();
    const QString file = folder + u"/tab"_s + QString::number(tab) + u".png"_s;
    if (!form.grab().save(file)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
    std::printf("%s\n", qPrintable(file));
  }
  return 0;
}
