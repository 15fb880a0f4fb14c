// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The item models of the two file lists, under Qt's model checker.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

#include "platform/code_page.h"
#include "ui/list_models.h"

using namespace Qt::StringLiterals;

namespace tarvolin {

class TestListModels : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void showsEntriesAsPathsOrAsWritten() {
    std::vector<std::string> entries = {"*\\сайт\\лого.gif"_w, "1.500   -> [2]"};
    StateListModel paths(entries, StateListModel::Shown::kAsPath);
    StateListModel written(entries, StateListModel::Shown::kAsWritten);
    QAbstractItemModelTester pathsTester(&paths,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester writtenTester(&written,
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(paths.index(0).data().toString(), u"*/сайт/лого.gif"_s);
    QCOMPARE(written.index(0).data().toString(), u"*\\сайт\\лого.gif"_s);
    QCOMPARE(written.index(1).data().toString(), u"1.500   -> [2]"_s);
  }

  // Rows follow the entries only on Refresh: a reset when their number changed, a change of the
  // rows when only their text did, nothing when nothing did. Until then no row reads past them.
  void refreshFollowsTheEntries() {
    std::vector<std::string> entries = {"\\a.gif", "\\b.gif"};
    StateListModel model(entries, StateListModel::Shown::kAsPath);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    model.Refresh();
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changes.size(), 0);

    entries[1] = "*\\b.gif";
    model.Refresh();
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(model.index(1).data().toString(), u"*/b.gif"_s);

    entries.clear();
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(!model.index(1).data().isValid());
    model.Refresh();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(model.rowCount(), 0);

    for (int i = 0; i < 100'000; ++i) {
      entries.push_back("\\f" + std::to_string(i) + ".gif");
    }
    entries.push_back(std::string(1'000'000, 'x'));
    model.Refresh();
    QCOMPARE(resets.size(), 2);
    QCOMPARE(model.rowCount(), 100'001);
    QCOMPARE(model.index(99'999).data().toString(), u"/f99999.gif"_s);
    // A huge entry shows its start only; the entry itself stays whole.
    QCOMPARE(model.index(100'000).data().toString().size(),
             qsizetype{StateListModel::kShownEntryChars});
  }
};

}  // namespace tarvolin

QTEST_MAIN(tarvolin::TestListModels)
#include "tst_list_models.moc"
