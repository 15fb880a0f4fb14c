// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window of a program whose folder is read-only: its settings and lists go to the user's
// configuration folder, made at the first close, and come back from there at the next start.
#include <sys/stat.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/host_path.h"
#include "platform/posix/file_system.h"
#include "platform/settings_folder.h"
#include "tests/fakes/scripted_desktop.h"
#include "ui/about_box.h"
#include "ui/main_window.h"

using namespace Qt::StringLiterals;
using tarvolin::testing::ScriptedDesktop;

namespace tarvolin {
namespace {

// Drives a real TForm1 over the host's file system, with dialog answers taken from a script.
// Before each test init builds the folders and points XDG_CONFIG_HOME into them, so
// SettingsFolderFor has to be asked after that. Its answer goes to Start, which hands it to the
// window as main folder and as the folder to create. One test closes a window and starts a second
// on the same folder to compare their states; the other puts a plain file where the folder's
// parent should be.
const char* const kStateFiles[] = {"Tarvolin.ini", "~LFiles1.~~~", "~LFiles2.~~~", "~HTML.~~~",
                                   "~EXT.~~~",     "~REF.~~~",     "~REF1.~~~"};

// Reads the bytes unchanged, so the search for CR LF sees the line ends as written; a missing file
// gives an empty string, in which no setting is found.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

class TestSettingsFolder : public QObject {
  Q_OBJECT

 private:
  // One directory serves both tests, so what one leaves in config stays for the next; the first
  // test needs its settings folder not to exist yet, so no save into it may come before.
  QTemporaryDir dir_;
  std::string root_;     // host form, with its slash
  std::string program_;  // the read-only program folder
  PosixFileSystem fs_;
  ScriptedDesktop desktop_;

  // The window as the program starts it in program_.
  std::unique_ptr<TForm1> Start(const std::string& folder) {
    auto form = std::make_unique<TForm1>(fs_, desktop_, ProgramPathFromHost(folder).value());
    // The window calls the maker at close, after Start has returned, so the lambda keeps its own
    // copy of the folder.
    form->SetMainDirMaker([folder] { return CreateFolder(folder); });
    form->show();
    return form;
  }

 private Q_SLOTS:
  void init() {
    QVERIFY(dir_.isValid());
    root_ = dir_.path().toStdString() + "/";
    program_ = root_ + "program/";
    QVERIFY(QDir().mkpath(QString::fromStdString(program_)));
    QVERIFY(QDir().mkpath(QString::fromStdString(root_ + "config")));
    QVERIFY(QDir().mkpath(QString::fromStdString(root_ + "site")));
    std::ofstream(root_ + "site/logo.gif", std::ios::binary) << "GIF89a";
    // The page names logo.gif and next.html, which become the two entries the file list is checked
    // for; next.html is not created.
    std::ofstream(root_ + "site/index.htm", std::ios::binary)
        << "<img src=\"logo.gif\">\r\n<a href=\"next.html\">next</a>\r\n";
    ::chmod(program_.c_str(), 0555);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root_ + "config"));
  }

  void cleanup() {
    ::chmod(program_.c_str(), 0755);
    qunsetenv("XDG_CONFIG_HOME");
  }

  void theListsLiveInTheConfigurationFolder() {
    const std::string folder = SettingsFolderFor(program_).value();
    QCOMPARE(folder, root_ + "config/tarvolin/");
    const std::string mainDir = ProgramPathFromHost(folder).value();
    WindowState closed;
    {
      auto form = Start(folder);
      QVERIFY(form->AboutBox()
                  ->findChild<QLabel*>(u"SettingsFolder"_s)
                  ->text()
                  .endsWith(QString::fromStdString(folder)));
      QVERIFY(!std::filesystem::exists(folder));
      desktop_.openAnswers.push_back(ProgramPathFromHost(root_ + "site/index.htm").value());
      form->HTML1Click();
      form->findChild<QCheckBox*>(u"CheckBox1"_s)->click();
      // Copied while the window is still there, since the block's end destroys it and the restored
      // state is compared after that.
      closed = form->State();
      form->close();
    }
    QCOMPARE(closed.fileList.size(), std::size_t{2});
    for (const char* name : kStateFiles) {
      QVERIFY2(std::filesystem::is_regular_file(folder + name), name);
    }
    QVERIFY(std::filesystem::is_empty(program_));
    QVERIFY(Read(folder + "Tarvolin.ini").find("[DIR]\r\nMainDir=" + mainDir + "\r\n") !=
            std::string::npos);

    auto form = Start(folder);
    const WindowState& restored = form->State();
    QCOMPARE(restored.pagePath, closed.pagePath);
    QCOMPARE(restored.fileList, closed.fileList);
    QCOMPARE(restored.fileInfo, closed.fileInfo);
    QVERIFY(restored.pageText == closed.pageText);
    QVERIFY(restored.links == closed.links);
    QCOMPARE(restored.lowerCaseNames, false);
    form->close();
  }

  // A configuration folder that cannot be made fails the save with its report; the window
  // still closes.
  void aFolderThatCannotBeMadeIsReported() {
    std::ofstream(root_ + "blocker") << "a file where the folder would be";
    // The settings folder now lies beneath a plain file, where no directory can be made.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root_ + "blocker"));
    const std::string folder = SettingsFolderFor(program_).value();
    auto form = Start(folder);
    desktop_.log.clear();
    form->close();
    QVERIFY(!form->isVisible());
    // The report names the folder in its shown form; whatever follows "Reason: " is left
    // unchecked.
    const std::string report = "exception Unable to write to " +
                               ShownPath(ProgramPathFromHost(folder).value()) +
                               "Tarvolin.ini\nReason: ";
    QVERIFY2(desktop_.log.back().starts_with(report), desktop_.log.back().c_str());
  }
};

}  // namespace
}  // namespace tarvolin

QTEST_MAIN(tarvolin::TestSettingsFolder)
#include "tst_settings_folder.moc"
