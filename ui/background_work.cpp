// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/background_work.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <memory>

#include "controller/check_report.h"
#include "controller/progress_rate.h"
#include "controller/progress_text.h"
#include "platform/host_path.h"
#include "platform/qt/desktop.h"

using namespace Qt::StringLiterals;

namespace tarvolin {
namespace {

// The widest the file in hand is shown, in average characters, so that the dialog keeps its
// width.
constexpr int kShownPathChars = 60;

// Qt's bar counts in int. A larger count stops at INT_MAX, so 3,000,000,000 becomes 2,147,483,647
// instead of turning negative.
int ToBarValue(std::size_t files) {
  return static_cast<int>(std::min<std::size_t>(files, INT_MAX));
}

// What the dialog shows: the files and bytes of an action, or the pages of a check.
enum class Shown { kFiles, kPages };

// Hands the worker's progress to the dialog on the window thread, and the dialog's "Отмена" to
// the worker.
class DialogReport : public ProgressReport {
 public:
  DialogReport(QProgressDialog& dialog, Shown shown) : dialog_(dialog), shown_(shown) {}

  // Called on the worker thread. The progress is copied into the queued call, because the worker
  // goes on without waiting. The call also holds this report by pointer, so the report must live
  // as long as events are handled; calls still queued when the dialog is destroyed are dropped.
  void Show(const ActionProgress& progress) override {
    QMetaObject::invokeMethod(
        &dialog_, [this, progress] { ShowIn(dialog_, progress); }, Qt::QueuedConnection);
  }
  // Relaxed order is enough, as the flag guards no other data. Nothing interrupts the work: it
  // stops only when it asks here.
  bool StopAsked() const override { return stop_.load(std::memory_order_relaxed); }

  void Stop() { stop_.store(true, std::memory_order_relaxed); }

 private:
  void ShowIn(QProgressDialog& dialog, const ActionProgress& progress) {
    rate_.Add(ProgressRate::Clock::now(), progress.bytesDone);
    if (dialog.wasCanceled()) {
      return;  // the dialog says that it stops, until the run has
    }
    // Before setValue, because the bar ignores a value above its maximum: with the starting range
    // 0 to 1, a value of 3 out of 10 would be lost.
    dialog.setMaximum(ToBarValue(progress.filesTotal));
    dialog.setLabelText(shown_ == Shown::kPages
                            ? ToQString(CheckProgressCounts(progress))
                            : ProgressText(progress, dialog.fontMetrics(),
                                           ToQString(RateText(rate_, progress.bytesTotal))));
    // Last, because Qt may process events inside setValue of a modal dialog. A newer queued report
    // can then run in here, and nothing after it puts older text back.
    dialog.setValue(ToBarValue(progress.filesDone));
  }

  QProgressDialog& dialog_;
  Shown shown_;
  ProgressRate rate_;  // on the window thread
  // Set on the window thread and read on the worker's.
  std::atomic<bool> stop_{false};
};

// Cuts the middle out, so that the start of the path and the file name stay readable.
QString ShortPath(const std::string& path, const QFontMetrics& metrics) {
  return metrics.elidedText(ToQString(ShownPath(path)), Qt::ElideMiddle,
                            metrics.averageCharWidth() * kShownPathChars);
}

void SetUpDialog(QProgressDialog& dialog, const QString& title, const QString& text) {
  dialog.setObjectName(u"ProgressDialog"_s);
  dialog.setWindowTitle(title);
  dialog.setCancelButtonText(u"Отмена"_s);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(kProgressShowsAfterMs);
  // Otherwise the dialog would reset and hide itself once the value reaches the maximum, while the
  // work may still be running.
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setLabelText(text);
  dialog.setRange(0, 1);
  dialog.setValue(0);  // starts the clock after which the dialog shows
}

}  // namespace

// Returns only when the work has ended, so the work may use the caller's locals by reference.
// Meanwhile the nested loop keeps the windows painted and answering. An exception of the work is
// rethrown to the caller.
void RunBesideWindow(const std::function<void()>& work) {
  std::exception_ptr failure;
  QEventLoop loop;
  std::unique_ptr<QThread> thread(QThread::create([&] {
    try {
      work();
    } catch (...) {
      // An exception leaving the thread's function would end the program. No lock is needed, since
      // failure is read only after wait().
      failure = std::current_exception();
    }
  }));
  // Connected before the start and queued, so that even work that ends before loop.exec() begins
  // still ends the loop; a direct quit() at that moment would have no effect.
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                   Qt::QueuedConnection);
  thread->start();
  loop.exec();
  // The finished signal comes shortly before the thread has really ended, and a QThread must not
  // be destroyed while it runs.
  thread->wait();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

namespace {

void RunWithDialog(QProgressDialog& dialog, Shown shown,
                   const std::function<void(ProgressReport&)>& work) {
  DialogReport report(dialog, shown);
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
    report.Stop();
    dialog.setLabelText(
        ToQString(shown == Shown::kPages ? CheckProgressStopping() : ProgressStopping()));
  });
  RunBesideWindow([&] { work(report); });
}

}  // namespace

// The work runs on another thread and so must not touch widgets; it reports through the object it
// is given.
void RunWithProgressDialog(Action action, const std::function<void(ProgressReport&)>& work,
                           QWidget* parent) {
  QProgressDialog dialog(parent);
  SetUpDialog(dialog, ToQString(ProgressTitle(action)), ProgressText({}, dialog.fontMetrics()));
  RunWithDialog(dialog, Shown::kFiles, work);
}

void RunCheckWithProgressDialog(const std::function<void(ProgressReport&)>& work, QWidget* parent) {
  QProgressDialog dialog(parent);
  SetUpDialog(dialog, ToQString(CheckProgressTitle()), ToQString(CheckProgressCounts({})));
  RunWithDialog(dialog, Shown::kPages, work);
}

// One to three lines: the counts, then the rate and the shortened path, each left out without a
// blank line when empty.
QString ProgressText(const ActionProgress& progress, const QFontMetrics& metrics,
                     const QString& rate) {
  QString text = ToQString(ProgressCounts(progress));
  if (!rate.isEmpty()) {
    text += u"\n"_s + rate;
  }
  if (!progress.current.empty()) {
    text += u"\n"_s + ShortPath(progress.current, metrics);
  }
  return text;
}

}  // namespace tarvolin
