// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window over the generated page whose file list keeps 100,000 entries (spellings.htm):
// F4 to the message "Загрузка страницы завершилась", and one frame of scrolling each list and
// the page text by a screen, painted at once. Runs offscreen unless a platform is chosen.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "bench/site_generator.h"
#include "platform/host_path.h"
#include "platform/posix/file_system.h"
#include "platform/process_memory.h"
#include "platform/quiet_desktop.h"
#include "ui/main_window.h"

using namespace Qt::StringLiterals;

namespace tarvolin::bench {
namespace {

// Notes the moment the load's message comes up.
class StampingDesktop : public QuietDesktop {
 public:
  QElapsedTimer clock;
  qint64 messageAtMs = -1;

  void ShowMessage(const std::string& /*text*/) override { messageAtMs = clock.elapsed(); }
};

std::string SpellingsPage() {
  const auto site = std::filesystem::temp_directory_path() / "tarvolin-bench-site";
  GenerateSite(site);
  return ProgramPathFromHost((site / "spellings.htm").string()).value();
}

// A window of 1024 x 600 shown with the page loaded, its program folder a temporary one.
struct LoadedWindow {
  QTemporaryDir mainDir;
  PosixFileSystem fs;
  StampingDesktop desktop;
  std::unique_ptr<TForm1> form;

  LoadedWindow() {
    desktop.openAnswer = SpellingsPage();
    form = std::make_unique<TForm1>(
        fs, desktop, ProgramPathFromHost(mainDir.path().toStdString() + "/").value());
    form->resize(1024, 600);
    form->show();
    QApplication::processEvents();
  }

  // F4 through its menu item; the milliseconds until the message.
  qint64 OpenPage() {
    desktop.messageAtMs = -1;
    desktop.clock.start();
    form->findChild<QAction*>(u"HTML1"_s)->trigger();
    return desktop.messageAtMs;
  }
};

void BM_WindowOpenPage(benchmark::State& run) {
  LoadedWindow window;
  std::size_t entries = 0;
  for (auto _ : run) {
    const qint64 ms = window.OpenPage();
    run.SetIterationTime(static_cast<double>(ms) / 1000.0);
    // Read through the const state: taking it to change it would make the next Show look at
    // every entry again, which no key of the window does.
    entries = std::as_const(*window.form).State().fileList.size();
  }
  run.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_WindowOpenPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// One frame: the view moved by a screen down (back to the top at the end) and painted.
void ScrollFrames(benchmark::State& run, QAbstractScrollArea* view) {
  QScrollBar* bar = view->verticalScrollBar();
  bar->setValue(0);
  for (auto _ : run) {
    const int next = bar->value() + bar->pageStep();
    bar->setValue(next > bar->maximum() ? 0 : next);
    view->viewport()->repaint();
  }
  run.counters["rows"] = static_cast<double>(bar->maximum() + bar->pageStep());
}

// One load for every scroll benchmark; gone before the application object is.
std::unique_ptr<LoadedWindow>& SharedWindow() {
  static std::unique_ptr<LoadedWindow> window;
  if (!window) {
    window = std::make_unique<LoadedWindow>();
    window->OpenPage();
  }
  return window;
}

// The view of that name, or of a text too large for its editor the light view beside it.
QAbstractScrollArea* ShownView(const TForm1& form, const QString& name) {
  for (const QString& candidate : QStringList{name, name + u"LongLines"_s}) {
    auto* view = form.findChild<QAbstractScrollArea*>(candidate);
    if (view != nullptr && view->isVisible()) {
      return view;
    }
  }
  return nullptr;
}

void ScrollBenchmark(benchmark::State& run, Tab tab, const char* viewName) {
  TForm1& form = *SharedWindow()->form;
  form.ShowTab(tab);
  QApplication::processEvents();
  QAbstractScrollArea* view = ShownView(form, QString::fromLatin1(viewName));
  if (view == nullptr) {
    run.SkipWithError("the view is not shown");
    return;
  }
  ScrollFrames(run, view);
}
BENCHMARK_CAPTURE(ScrollBenchmark, file_list, Tab::kFiles, kFileListView)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollBenchmark, info_list, Tab::kFiles, kFileInfoView)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollBenchmark, page_text, Tab::kPageText, kPageTextView)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvolin::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  tarvolin::PrepareHeapForLargeWork();  // as the window program does
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tarvolin::bench::SharedWindow().reset();
  return 0;
}
