// What the program asks of the desktop: sounds, the wait cursor, message boxes, the file
// dialogs and opening a file with its associated program. Texts and paths are program strings
// (Windows-1251); implementations convert them for the host.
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

class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual void Beep(Sound sound) = 0;
  virtual void SetWaitCursor(bool on) = 0;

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

  // The open dialog OD1 and the save dialog SD1, preset with a file name; the chosen program
  // path, or nothing when cancelled.
  virtual std::optional<std::string> OpenDialog(const std::string& fileName) = 0;
  virtual std::optional<std::string> SaveDialog(const std::string& fileName, SaveTarget target) = 0;

  // Opens the file with its associated program; the path is one argument and never reaches a
  // shell. A file that cannot be opened so is reported (ReportFailedStart); false then.
  virtual bool OpenFile(const std::string& path) = 0;
};

// Tells of a failed start as the system's command does: the error beep, then the error box
// "ОШИБКА ЗАПУСКА : START <file>  (КодОшибки=<code>)", code being the system's (2: not found).
void ReportFailedStart(Desktop& desktop, const std::string& path, int code);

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
