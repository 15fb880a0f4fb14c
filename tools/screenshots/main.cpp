// Renders the main window offscreen after it loaded a page and saves one picture per tab:
//   tarvolin-screenshots [page [folder]]
// By default the sample page of the source tree and docs/screenshots/.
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
#include "platform/host_path.h"
#include "platform/posix_file_system.h"
#include "ui/main_window.h"

using namespace Qt::StringLiterals;

namespace {

// Answers the open dialog with the page and every box with OK, showing nothing.
class PageDesktop : public tarvolin::Desktop {
 public:
  explicit PageDesktop(std::string page) : page_(std::move(page)) {}

  void Beep(int /*sound*/) override {}
  void SetWaitCursor(bool /*on*/) override {}
  void ShowMessage(const std::string& /*text*/) override {}
  bool Confirm(const std::string& /*text*/) override { return true; }
  void Information(const std::string& /*text*/) override {}
  void Error(const std::string& text) override {
    std::fprintf(stderr, "error: %s\n", text.c_str());
  }
  void ShowException(const std::string& text) override { Error(text); }
  std::optional<std::string> OpenDialog(const std::string& /*fileName*/) override { return page_; }
  std::optional<std::string> SaveDialog(const std::string& /*fileName*/) override {
    return std::nullopt;
  }
  int StartFile(const std::string& /*path*/) override { return tarvolin::kStartNoAssociation; }

 private:
  std::string page_;
};

std::optional<std::string> ProgramPath(const QString& hostPath) {
  const QByteArray utf8 = QFileInfo(hostPath).absoluteFilePath().toUtf8();
  return tarvolin::ProgramPathFromHost(std::string_view(utf8.constData(), utf8.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
  QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));

  const QStringList args = QCoreApplication::arguments();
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

  tarvolin::PosixFileSystem fs;
  PageDesktop desktop(*page);
  tarvolin::TForm1 form(fs, desktop, *mainDir + "\\");
  form.resize(900, 600);
  form.show();
  form.activateWindow();
  QCoreApplication::processEvents();
  form.HTML1Click();

  // The file list with its first entry selected and the focus in it, so the hint shows.
  auto* files = form.findChild<QListView*>(u"ListBox2"_s);
  for (int tab = 0; tab < 4; ++tab) {
    form.State().TN1 = tab;
    form.ShowState();
    if (tab == tarvolin::kTabFiles && files->model()->rowCount() > 0) {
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
