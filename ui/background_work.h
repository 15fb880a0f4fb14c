// Long work of the window on a thread of its own: the window thread's event loop goes on, so the
// window keeps painting and answering while a page loads or an action copies, moves or deletes.
#pragma once

#include <QFontMetrics>
#include <QString>

#include <functional>
#include <string>

#include "actions/action_runner.h"
#include "platform/file_system.h"

class QWidget;

namespace tarvolin {

// Runs work on another thread and returns once it has ended; meanwhile the calling thread's
// events are handled. An exception thrown by the work is thrown again here.
void RunBesideWindow(const std::function<void()>& work);

// Carries out the plan beside the window under a modal progress dialog: the files done of the
// files in scope, the bytes done, the file in hand and "Отмена", which stops the run after that
// file. The dialog shows only when the work lasts; it is parented to parent.
ActionResult CarryOutWithProgress(const ActionPlan& plan, FileSystem& fs, QWidget* parent);

// How long the work runs before the progress dialog shows.
inline constexpr int kProgressShowsAfterMs = 300;

// The text of the progress dialog for the progress so far; a long path of the file in hand is
// cut in its middle to the width of some 60 characters of metrics.
QString ProgressText(const ActionProgress& progress, const QFontMetrics& metrics);

}  // namespace tarvolin
