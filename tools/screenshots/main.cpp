// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window after it loaded a page and saves one picture per tab:
//   tarvolin-screenshots [--web-paths] [--keep-folders] [--dark] [page [folder]]
// By default the sample page of the source tree and docs/screenshots/; the options tick those
// settings before the page is loaded, and --web-paths adds the extensions of today's pages too.
// --dark draws the window in a dark palette of Fusion, as a dark desktop theme would, into
// tabN-dark.png. Offscreen unless QT_QPA_PLATFORM names another platform (xcb under Xvfb).
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QListView>
#include <QPalette>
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

// Fusion's colours of a dark desktop theme.
QPalette DarkPalette() {
  QPalette dark;
  const QColor window(0x35, 0x35, 0x35);
  const QColor base(0x24, 0x24, 0x24);
  const QColor text(0xe6, 0xe6, 0xe6);
  const QColor disabled(0x80, 0x80, 0x80);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::ToolTipBase, base);
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::PlaceholderText, disabled);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::BrightText, Qt::red);
  dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  dark.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
  dark.setColor(QPalette::Mid, QColor(0x2a, 0x2a, 0x2a));
  dark.setColor(QPalette::Dark, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
  dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::Link, QColor(0x5a, 0xa8, 0xf0));
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, disabled);
  }
  return dark;
}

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
  const bool dark = args.removeAll(u"--dark"_s) > 0;
  if (dark) {
    QApplication::setPalette(DarkPalette());
  }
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
    const QString file =
        folder + u"/tab"_s + QString::number(tab) + (dark ? u"-dark.png"_s : u".png"_s);
    if (!form.grab().save(file)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
    std::printf("%s\n", qPrintable(file));
  }
  return 0;
}
