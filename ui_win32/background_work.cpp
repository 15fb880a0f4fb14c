// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_win32/background_work.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "controller/check_report.h"
#include "controller/progress_rate.h"
#include "controller/progress_text.h"
#include "platform/host_path.h"
#include "platform/windows/text.h"

namespace tarvolin::win {
namespace {

// Runs work on a second thread while the window thread goes on handling messages, optionally with
// a progress dialog that appears after a delay. RunBesideWindow pumps messages until the thread
// sets an event, then joins it, reposts a WM_QUIT met on the way and rethrows the work's
// exception. With a dialog, the worker stores its progress in a mutex-guarded report that posts a
// message to the window, whose procedure takes the latest state and shows it. Cancelling goes the
// other way through an atomic flag, which the work has to poll.
constexpr wchar_t kProgressClass[] = L"TarvolinProgress";
constexpr UINT kShowProgress = WM_APP + 1;
constexpr UINT_PTR kShowTimer = 1;

// Handles the messages that wait until the event is set; a WM_QUIT is kept for the caller.
void PumpUntil(HANDLE done, const PreTranslator& preTranslate, bool& quit, int& quitCode) {
  for (;;) {
    // MWMO_INPUTAVAILABLE also wakes for input that is already queued but was seen by an earlier
    // peek; without it the wait could sleep on such messages.
    const DWORD woken =
        MsgWaitForMultipleObjectsEx(1, &done, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) {
      return;
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Quitting does not end the loop, because the thread still uses the caller's data. The code
      // is kept, and pumping goes on until the work is done.
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = static_cast<int>(msg.wParam);
        continue;
      }
      if (!preTranslate || !preTranslate(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }
}

// Hands the worker's progress to the dialog on the window thread, and the dialog's "Отмена" to
// the worker; only the latest progress waits to be shown.
class DialogReport : public ProgressReport {
 public:
  // Called by the worker. While a message is pending it just replaces the stored state, so a fast
  // worker cannot flood the queue: three calls before the window thread responds give one message,
  // and Take returns the third state.
  void Show(const ActionProgress& progress) override {
    std::lock_guard lock(mutex_);
    latest_ = progress;
    if (!posted_ && dialog_ != nullptr) {
      // If posting fails, posted_ stays false and the next call tries again.
      posted_ = PostMessageW(dialog_, kShowProgress, 0, 0) != 0;
    }
  }
  // Relaxed order is enough, since the flag announces no other data.
  bool StopAsked() const override { return stop_.load(std::memory_order_relaxed); }

  void Stop() { stop_.store(true, std::memory_order_relaxed); }
  void SetDialog(HWND dialog) {
    // The lock waits for a Show in progress, so after a null is set here no further message is
    // posted to the old window.
    std::lock_guard lock(mutex_);
    dialog_ = dialog;
  }
  ActionProgress Take() {
    std::lock_guard lock(mutex_);
    // Cleared under the same lock as the copy: progress that arrives later posts a new message and
    // is not lost.
    posted_ = false;
    return latest_;
  }

 private:
  std::mutex mutex_;
  ActionProgress latest_;
  bool posted_ = false;
  HWND dialog_ = nullptr;
  std::atomic<bool> stop_{false};
};

// Lives on the stack of RunWithDialog and is reached through the window's user data, so it must
// outlive the window. The worker touches the report alone; the other fields belong to the window
// thread.
struct DialogData {
  DialogReport* report;
  HWND owner;
  int dpi;
  const std::function<void(HWND)>* shown;
  // Set when the timer disables the owner, so that closing enables it again just in that case.
  bool ownerDisabled = false;
  ProgressRate rate;   // on the window thread
  bool pages = false;  // the pages of a check, not the files of an action
};

// The counts, and under them the speed and the time left once there is a speed; of a check, the
// pages alone.
void ShowProgressIn(HWND dialog, const ActionProgress& progress, const std::string& rate,
                    bool pages) {
  std::string text = pages ? CheckProgressCounts(progress) : ProgressCounts(progress);
  if (!rate.empty() && !pages) {
    text += "\n" + rate;
  }
  SetDlgItemTextW(dialog, kProgressTextId, WideFromProgram(text).c_str());
  SetDlgItemTextW(dialog, kProgressFileId,
                  pages ? L"" : WideFromProgram(ShownPath(progress.current)).c_str());
  HWND bar = GetDlgItem(dialog, kProgressBarId);
  // The bar counts in thousandths, so that any number of files fits its range.
  const int done = progress.filesTotal == 0
                       ? 0
                       : static_cast<int>(1000.0 * static_cast<double>(progress.filesDone) /
                                          static_cast<double>(progress.filesTotal));
  // A total of zero gives position 0 instead of a division by zero; 3 of 8 files give 375.
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(done), 0);
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that arrive before WM_NCCREATE has stored the pointer, hence the null tests
  // below.
  auto* data = reinterpret_cast<DialogData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(
          hwnd, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
      // Goes on to DefWindowProcW, whose result lets the creation continue.
      break;
    case WM_TIMER:
      if (wParam == kShowTimer && data != nullptr) {
        // A window timer repeats, so it is stopped at its first tick. Until then the owner stays
        // enabled and the dialog hidden.
        KillTimer(hwnd, kShowTimer);
        EnableWindow(data->owner, FALSE);
        data->ownerDisabled = true;
        ShowWindow(hwnd, SW_SHOW);
        if (*data->shown) {
          (*data->shown)(hwnd);
        }
      }
      return 0;
    case kShowProgress:
      // After a stop, waiting progress is dropped so that it cannot overwrite the stopping text.
      // Take is then not called, posted_ stays true and the worker posts no more.
      if (data != nullptr && !data->report->StopAsked()) {
        const ActionProgress progress = data->report->Take();
        // The sample carries the time at which the window thread takes the progress, not the time
        // at which the worker reported it.
        data->rate.Add(ProgressRate::Clock::now(), progress.bytesDone);
        ShowProgressIn(hwnd, progress, RateText(data->rate, progress.bytesTotal), data->pages);
      }
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDCANCEL) {
        return 0;
      }
      [[fallthrough]];
    case WM_CLOSE:
      // Closing asks the work to stop but does not destroy the window, which stays until the work
      // returns. A second request changes nothing.
      if (data != nullptr && !data->report->StopAsked()) {
        data->report->Stop();
        SetDlgItemTextW(
            hwnd, kProgressTextId,
            WideFromProgram(data->pages ? CheckProgressStopping() : ProgressStopping()).c_str());
        EnableWindow(GetDlgItem(hwnd, IDCANCEL), FALSE);
      }
      return 0;
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      // A system brush, owned by Windows, so nobody has to delete it.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The dialog, hidden until its timer shows it, centred on its owner.
HWND CreateProgressDialog(const std::string& title, DialogData& data, HFONT font) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ProgressProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kProgressClass;
  // From the second dialog on this fails because the class exists; the result is not needed, as
  // the first registration still serves.
  RegisterClassExW(&windowClass);
  const auto scale = [&](int design) { return MulDiv(design, data.dpi, 96); };
  HDC dc = GetDC(data.owner);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(data.owner, dc);
  const int line = static_cast<int>(metrics.tmHeight);
  const int width = std::max(scale(420), 60 * static_cast<int>(metrics.tmAveCharWidth));
  const int margin = scale(12);
  const int buttonHeight = line + scale(10);
  // Must match the steps of y below. At 96 dpi with a line of 16 it is 12 + 48 + 4 + 16 + 8 + 18 +
  // 10 + 26 + 12 = 154.
  const int height = margin + 3 * line + scale(4) + line + scale(8) + scale(18) + scale(10) +
                     buttonHeight + margin;
  RECT frame{0, 0, width, height};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // Grows the client size by caption and borders. The left and top edges become negative, so the
  // outer size is taken from differences.
  AdjustWindowRectExForDpi(&frame, style, FALSE, WS_EX_DLGMODALFRAME, static_cast<UINT>(data.dpi));
  RECT owner;
  GetWindowRect(data.owner, &owner);
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  // Created without WS_VISIBLE, so it starts hidden. The address of data reaches ProgressProc in
  // WM_NCCREATE.
  HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, kProgressClass, WideFromProgram(title).c_str(),
                                style, (owner.left + owner.right - frameWidth) / 2,
                                (owner.top + owner.bottom - frameHeight) / 2, frameWidth,
                                frameHeight, data.owner, nullptr, instance, &data);
  const auto child = [&](const wchar_t* className, const wchar_t* text, DWORD childStyle, int id,
                         int x, int y, int w, int h) {
    HWND control =
        CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | childStyle, x, y, w, h, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
  };
  int y = margin;
  // Three lines: the files, the data, and the speed with the time left.
  child(WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, kProgressTextId, margin, y, width - 2 * margin,
        3 * line + scale(4));
  y += 3 * line + scale(4);
  child(WC_STATICW, L"", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, kProgressFileId, margin, y,
        width - 2 * margin, line + scale(2));
  y += line + scale(8);
  HWND bar =
      child(PROGRESS_CLASSW, L"", 0, kProgressBarId, margin, y, width - 2 * margin, scale(18));
  SendMessageW(bar, PBM_SETRANGE32, 0, 1000);
  y += scale(18) + scale(10);
  const int buttonWidth = scale(90);
  child(WC_BUTTONW, L"Отмена", BS_DEFPUSHBUTTON | WS_TABSTOP, IDCANCEL, (width - buttonWidth) / 2,
        y, buttonWidth, buttonHeight);
  // Fills the texts with zero counts, so the dialog is not blank if it appears before the first
  // report.
  ShowProgressIn(dialog, ActionProgress{}, std::string(), data.pages);
  return dialog;
}

}  // namespace

void RunBesideWindow(const std::function<void()>& work, const PreTranslator& preTranslate) {
  std::exception_ptr failure;
  // Manual reset and initially unset: once signalled it stays so.
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread thread([&] {
    try {
      work();
    } catch (...) {
      // An exception that left the thread function would end the program, so it is carried over to
      // the caller's thread. Reading failure there needs no lock, because the join comes first.
      failure = std::current_exception();
    }
    // Outside the try block, so that work that throws also ends the pumping.
    SetEvent(done);
  });
  bool quit = false;
  int quitCode = 0;
  PumpUntil(done, preTranslate, quit, quitCode);
  thread.join();
  CloseHandle(done);
  if (quit) {
    // PumpUntil took the message out of the queue; it is posted again for the caller's own loop,
    // and before the rethrow, so that an exception does not lose it.
    PostQuitMessage(quitCode);
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

namespace {

void RunWithDialog(const std::string& title, bool pages,
                   const std::function<void(ProgressReport&)>& work, HWND owner, HFONT font,
                   int dpi, const PreTranslator& preTranslate,
                   const std::function<void(HWND dialog)>& shown) {
  // Declared before data and close, which refer to it; destruction runs in reverse, so close still
  // finds both alive.
  DialogReport report;
  DialogData data{&report, owner, dpi, &shown, false, ProgressRate(), pages};
  HWND dialog = CreateProgressDialog(title, data, font);
  report.SetDialog(dialog);
  // Work that ends before the timer fires finishes without the dialog being seen.
  SetTimer(dialog, kShowTimer, kProgressShowsAfterMs, nullptr);
  struct Close {
    DialogReport& report;
    DialogData& data;
    HWND dialog;
    // A destructor, so that the owner is enabled and the dialog destroyed also when the work
    // throws. The worker has been joined by then.
    ~Close() {
      report.SetDialog(nullptr);
      if (data.ownerDisabled) {
        // Must come before DestroyWindow: with the owner still disabled, Windows would activate
        // some other window when the dialog goes.
        EnableWindow(data.owner, TRUE);
      }
      DestroyWindow(dialog);
      if (data.ownerDisabled) {
        SetActiveWindow(data.owner);
      }
    }
  } close{report, data, dialog};
  // The dialog's keys: Enter and Escape press "Отмена".
  RunBesideWindow([&] { work(report); },
                  [&](MSG& msg) {
                    // While the dialog is hidden, its keys are not handled here and messages go
                    // straight to the caller's translator.
                    if (IsWindowVisible(dialog) &&
                        (msg.hwnd == dialog || IsChild(dialog, msg.hwnd)) &&
                        IsDialogMessageW(dialog, &msg)) {
                      return true;
                    }
                    return preTranslate && preTranslate(msg);
                  });
}

}  // namespace

void RunWithProgressDialog(Action action, const std::function<void(ProgressReport&)>& work,
                           HWND owner, HFONT font, int dpi, const PreTranslator& preTranslate,
                           const std::function<void(HWND dialog)>& shown) {
  RunWithDialog(ProgressTitle(action), false, work, owner, font, dpi, preTranslate, shown);
}

void RunCheckWithProgressDialog(const std::function<void(ProgressReport&)>& work, HWND owner,
                                HFONT font, int dpi, const PreTranslator& preTranslate,
                                const std::function<void(HWND dialog)>& shown) {
  // A check counts pages, so true leaves the speed, the time left and the current file out of the
  // dialog.
  RunWithDialog(CheckProgressTitle(), true, work, owner, font, dpi, preTranslate, shown);
}

}  // namespace tarvolin::win
