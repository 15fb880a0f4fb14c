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

int ToBarValue(std::size_t files) {
  return static_cast<int>(std::min<std::size_t>(files, INT_MAX));
}

// Hands the worker's progress to the dialog on the window thread, and the dialog's "Отмена" to
// the worker.
class DialogReport : public ProgressReport {
 public:
  explicit DialogReport(QProgressDialog& dialog) : dialog_(dialog) {}

  void Show(const ActionProgress& progress) override {
    QMetaObject::invokeMethod(
        &dialog_, [this, progress] { ShowIn(dialog_, progress); }, Qt::QueuedConnection);
  }
  bool StopAsked() const override { return stop_.load(std::memory_order_relaxed); }

  void Stop() { stop_.store(true, std::memory_order_relaxed); }

 private:
  void ShowIn(QProgressDialog& dialog, const ActionProgress& progress) {
    rate_.Add(ProgressRate::Clock::now(), progress.bytesDone);
    if (dialog.wasCanceled()) {
      return;  // the dialog says that it stops, until the run has
    }
    dialog.setMaximum(ToBarValue(progress.filesTotal));
    dialog.setLabelText(ProgressText(progress, dialog.fontMetrics(),
                                     ToQString(RateText(rate_, progress.bytesTotal))));
    dialog.setValue(ToBarValue(progress.filesDone));
  }

  QProgressDialog& dialog_;
  ProgressRate rate_;  // on the window thread
  std::atomic<bool> stop_{false};
};

QString ShortPath(const std::string& path, const QFontMetrics& metrics) {
  return metrics.elidedText(ToQString(ShownPath(path)), Qt::ElideMiddle,
                            metrics.averageCharWidth() * kShownPathChars);
}

void SetUpDialog(QProgressDialog& dialog, Action action) {
  dialog.setObjectName(u"ProgressDialog"_s);
  dialog.setWindowTitle(ToQString(ProgressTitle(action)));
  dialog.setCancelButtonText(u"Отмена"_s);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(kProgressShowsAfterMs);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setLabelText(ProgressText({}, dialog.fontMetrics()));
  dialog.setRange(0, 1);
  dialog.setValue(0);  // starts the clock after which the dialog shows
}

}  // namespace

void RunBesideWindow(const std::function<void()>& work) {
  std::exception_ptr failure;
  QEventLoop loop;
  std::unique_ptr<QThread> thread(QThread::create([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                   Qt::QueuedConnection);
  thread->start();
  loop.exec();
  thread->wait();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

void RunWithProgressDialog(Action action, const std::function<void(ProgressReport&)>& work,
                           QWidget* parent) {
  QProgressDialog dialog(parent);
  SetUpDialog(dialog, action);
  DialogReport report(dialog);
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
    report.Stop();
    dialog.setLabelText(ToQString(ProgressStopping()));
  });
  RunBesideWindow([&] { work(report); });
}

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
