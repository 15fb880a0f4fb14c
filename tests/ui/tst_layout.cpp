// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window at the sizes of small and large screens: every control gets at least the room it
// asks for, and the column of sizes and lines shows its entries whole. The test program runs once
// for each scale factor (QT_SCALE_FACTOR, set by CTest).
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>

#include "platform/code_page.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/scripted_desktop.h"
#include "ui/elided_label.h"
#include "ui/main_window.h"
#include "ui/radio_group.h"

using namespace Qt::StringLiterals;
using tarvolin::testing::FakeFileSystem;
using tarvolin::testing::ScriptedDesktop;

namespace tarvolin {
namespace {

const std::string kMainDir = "\\prog\\";
const std::string kPage = "\\site\\index.htm";

// A page whose files give info entries of every width: line numbers of one to five digits, sizes
// of bytes to megabytes, a missing file.
std::string WidePage(FakeFileSystem& fs) {
  std::string page;
  for (int line = 0; line <= 12345; ++line) {
    if (line == 3 || line == 10 || line == 999 || line == 5000 || line == 12345) {
      const std::string name = "f" + std::to_string(line) + ".gif";
      page += "<img src=\"" + name + "\">";
      fs.AddFile("\\site\\" + name, std::string(static_cast<std::size_t>(line) * 400, 'x'));
    }
    if (line == 7) {
      page += "<img src=\"missing.gif\">";
    }
    page += "\r\n";
  }
  return page;
}

bool InsideScrollArea(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(w) != nullptr) {
      return true;
    }
  }
  return false;
}

// Why a shown control is cut, or nothing: it is smaller than it asks to be, or it sticks out of
// its parent. Scrolling views show any amount of content in any size and are not judged by it.
QString Clipping(const QWidget* widget) {
  const QSize size = widget->size();
  const QWidget* parent = widget->parentWidget();
  const QString name = widget->objectName().isEmpty()
                           ? QString::fromLatin1(widget->metaObject()->className())
                           : widget->objectName();
  if (parent != nullptr && !widget->isWindow() && !parent->rect().contains(widget->geometry())) {
    return name + u" sticks out of "_s + parent->objectName();
  }
  if (InsideScrollArea(widget)) {
    return {};
  }
  QSize wanted;
  if (qobject_cast<const QAbstractButton*>(widget) != nullptr ||
      qobject_cast<const QTabBar*>(widget) != nullptr) {
    wanted = widget->sizeHint();
  } else if (qobject_cast<const ElidedLabel*>(widget) != nullptr) {
    // Cut with "…" on purpose; its tool tip shows it whole.
    const auto* label = static_cast<const QLabel*>(widget);
    if (label->toolTip() == label->text()) {
      return {};
    }
    wanted = label->sizeHint();
  } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    wanted = label->wordWrap()
                 ? QSize(label->minimumSizeHint().width(), label->heightForWidth(size.width()))
                 : label->sizeHint();
  } else if (qobject_cast<const QLineEdit*>(widget) != nullptr) {
    wanted = QSize(0, widget->sizeHint().height());
  } else if (qobject_cast<const QGroupBox*>(widget) != nullptr) {
    wanted = widget->minimumSizeHint();
  } else {
    return {};
  }
  if (wanted.width() <= size.width() && wanted.height() <= size.height()) {
    return {};
  }
  return u"%1 is %2x%3, wants %4x%5"_s.arg(name)
      .arg(size.width())
      .arg(size.height())
      .arg(wanted.width())
      .arg(wanted.height());
}

QStringList ClippedControls(const QWidget* window) {
  QStringList clipped;
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window) || widget->isWindow()) {
      continue;
    }
    if (const QString why = Clipping(widget); !why.isEmpty()) {
      clipped << why;
    }
  }
  return clipped;
}

}  // namespace

class TestLayout : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeFileSystem> fs_;
  std::unique_ptr<ScriptedDesktop> desktop_;
  std::unique_ptr<TForm1> form_;

  // The window over a loaded page, shown as large as a screen of the size in device pixels
  // allows at the scale factor (never below its smallest).
  TForm1& Open(QSize screen) {
    form_ = std::make_unique<TForm1>(*fs_, *desktop_, kMainDir);
    form_->show();
    form_->resize(screen / form_->devicePixelRatioF());
    if (!QTest::qWaitForWindowExposed(form_.get())) {
      qWarning("the window was not exposed");
    }
    desktop_->openAnswers.push_back(kPage);
    form_->HTML1Click();
    QApplication::processEvents();
    return *form_;
  }

 private Q_SLOTS:
  void init() {
    fs_ = std::make_unique<FakeFileSystem>();
    desktop_ = std::make_unique<ScriptedDesktop>();
    fs_->AddDirectory(kMainDir);
    fs_->AddFile(kPage, WidePage(*fs_));
  }

  void cleanup() { form_.reset(); }

  void sizes_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tab");
    const struct {
      const char* name;
      QSize size;
    } sizes[] = {{"smallest", QSize(1, 1)},
                 {"593x311", QSize(593, 311)},
                 {"1024x600", QSize(1024, 600)},
                 {"1920x1080", QSize(1920, 1080)}};
    const char* tabs[] = {"files", "text", "links", "settings"};
    for (const auto& size : sizes) {
      for (int tab = 0; tab < 4; ++tab) {
        QTest::addRow("%s, %s", size.name, tabs[tab]) << size.size << tab;
      }
    }
  }

  // Every control is as large as it asks to be, on every tab, with the hint of the file list
  // shown and the delete choice selected (its widest look).
  void sizes() {
    QFETCH(QSize, size);
    QFETCH(int, tab);
    TForm1& form = Open(size);
    form.ShowTab(static_cast<Tab>(tab));
    if (tab == static_cast<int>(Tab::kFiles)) {
      form.FileListView()->setFocus();
    }
    form.findChild<TRadioGroup*>(u"RG2"_s)->Button(static_cast<int>(Action::kDelete))->click();
    QApplication::processEvents();
    const QStringList clipped = ClippedControls(&form);
    QVERIFY2(clipped.isEmpty(),
             qPrintable(u"%1x%2: "_s.arg(form.width()).arg(form.height()) + clipped.join(u"; "_s)));
  }

  void infoColumnFitsItsEntries_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("593x311") << QSize(593, 311);
    QTest::newRow("1024x600") << QSize(1024, 600);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
  }

  // The column of sizes and lines is as wide as its widest entry in view, and never more than a
  // third of the window.
  void infoColumnFitsItsEntries() {
    QFETCH(QSize, size);
    TForm1& form = Open(size);
    form.ShowTab(Tab::kFiles);
    QApplication::processEvents();
    auto* info = form.findChild<QListView*>(u"ListBox1"_s);
    auto* column = form.findChild<QGroupBox*>(u"GroupBox1"_s);
    QCOMPARE(info->model()->rowCount(), 6);
    QVERIFY2(column->width() <= form.width() / 3,
             qPrintable(u"%1 of %2"_s.arg(column->width()).arg(form.width())));
    for (int row = 0; row < info->model()->rowCount(); ++row) {
      const QModelIndex index = info->model()->index(row, 0);
      const QString text = index.data().toString();
      const int needed = info->fontMetrics().horizontalAdvance(text);
      const QRect shown = info->visualRect(index);
      QVERIFY2(shown.left() + needed <= info->viewport()->width(),
               qPrintable(u"%1 needs %2, the view has %3"_s.arg(text)
                              .arg(shown.left() + needed)
                              .arg(info->viewport()->width())));
    }
  }
};

}  // namespace tarvolin

QTEST_MAIN(tarvolin::TestLayout)
#include "tst_layout.moc"
