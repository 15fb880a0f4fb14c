#include "ui/background_work.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <exception>
#include <memory>

#include "analysis/page_summary.h"
#include "platform/host_path.h"
#include "platform/qt/desktop.h"

using namespace Qt::StringLiterals;

namespace tarvolin {
namespace {

// The dialog is told of the progress at most this often: a run of small files calls back
// thousands of times a second.
constexpr auto kProgressEvery = std::chrono::milliseconds(50);

// The widest the file in hand is shown, in average characters, so that the dialog keeps its
// width.
constexpr int kShownPathChars = 60;

QString DialogTitle(Action action) {
  switch (action) {
    case Action::kMove:
      return u"Перенос"_s;
    case Action::kDelete:
      return u"Удаление"_s;
    case Action::kCopy:
      break;
  }
  return u"Копирование"_s;
}

int ToBarValue(std::size_t files) {
  return static_cast<int>(std::min<std::size_t>(files, INT_MAX));
}

// Hands the worker's progress to the dialog on the window thread, at most every kProgressEvery
// and always at the end; answers whether the run is to go on.
class ProgressRelay {
 public:
  explicit ProgressRelay(QProgressDialog& dialog) : dialog_(dialog) {}

  bool operator()(const ActionProgress& progress) {
    const auto now = std::chrono::steady_clock::now();
    const bool last = progress.current.empty();
    if (last || now - told_ >= kProgressEvery) {
      told_ = now;
      QMetaObject::invokeMethod(
          &dialog_, [dialog = &dialog_, progress] { Show(*dialog, progress); },
          Qt::QueuedConnection);
    }
    return !stop_.load(std::memory_order_relaxed);
  }

  void Stop() { stop_.store(true, std::memory_order_relaxed); }

 private:
  static void Show(QProgressDialog& dialog, const ActionProgress& progress) {
    if (dialog.wasCanceled()) {
      return;  // the dialog says that it stops, until the run has
    }
    dialog.setMaximum(ToBarValue(progress.filesTotal));
    dialog.setLabelText(ProgressText(progress, dialog.fontMetrics()));
    dialog.setValue(ToBarValue(progress.filesDone));
  }

  QProgressDialog& dialog_;
  std::chrono::steady_clock::time_point told_{};
  std::atomic<bool> stop_{false};
};

QString ShortPath(const std::string& path, const QFontMetrics& metrics) {
  return metrics.elidedText(ToQString(ShownPath(path)), Qt::ElideMiddle,
                            metrics.averageCharWidth() * kShownPathChars);
}

void SetUpDialog(QProgressDialog& dialog, const ActionPlan& plan) {
  dialog.setObjectName(u"ProgressDialog"_s);
  dialog.setWindowTitle(DialogTitle(plan.action));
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

ActionResult CarryOutWithProgress(const ActionPlan& plan, FileSystem& fs, QWidget* parent) {
  QProgressDialog dialog(parent);
  SetUpDialog(dialog, plan);
  ProgressRelay relay(dialog);
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
    relay.Stop();
    dialog.setLabelText(u"Отмена: работа остановится после текущего файла…"_s);
  });
  ActionResult result;
  RunBesideWindow([&] {
    result = CarryOutAction(plan, fs,
                            [&relay](const ActionProgress& progress) { return relay(progress); });
  });
  return result;
}

QString ProgressText(const ActionProgress& progress, const QFontMetrics& metrics) {
  QString text = u"Файлов: %1 из %2"_s.arg(progress.filesDone).arg(progress.filesTotal);
  text += u"\nДанных: "_s + ToQString(SizeInUnits(progress.bytesDone)) + u" из "_s +
          ToQString(SizeInUnits(progress.bytesTotal));
  if (!progress.current.empty()) {
    text += u"\n"_s + ShortPath(progress.current, metrics);
  }
  return text;
}

}  // namespace tarvolin
