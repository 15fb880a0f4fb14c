// What the program asks of the desktop: sounds, the wait cursor, message boxes, the file
// dialogs and opening a file with its associated program. Texts and paths are program strings
// (Windows-1251); implementations convert them for the host.
#pragma once

#include <optional>
#include <string>

namespace tarvolin {

inline constexpr int kBeepDefault = 0;
inline constexpr int kBeepError = 16;

// Codes of StartFile, as the system reports them: 32 and above mean started.
inline constexpr int kStartFileNotFound = 2;
inline constexpr int kStartNoAssociation = 31;
inline constexpr int kStartOk = 33;

class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual void Beep(int sound) = 0;
  virtual void SetWaitCursor(bool on) = 0;

  // Plain message, captioned with the application's title, no icon.
  virtual void ShowMessage(const std::string& text) = 0;
  // "Confirm" with OK and Cancel; true for OK.
  virtual bool Confirm(const std::string& text) = 0;
  // "Information" with OK.
  virtual void Information(const std::string& text) = 0;
  // "Error" with OK.
  virtual void Error(const std::string& text) = 0;
  // A failure of the platform, reported in an error box with the application's title.
  virtual void ShowException(const std::string& text) = 0;

  // The open dialog OD1 and the save dialog SD1, preset with a file name; the chosen program
  // path, or nothing when cancelled.
  virtual std::optional<std::string> OpenDialog(const std::string& fileName) = 0;
  virtual std::optional<std::string> SaveDialog(const std::string& fileName) = 0;

  // Opens the file with its associated program; the path is one argument and never reaches a
  // shell. Returns a code like the system's: 32 or more started, 2 not found.
  virtual int StartFile(const std::string& path) = 0;
};

// Shows the wait cursor for as long as it lives, so that every way out of a routine restores it.
class WaitCursor {
 public:
  explicit WaitCursor(Desktop& desktop) : desktop_(&desktop) { desktop.SetWaitCursor(true); }
  ~WaitCursor() { Release(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  void Release() {
    if (desktop_ != nullptr) {
      desktop_->SetWaitCursor(false);
      desktop_ = nullptr;
    }
  }

 private:
  Desktop* desktop_;
};

}  // namespace tarvolin
