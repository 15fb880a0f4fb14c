// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Long work of the window on a thread of its own: the window thread's message loop goes on, so
// the window keeps painting and answering while a page loads or an action copies, moves or
// deletes.
#pragma once

#include "ui_win32/win32_api.h"

#include <functional>

#include "actions/action_runner.h"
#include "controller/window_view.h"

namespace tarvolin::win {

// What the message loop does with a message before it is dispatched: true when it has been
// handled (the window's accelerators).
using PreTranslator = std::function<bool(MSG& msg)>;

// Runs work on another thread and returns once it has ended; meanwhile the calling thread's
// messages are handled. An exception thrown by the work is thrown again here. A WM_QUIT that
// came meanwhile is posted again.
void RunBesideWindow(const std::function<void()>& work, const PreTranslator& preTranslate);

// How long the work runs before the progress dialog shows.
inline constexpr UINT kProgressShowsAfterMs = 300;

// Runs the file work of an action beside the window under a progress dialog owned by owner: the
// files done of the files in scope, the bytes done, the file in hand and "Отмена", which work is
// told of through its report and which stops it after that file. While the dialog is up the
// owner takes no input. shown gets the dialog once it is up.
void RunWithProgressDialog(Action action, const std::function<void(ProgressReport&)>& work,
                           HWND owner, HFONT font, int dpi, const PreTranslator& preTranslate,
                           const std::function<void(HWND dialog)>& shown);

// The same for the check of a folder: the pages checked of all the pages and "Отмена", which stops
// the check after the pages in hand.
void RunCheckWithProgressDialog(const std::function<void(ProgressReport&)>& work, HWND owner,
                                HFONT font, int dpi, const PreTranslator& preTranslate,
                                const std::function<void(HWND dialog)>& shown);

// The control identifiers of the progress dialog, for the tests.
inline constexpr int kProgressTextId = 10;
inline constexpr int kProgressFileId = 11;
inline constexpr int kProgressBarId = 12;

}  // namespace tarvolin::win
