// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the desktop, in four parts by what callers need: the questions and
// messages, the file dialogs, opening a file with its associated program, and the feedback of
// sounds and the wait cursor. A routine takes the parts it uses; a window, which uses them all,
// takes a Desktop. Texts and paths are program strings (Windows-1251); implementations convert
// them for the host.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace tarvolin {

// The system's sounds: the default beep and the error sound.
enum class Sound { kDefault = 0, kError = 16 };

// What the name chosen in the save dialog is for: a file written under it, so that an existing
// one is asked about, or only the folder it lies in, so that no question about the file is asked.
enum class SaveTarget { kFile, kFolder };

// Message boxes, and the questions the user answers in them.
class Questions {
 public:
  virtual ~Questions() = default;

  // Plain message, captioned with the application's title, no icon.
  virtual void ShowMessage(const std::string& text) = 0;
  // "Confirm" with OK and Cancel; true for OK.
  virtual bool Confirm(const std::string& text) = 0;
  // "Confirm" with three buttons, captioned in their order; the last one cancels, and so do
  // Escape and the close box. Enter gives the default button. The index of the button pressed.
  virtual int Choose(const std::string& text, const std::array<std::string, 3>& buttons,
                     int defaultButton) = 0;
  // "Information" with OK.
  virtual void Information(const std::string& text) = 0;
  // "Error" with OK.
  virtual void Error(const std::string& text) = 0;
  // A failure of the platform, reported in an error box with the application's title.
  virtual void ShowException(const std::string& text) = 0;
  // The plain message with a part of details under it that the user may open and copy (every
  // entry of a list the message names only the first few of). Without a details part, the
  // plain message; empty details are none.
  virtual void ShowMessageWithDetails(const std::string& text, const std::string& /*details*/) {
    ShowMessage(text);
  }
};

// The open dialog OD1 and the save dialog SD1, preset with a file name, and the folder dialog,
// preset with a folder; the chosen program path, or nothing when cancelled.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;

  virtual std::optional<std::string> OpenDialog(const std::string& fileName) = 0;
  virtual std::optional<std::string> SaveDialog(const std::string& fileName, SaveTarget target) = 0;
  // An existing folder, its path ending in a backslash; a desktop without one chooses none.
  virtual std::optional<std::string> FolderDialog(const std::string& /*folder*/) {
    return std::nullopt;
  }
};

class FileOpener {
 public:
  virtual ~FileOpener() = default;

  // Opens the file with its associated program; the path is one argument and never reaches a
  // shell. A file that cannot be opened so is reported (ReportFailedStart); false then.
  virtual bool OpenFile(const std::string& path) = 0;
  // Has the file manager show the file in its folder, selected, or else opens the folder; false
  // when neither could be done (and it has been told).
  virtual bool ShowInFolder(const std::string& /*path*/) { return false; }
};

// Sounds and the wait cursor.
class Feedback {
 public:
  virtual ~Feedback() = default;

  virtual void Beep(Sound sound) = 0;
  virtual void SetWaitCursor(bool on) = 0;
};

// Every part: what a window's commands use.
class Desktop : public Questions, public FileDialogs, public FileOpener, public Feedback {};

// No sound and no cursor, for a program without a window.
class NoFeedback : public Feedback {
 public:
  void Beep(Sound /*sound*/) override {}
  void SetWaitCursor(bool /*on*/) override {}
};

// Tells of a failed start as the system's command does: the error beep, then the error box
// "ОШИБКА ЗАПУСКА : START <file>  (КодОшибки=<code>)", code being the system's (2: not found).
void ReportFailedStart(Questions& questions, Feedback& feedback, const std::string& path, int code);

// Shows the wait cursor for as long as it lives, so that every way out of a routine restores it.
class WaitCursor {
 public:
  explicit WaitCursor(Feedback& feedback) : feedback_(&feedback) { feedback.SetWaitCursor(true); }
  ~WaitCursor() { Release(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  void Release() {
    if (feedback_ != nullptr) {
      feedback_->SetWaitCursor(false);
      feedback_ = nullptr;
    }
  }

 private:
  Feedback* feedback_;
};

}  // namespace tarvolin
