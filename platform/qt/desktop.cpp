// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/desktop.h"

#include <QApplication>
#include <QByteArray>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QTranslator>

#include <algorithm>
#include <array>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "platform/qt/desktop_bus.h"

using namespace Qt::StringLiterals;

namespace tarvolin {
namespace {

constexpr std::array<char16_t, 256> MakeUnicodeTable() {
  std::array<char16_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    table[static_cast<std::size_t>(byte)] =
        static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(byte)));
  }
  return table;
}

constexpr std::array<char16_t, 256> kUnicodeOf = MakeUnicodeTable();

// While a box is up the user answers it, so a wait cursor gives way to the arrow.
class ArrowWhileModal {
 public:
  ArrowWhileModal() : active_(QGuiApplication::overrideCursor() != nullptr) {
    if (active_) {
      QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
  }
  ~ArrowWhileModal() {
    if (active_) {
      QGuiApplication::restoreOverrideCursor();
    }
  }
  ArrowWhileModal(const ArrowWhileModal&) = delete;
  ArrowWhileModal& operator=(const ArrowWhileModal&) = delete;

 private:
  bool active_;
};

// A modal box with OK, or OK and Cancel; true when OK was chosen. Parentless boxes are centred
// on the screen; the text is plain, so a file name with '<' or '&' shows as written.
bool RunBox(QMessageBox::Icon icon, const QString& caption, const QString& text, bool withCancel,
            const QString& details = {}) {
  QMessageBox box(icon, caption, text, QMessageBox::NoButton);
  box.setTextFormat(Qt::PlainText);
  // The details part is plain text the user can select and copy.
  box.setDetailedText(details);
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  ok->setText(u"OK"_s);
  if (withCancel) {
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setText(u"Cancel"_s);
    box.setEscapeButton(cancel);
  } else {
    box.setEscapeButton(ok);
  }
  box.setDefaultButton(ok);
  ArrowWhileModal arrow;
  box.exec();
  return box.clickedButton() == ok;
}

QString Title() {
  return QString::fromUtf16(kApplicationTitle);
}

// A question of the file dialog itself, with Qt's standard buttons in the language of its texts.
bool AskInDialog(QMessageBox::Icon icon, const QString& title, const QString& text,
                 QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, title, text, buttons);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  ArrowWhileModal arrow;
  return box.exec() == QMessageBox::Ok;
}

// What the save dialog asks once a name is chosen: the folder must exist, and a file that does
// not exist yet is created only when the user agrees; a name that stands only for its folder is
// not asked about. False sends the user back to the dialog.
bool SaveNameAccepted(const QString& title, const QString& chosen, SaveTarget target) {
  const QFileInfo file(chosen);
  if (!file.absoluteDir().exists()) {
    AskInDialog(QMessageBox::Warning, title,
                QCoreApplication::translate("QFileDialog",
                                            "%1\nDirectory not found.\nPlease verify the "
                                            "correct directory name was given.")
                    .arg(chosen),
                QMessageBox::Ok);
    return false;
  }
  return target == SaveTarget::kFolder || file.exists() ||
         AskInDialog(QMessageBox::Question, title, chosen + u"\nТакого файла нет.\nСоздать его?"_s,
                     QMessageBox::Ok | QMessageBox::Cancel);
}

}  // namespace

bool InstallQtTranslation(QTranslator& translator) {
  return translator.load(QLocale(QLocale::Russian, QLocale::Russia), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
         QCoreApplication::installTranslator(&translator);
}

QString ToQString(std::string_view programText) {
  if (MayHoldEscape(programText)) {
    const std::u16string utf16 = Utf16FromProgramText(programText);
    return QString(reinterpret_cast<const QChar*>(utf16.data()),
                   static_cast<qsizetype>(utf16.size()));
  }
  QString text(static_cast<qsizetype>(programText.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : programText) {
    *out++ = QChar(kUnicodeOf[static_cast<unsigned char>(byte)]);
  }
  return text;
}

std::string ToProgramText(QStringView text) {
  return ProgramTextFromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                  static_cast<std::size_t>(text.size())));
}

QtDesktop::QtDesktop(QString opener, HostPathOf hostPathOf)
    : opener_(std::move(opener)), hostPathOf_(std::move(hostPathOf)) {
  if (!hostPathOf_) {
    hostPathOf_ = [](const std::string& path) { return HostPathFromProgram(path); };
  }
}

QtDesktop::~QtDesktop() {
  SetWaitCursor(false);
}

QString QtDesktop::DefaultOpener() {
#ifdef Q_OS_MACOS
  return u"open"_s;
#else
  return u"xdg-open"_s;
#endif
}

void QtDesktop::Beep(Sound /*sound*/) {
  QApplication::beep();
}

// Like the screen cursor it stands for, the wait cursor is one setting, not a stack: the first
// "off" ends it however many "on" came before.
void QtDesktop::SetWaitCursor(bool on) {
  if (on == waiting_) {
    return;
  }
  waiting_ = on;
  if (on) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

void QtDesktop::ShowMessage(const std::string& text) {
  RunBox(QMessageBox::NoIcon, Title(), ToQString(text), false);
}

void QtDesktop::ShowMessageWithDetails(const std::string& text, const std::string& details) {
  RunBox(QMessageBox::NoIcon, Title(), ToQString(text), false, ToQString(details));
}

bool QtDesktop::Confirm(const std::string& text) {
  return RunBox(QMessageBox::Question, u"Confirm"_s, ToQString(text), true);
}

int QtDesktop::Choose(const std::string& text, const std::array<std::string, 3>& buttons,
                      int defaultButton) {
  QMessageBox box(QMessageBox::Question, u"Confirm"_s, ToQString(text), QMessageBox::NoButton);
  box.setTextFormat(Qt::PlainText);
  std::array<QPushButton*, 3> pushed{};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    pushed[i] =
        box.addButton(ToQString(buttons[i]),
                      i + 1 == buttons.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
  }
  box.setEscapeButton(pushed.back());
  box.setDefaultButton(pushed[static_cast<std::size_t>(std::clamp(defaultButton, 0, 2))]);
  ArrowWhileModal arrow;
  box.exec();
  const auto chosen = std::find(pushed.begin(), pushed.end(), box.clickedButton());
  return chosen == pushed.end() ? 2 : static_cast<int>(chosen - pushed.begin());
}

void QtDesktop::Information(const std::string& text) {
  RunBox(QMessageBox::Information, u"Information"_s, ToQString(text), false);
}

void QtDesktop::Error(const std::string& text) {
  RunBox(QMessageBox::Critical, u"Error"_s, ToQString(text), false);
}

void QtDesktop::ShowException(const std::string& text) {
  RunBox(QMessageBox::Critical, Title(), ToQString(text), false);
}

std::optional<std::string> QtDesktop::OpenDialog(const std::string& fileName) {
  return RunFileDialog(false, fileName, SaveTarget::kFile);
}

std::optional<std::string> QtDesktop::SaveDialog(const std::string& fileName, SaveTarget target) {
  return RunFileDialog(true, fileName, target);
}

std::optional<std::string> QtDesktop::RunFileDialog(bool save, const std::string& fileName,
                                                    SaveTarget target) {
  QFileDialog dialog(
      nullptr, save ? u"Копирование (Перемещение) HTML-странички"_s : u"Открыть HTML-страничку"_s);
  dialog.setObjectName(save ? u"SD1"_s : u"OD1"_s);
  // Qt's own dialog behaves the same on every desktop, and it matches the filters with letter
  // case ignored, as the file names of a page are compared.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters({u"HTML-страничка (*.htm*)"_s, u"Все файлы (*)"_s});
  dialog.setDefaultSuffix(u"htm"_s);
  // The dialog asks before it returns an existing file only when a file is written under the name.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, save && target == SaveTarget::kFolder);
  if (const auto host = HostPathFromProgram(fileName)) {
    dialog.selectFile(QString::fromUtf8(host->data(), static_cast<qsizetype>(host->size())));
  }
  QString chosen;
  do {
    ArrowWhileModal arrow;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    chosen = dialog.selectedFiles().constFirst();
  } while (save && !SaveNameAccepted(dialog.windowTitle(), chosen, target));
  auto program = ProgramPathFromQString(chosen);
  if (!program) {
    RunBox(QMessageBox::Critical, u"Error"_s, UnusableNameText(chosen), false);
  }
  return program;
}

// Qt's own dialog, as for the pages, showing folders only.
std::optional<std::string> QtDesktop::FolderDialog(const std::string& folder) {
  QFileDialog dialog(nullptr, u"Проверить папку"_s);
  dialog.setObjectName(u"FD1"_s);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (const auto host = HostPathFromProgram(folder)) {
    dialog.setDirectory(QString::fromUtf8(host->data(), static_cast<qsizetype>(host->size())));
  }
  ArrowWhileModal arrow;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  const QString chosen = dialog.selectedFiles().constFirst();
  auto program = ProgramPathFromQString(chosen);
  if (!program) {
    RunBox(QMessageBox::Critical, u"Error"_s, UnusableNameText(chosen), false);
    return std::nullopt;
  }
  if (program->empty() || program->back() != '\\') {
    program->push_back('\\');
  }
  return program;
}

std::optional<std::string> ProgramPathFromQString(const QString& hostPath) {
  const QByteArray host = hostPath.toUtf8();
  return ProgramPathFromHost(std::string_view(host.constData(), host.size()));
}

QString UnusableNameText(const QString& hostPath) {
  return u"The name \""_s + hostPath + u"\" cannot be used: it holds a backslash."_s;
}

bool QtDesktop::OpenFile(const std::string& path) {
  const int code = StartFile(path);
  if (code >= 32) {
    return true;
  }
  ReportFailedStart(*this, *this, path, code);
  return false;
}

bool QtDesktop::ShowInFolder(const std::string& path) {
  const auto host = hostPathOf_(path);
  if (!host) {
    ReportFailedStart(*this, *this, path, kStartFileNotFound);
    return false;
  }
  const QFileInfo file(QString::fromUtf8(host->data(), static_cast<qsizetype>(host->size())));
  if (ShowItemInFileManager(file.absoluteFilePath())) {
    return true;
  }
  // No file manager answers on the bus: the folder opens with its program.
  if (QProcess::startDetached(opener_, {file.absolutePath()})) {
    return true;
  }
  ReportFailedStart(*this, *this, ProgramPathFromQString(file.absolutePath()).value_or(path),
                    kStartNoAssociation);
  return false;
}

int QtDesktop::StartFile(const std::string& path) {
  const auto host = hostPathOf_(path);
  if (!host) {
    return kStartFileNotFound;
  }
  const QFileInfo file(QString::fromUtf8(host->data(), static_cast<qsizetype>(host->size())));
  if (!file.isFile()) {
    return kStartFileNotFound;
  }
  // The absolute path is the opener's only argument: no shell sees it, and a name that begins
  // with '-' cannot pass for an option.
  // Without a parent: the program quitting must not take with it a viewer whose opener is still
  // running. The process object deletes itself once the opener has finished.
  auto* opener = new QProcess;
  opener->setProgram(opener_);
  opener->setArguments({file.absoluteFilePath()});
  opener->setStandardInputFile(QProcess::nullDevice());
  QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
  QObject::connect(opener, &QProcess::errorOccurred, opener, [opener](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) {
      opener->deleteLater();
    }
  });
  opener->start();
  if (!opener->waitForStarted()) {
    return kStartNoAssociation;
  }
  // An opener that finds no program for the file says so by its exit status, at once; one that
  // is still running after a while has started the program (some stay until it closes).
  if (!opener->waitForFinished(kOpenerVerdictMs)) {
    return kStartOk;
  }
  return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0
             ? kStartOk
             : kStartNoAssociation;
}

}  // namespace tarvolin
