// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Long work of the window on a thread of its own: the window thread's event loop goes on, so the
// window keeps painting and answering while a page loads or an action copies, moves or deletes.
#pragma once

#include <QFontMetrics>
#include <QString>

#include <functional>
#include <string>

#include "actions/action_runner.h"
#include "controller/window_view.h"

class QWidget;

namespace tarvolin {

// Runs work on another thread and returns once it has ended; meanwhile the calling thread's
// events are handled. An exception thrown by the work is thrown again here.
void RunBesideWindow(const std::function<void()>& work);

// Runs the file work of an action beside the window under a modal progress dialog: the files done
// of the files in scope, the bytes done, the file in hand and "Отмена", which work is told of
// through its report and which stops it after that file. The dialog shows only when the work
// lasts; it is parented to parent.
void RunWithProgressDialog(Action action, const std::function<void(ProgressReport&)>& work,
                           QWidget* parent);

// The same for the check of a folder: the pages checked of all the pages and "Отмена", which stops
// the check after the pages in hand.
void RunCheckWithProgressDialog(const std::function<void(ProgressReport&)>& work, QWidget* parent);

// How long the work runs before the progress dialog shows.
inline constexpr int kProgressShowsAfterMs = 300;

// The text of the progress dialog for the progress so far, with the speed and time left (rate)
// when known; a long path of the file in hand is cut in its middle to the width of some 60
// characters of metrics.
QString ProgressText(const ActionProgress& progress, const QFontMetrics& metrics,
                     const QString& rate = {});

}  // namespace tarvolin
