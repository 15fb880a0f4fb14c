// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window and starting it again over real files in a temporary program folder.
#include <sys/stat.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "analysis/entry_texts.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "platform/posix/file_system.h"
#include "platform/qt/desktop.h"
#include "tests/fakes/scripted_desktop.h"
#include "ui/main_window.h"
#include "ui/memo_view.h"
#include "ui/radio_group.h"

using namespace Qt::StringLiterals;
using tarvolin::testing::ScriptedDesktop;

namespace tarvolin {
namespace {

// The files that carry a window's state from one start to the next. init() deletes them and
// StateFiles() compares them, so a state file left out of this list would leak into the next test
// and escape the comparisons.
const char* const kStateFiles[] = {"Tarvolin.ini", "~LFiles1.~~~", "~LFiles2.~~~", "~HTML.~~~",
                                   "~EXT.~~~",     "~REF.~~~",     "~REF1.~~~"};

// Qt Test calls init() before each test, which replaces the file system and the desktop. The
// windows given those two are local to the tests, so they are gone by then. The temporary folder
// itself is shared by all tests.
class TestRestart : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::string host_;     // the folder, host form, with its slash
  std::string mainDir_;  // the same as a program path
  std::unique_ptr<PosixFileSystem> fs_;
  std::unique_ptr<ScriptedDesktop> desktop_;

  // Each call is a fresh program start over the same folder; the saved state is in the window by
  // the time this returns.
  std::unique_ptr<TForm1> Start() {
    auto form = std::make_unique<TForm1>(*fs_, *desktop_, mainDir_);
    form->show();
    return form;
  }

  // A file that does not exist reads as an empty string, so the two cases look alike to the
  // callers.
  std::string Read(const std::string& name) const {
    std::ifstream in(host_ + name, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

  void Write(const std::string& name, const std::string& contents) const {
    std::ofstream(host_ + name, std::ios::binary) << contents;
  }

  std::map<std::string, std::string> StateFiles() const {
    std::map<std::string, std::string> files;
    for (const char* name : kStateFiles) {
      files[name] = Read(name);
    }
    return files;
  }

  // A page in the program folder's site/ naming two files, one of them missing.
  std::string WriteSite() const {
    QDir(QString::fromStdString(host_)).mkpath(u"site"_s);
    Write("site/logo.gif", "GIF89a");
    // Only logo.gif is written beside the page, so it is the one listed file that can be copied.
    // The tab, the non-breaking space and the last line without a line break are there for the
    // byte comparison.
    Write("site/index.htm",
          "<html><head><title>Ёлки и палки</title></head>\r\n<body>\r\n"_w
          "<img src=\"logo.gif\"> <a href=\"next.html\">Дальше</a>\r\n"_w
          "\tтабуляция и\u00A0пробел\r\n"_w
          "<img src=\"missing.jpg\">"_w);
    return mainDir_ + "site\\index.htm";
  }

 private Q_SLOTS:
  void init() {
    QVERIFY(dir_.isValid());
    host_ = dir_.path().toStdString() + "/";
    // The host folder ends in a slash, so its program form can be joined directly with names such
    // as "site\index.htm".
    mainDir_ = ProgramPathFromHost(host_).value();
    fs_ = std::make_unique<PosixFileSystem>();
    desktop_ = std::make_unique<ScriptedDesktop>();
    // Files left by the previous test would be restored by the next window. Removal works on
    // read-only files too, since POSIX checks the folder's permissions for it.
    for (const char* name : kStateFiles) {
      QFile::remove(QString::fromStdString(host_ + name));
    }
  }

  void everythingComesBackByteForByte() {
    const std::string page = WriteSite();
    WindowState closed;
    {
      auto form = Start();
      // The scripted answer has to be queued before the click, because the click asks for it at
      // once.
      desktop_->openAnswers.push_back(page);
      form->HTML1Click();
      desktop_->saveAnswers.push_back(mainDir_ + "index.htm");
      form->N5Click();  // copy the files into the program folder: marks the one that exists
      form->findChild<QCheckBox*>(u"CheckBox1"_s)->click();
      form->findChild<TRadioGroup*>(u"RadioGroup1"_s)
          ->Button(static_cast<int>(Charset::kKoi8r))
          ->click();
      form->findChild<TRadioGroup*>(u"RG2"_s)->Button(static_cast<int>(Action::kDelete))->click();
      // This changes the state behind the controls, so ShowState() is needed to bring them in line
      // with it.
      form->State().actOnDrop = false;
      form->ShowState();
      // A copy, taken before the window closes and is destroyed, to compare with the second start.
      closed = form->State();
      form->close();
    }
    QVERIFY(IsMarked(closed.fileList.front()));
    QCOMPARE(closed.fileList.size(), std::size_t{3});
    QVERIFY(!closed.lowerCaseNames);
    const auto firstClose = StateFiles();
    // The mark is stored as a leading "*". Every entry ends in CR LF, including the last, and
    // files that were not found stay in the list.
    QCOMPARE(firstClose.at("~LFiles2.~~~"), "*" + mainDir_ + "site\\logo.gif\r\n" + mainDir_ +
                                                "site\\next.html\r\n" + mainDir_ +
                                                "site\\missing.jpg\r\n");

    auto form = Start();
    const WindowState& restored = form->State();
    QCOMPARE(restored.pagePath, closed.pagePath);
    QCOMPARE(restored.fileInfo, closed.fileInfo);
    QCOMPARE(restored.fileList, closed.fileList);
    QVERIFY(restored.pageText == closed.pageText);
    QVERIFY(restored.links == closed.links);
    QVERIFY(restored.pageLinks == closed.pageLinks);
    QVERIFY(restored.extensions == closed.extensions);
    QCOMPARE(restored.lowerCaseNames, false);
    QCOMPARE(restored.actOnDrop, false);
    QCOMPARE(restored.charset, Charset::kKoi8r);
    QVERIFY(form->CurrentTab() == Tab::kPageText);
    // Not everything is carried over: the action was set to delete before closing, yet the new
    // window starts with copy, and the page folder starts empty.
    QCOMPARE(restored.action, Action::kCopy);
    QVERIFY(restored.PageDir.empty());
    form->close();
    // Closing the restored window unchanged must write the same bytes again, so loading and saving
    // lose nothing between them.
    QVERIFY(StateFiles() == firstClose);
  }

  // A page whose folder and name and whose file hold characters beyond Windows-1251 shows them
  // as they are, and comes back so after a restart.
  void aPagePathBeyondTheCodePageIsShownAndRestored() {
    QDir(QString::fromStdString(host_)).mkpath(u"日本"_s);
    Write("日本/αβγ.png", "PNG");
    Write("日本/café 😀.htm", "<meta charset=\"utf-8\">\n<p>ёї 日本</p><img src=\"αβγ.png\">\n");
    const std::string page = ProgramPathFromHost(host_ + "日本/café 😀.htm").value();
    const QString shownPage = QString::fromStdString(host_) + u"日本/café 😀.htm"_s;
    const QString shownFile = QString::fromStdString(host_) + u"日本/αβγ.png"_s;
    {
      auto form = Start();
      // The expected paths have forward slashes, so web paths are switched on before the page is
      // opened.
      form->findChild<QCheckBox*>(u"CheckBox3"_s)->click();  // web paths
      desktop_->openAnswers.push_back(page);
      form->HTML1Click();
      QCOMPARE(form->State().pagePath, page);
      QCOMPARE(form->findChild<QLineEdit*>(u"Edit1"_s)->text(), shownPage);
      const auto* files = form->findChild<QListView*>(u"ListBox2"_s)->model();
      QCOMPARE(files->rowCount(), 1);
      QCOMPARE(files->index(0, 0).data().toString(), shownFile);
      // Index 1 is the second line of the page. The page declares UTF-8, and its characters must
      // survive the conversion to program text and back.
      QCOMPARE(ToQString(form->State().pageText[1]), u"<p>ёї 日本</p><img src=\"αβγ.png\">"_s);
      form->close();
    }
    // The settings file holds the program path byte for byte, escapes included.
    QVERIFY(Read("Tarvolin.ini").find(page) != std::string::npos);
    auto form = Start();
    QCOMPARE(form->State().pagePath, page);
    QCOMPARE(form->findChild<QLineEdit*>(u"Edit1"_s)->text(), shownPage);
    QCOMPARE(form->findChild<QListView*>(u"ListBox2"_s)->model()->index(0, 0).data().toString(),
             shownFile);
    form->close();
  }

  void webPathsAndKeepFoldersComeBackAfterARestart() {
    {
      auto form = Start();
      QVERIFY(!form->State().webPaths);
      QVERIFY(!form->State().keepFolders);
      form->findChild<QCheckBox*>(u"CheckBox3"_s)->click();
      form->findChild<QCheckBox*>(u"CheckBox4"_s)->click();
      form->close();
    }
    // Both keys are sought as one string, so their order and the CR LF between them are checked
    // too.
    QVERIFY(Read("Tarvolin.ini").find("WebPaths=1\r\nKeepFolders=1\r\n") != std::string::npos);
    auto form = Start();
    QVERIFY(form->State().webPaths);
    QVERIFY(form->State().keepFolders);
    QVERIFY(form->findChild<QCheckBox*>(u"CheckBox3"_s)->isChecked());
    QVERIFY(form->findChild<QCheckBox*>(u"CheckBox4"_s)->isChecked());
    form->close();
  }

  void hostileStateFilesStartTheWindow() {
    // Each line is 98 characters and CR LF, 100 bytes, so 200,000,000 bytes make the 2,000,000
    // lines expected below.
    std::string big;
    const std::string line(98, 'x');
    while (big.size() < 200'000'000) {
      big += line;
      big += "\r\n";
    }
    Write("~HTML.~~~", big);
    // The length of 23 is given because the text would otherwise end at its zero byte. Reading
    // stops there too: the list becomes "a.gif" and "b", and "d.gif" is not reached.
    Write("~LFiles2.~~~", std::string("a.gif\r\nb\0c.gif\r\nd.gif\r\n", 23));
    Write("~LFiles1.~~~", "only one line, no break at all");
    Write("~EXT.~~~", "gif");
    // A lone CR also ends a line, so this gives three links.
    Write("~REF.~~~", "one\rtwo\rthree");
    // Broken lines are passed over and the valid keys among them still count: 0x1 is read as a
    // hexadecimal number, and the page name loses its outer blanks and quotes.
    Write("Tarvolin.ini",
          "garbage\r\n[FILES\r\n=\r\n[FILES]\r\nCharSetHTML=0x1\r\n\x01\x02\xFF\r\n"
          "FileNameHTML=  \"\\x\\page.htm\"  \r\n[]\r\n=x\r\n");
    auto form = Start();
    // A reference, not a copy, so the checks after N8Click() see the changed lists.
    const WindowState& state = form->State();
    QCOMPARE(state.pageText.Count(), std::size_t{2'000'000});
    QCOMPARE(state.fileList, (std::vector<std::string>{"a.gif", "b"}));
    QCOMPARE(state.fileInfo, (std::vector<std::string>{"only one line, no break at all"}));
    QCOMPARE(state.extensions.Lines(), (std::vector<std::string>{"gif"}));
    QCOMPARE(state.links.Lines(), (std::vector<std::string>{"one", "two", "three"}));
    QCOMPARE(state.charset, Charset::kKoi8r);
    QCOMPARE(state.pagePath, "\\x\\page.htm");
    QVERIFY(form->acceptDrops());
    // The page text is too large for the text editor and shows in the light view.
    QVERIFY(form->findChild<LongLinesView*>(u"Memo1LongLines"_s)->isVisible());
    // Lists of different lengths: removing the entry past the end of the shorter one is harmless.
    auto* files = form->findChild<QListView*>(u"ListBox2"_s);
    files->selectionModel()->setCurrentIndex(files->model()->index(1, 0),
                                             QItemSelectionModel::ClearAndSelect);
    // Row 1 is "b", while the info list has only index 0. The file list shrinks to "a.gif" and the
    // info entry stays.
    form->N8Click();
    QCOMPARE(state.fileList, (std::vector<std::string>{"a.gif"}));
    QCOMPARE(state.fileInfo, (std::vector<std::string>{"only one line, no break at all"}));
    form->close();
    QCOMPARE(Read("~HTML.~~~"), big);
  }

  void aFailedSaveDestroysNothing() {
    const std::string page = WriteSite();
    {
      auto form = Start();
      desktop_->openAnswers.push_back(page);
      form->HTML1Click();
      form->close();
    }
    const auto before = StateFiles();
    // With an empty page text the later comparison would pass even if the file had been wiped.
    QVERIFY(!before.at("~HTML.~~~").empty());

    // A state file that cannot be replaced stops the save there; it and the later ones stay.
    ::chmod((host_ + "~HTML.~~~").c_str(), 0444);
    {
      auto form = Start();
      // Clearing the window makes its state differ from the files on disk, so a write that went
      // through would show.
      form->N11Click();
      // The log is emptied so that its last entry can only come from the close.
      desktop_->log.clear();
      form->close();
      QVERIFY(!form->isVisible());
    }
    QCOMPARE(desktop_->log.back(), "exception Cannot create file " + ShownPath(mainDir_) +
                                       "~HTML.~~~\nReason: read-only file");
    auto after = StateFiles();
    // This file comes before the page text in the save order, so it already has its new, empty
    // contents when the save stops.
    QCOMPARE(after.at("~LFiles2.~~~"), std::string());  // written: the cleared list
    for (const char* kept : {"~HTML.~~~", "~EXT.~~~", "~REF.~~~", "~REF1.~~~"}) {
      QCOMPARE(after.at(kept), before.at(kept));
    }

    // Settings that cannot be written stop the save before any state file.
    ::chmod((host_ + "~HTML.~~~").c_str(), 0644);
    ::chmod((host_ + "Tarvolin.ini").c_str(), 0444);
    // A save that got this far would replace this line with the cleared list, so finding it intact
    // shows that no state file was touched.
    Write("~LFiles2.~~~", "kept\r\n");
    const auto third = StateFiles();
    {
      auto form = Start();
      form->N11Click();
      desktop_->log.clear();
      form->close();
    }
    QCOMPARE(desktop_->log.back(), "exception Unable to write to " + ShownPath(mainDir_) +
                                       "Tarvolin.ini\nReason: read-only file");
    // The page text is writable again by now, so the settings file alone stops the save, which
    // means it is written first.
    QVERIFY(StateFiles() == third);
  }
};

}  // namespace
}  // namespace tarvolin

QTEST_MAIN(tarvolin::TestRestart)
#include "tst_restart.moc"
