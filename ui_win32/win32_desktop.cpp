// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_win32/win32_desktop.h"

#include <shobjidl.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/start_file.h"
#include "platform/windows/text.h"
#include "ui_win32/details_box.h"

namespace tarvolin::win {
namespace {

// Shows the program's messages, questions and file choices through system dialogs and keeps the
// shape of the cursor. Plain messages go through Box and the two file dialogs through FileDialog;
// program text is converted to wide text on the way in, and chosen paths are converted back on the
// way out. The dialogs are owned by the calling thread's active window. The cursor depends on two
// counts shared by the whole process, not on a particular Win32Desktop.
std::atomic<int> waitCursors{0};
// These are counts rather than flags, so with nested uses the shape stays until the last of them
// has ended.
std::atomic<int> busyCursors{0};

void UpdateCursor() {
  // Waiting outranks being busy: with both counts at 1 the wait shape shows, and when the wait
  // ends the busy shape comes back.
  const wchar_t* shape = waitCursors > 0 ? IDC_WAIT : busyCursors > 0 ? IDC_APPSTARTING : IDC_ARROW;
  SetCursor(LoadCursorW(nullptr, shape));
}

// Boxes are modal for the window in front, so that it takes no input meanwhile.
int Box(const std::string& text, const wchar_t* caption, UINT type) {
  return MessageBoxW(GetActiveWindow(), WideFromProgram(text).c_str(), caption,
                     type | MB_SETFOREGROUND);
}

using TaskDialogIndirectCall = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// TaskDialogIndirect is in the common controls of version 6 only, which the manifest asks for.
TaskDialogIndirectCall TaskDialogIndirectOfSystem() {
  // This finds the library if it is already loaded and adds no reference, so there is nothing to
  // free.
  HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  if (controls == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<TaskDialogIndirectCall>(
      reinterpret_cast<void*>(GetProcAddress(controls, "TaskDialogIndirect")));
}

// The list holds pairs of caption and pattern, each string ended by a null; the literal's own
// terminator adds the second null that ends the list.
constexpr wchar_t kFilter[] = L"HTML-страничка\0*.HTM*\0Все файлы\0*.*\0";

// The common dialog with the file name preset; the chosen program path, or nothing.
std::optional<std::string> FileDialog(bool save, const std::string& fileName, SaveTarget target) {
  // The name handed to the dialog and returned by it holds at most MAX_PATH - 1 characters.
  std::vector<wchar_t> name(MAX_PATH, L'\0');
  // A longer name is cut to 259 characters, so the last of the 260 elements stays null and ends
  // the string.
  const std::wstring preset = WideFromProgram(fileName).substr(0, MAX_PATH - 1);
  std::copy(preset.begin(), preset.end(), name.begin());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrTitle =
      save ? L"Копирование (Перемещение) HTML-странички" : L"Открыть HTML-страничку";
  dialog.lpstrDefExt = L"HTM";
  dialog.Flags =
      OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_CREATEPROMPT | OFN_ENABLESIZING;
  // The question about overwriting is left out when saving to a target other than
  // SaveTarget::kFile.
  if (!save || target == SaveTarget::kFile) {
    dialog.Flags |= OFN_OVERWRITEPROMPT;
  }
  if (!save) {
    dialog.Flags |= OFN_FILEMUSTEXIST;
  }
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  // The call returns FALSE for a cancelled dialog and for a failed one alike, so both give
  // nothing.
  if (!chosen) {
    return std::nullopt;
  }
  return ProgramFromWide(name.data());
}

}  // namespace

bool WaitCursorShown() {
  return waitCursors > 0;
}

bool BusyCursorShown() {
  return busyCursors > 0;
}

BusyCursor::BusyCursor() {
  ++busyCursors;
  UpdateCursor();
}

BusyCursor::~BusyCursor() {
  --busyCursors;
  UpdateCursor();
}

void Win32Desktop::Beep(Sound sound) {
  MessageBeep(static_cast<UINT>(sound));
}

void Win32Desktop::SetWaitCursor(bool on) {
  if (on) {
    ++waitCursors;
  } else if (waitCursors > 0) {
    // An "off" without an "on" leaves the count at 0, so the next "on" still shows the wait
    // cursor.
    --waitCursors;
  }
  UpdateCursor();
}

void Win32Desktop::ShowMessage(const std::string& text) {
  Box(text, kApplicationTitle, MB_OK);
}

void Win32Desktop::ShowMessageWithDetails(const std::string& text, const std::string& details) {
  if (details.empty()) {
    ShowMessage(text);
    return;
  }
  RunDetailsBox(GetActiveWindow(), kApplicationTitle, text, details, onDetailsBox);
}

bool Win32Desktop::Confirm(const std::string& text) {
  // Escape and the close box answer IDCANCEL, which counts as a refusal.
  return Box(text, L"Confirm", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// Three buttons captioned in their order: a task dialog, which takes captions of its own; the
// last button, Escape and the close box cancel.
int Win32Desktop::Choose(const std::string& text, const std::array<std::string, 3>& captions,
                         int defaultButton) {
  const std::wstring content = WideFromProgram(text);
  // The buttons hold pointers into these strings, so the strings have to live until the dialog has
  // closed.
  std::array<std::wstring, 3> wide;
  std::array<TASKDIALOG_BUTTON, 3> buttons{};
  for (std::size_t i = 0; i < captions.size(); ++i) {
    wide[i] = WideFromProgram(captions[i]);
    // The identifiers 100 to 102 keep clear of IDCANCEL, which is 2 and is what Escape and the
    // close box report.
    buttons[i].nButtonID = static_cast<int>(100 + i);
    buttons[i].pszButtonText = wide[i].c_str();
  }
  const TaskDialogIndirectCall taskDialog = TaskDialogIndirectOfSystem();
  if (taskDialog != nullptr) {
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = GetActiveWindow();
    // Centred on the screen, as every box of the program.
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_USE_HICON_MAIN;
    config.hMainIcon = LoadIconW(nullptr, IDI_QUESTION);
    config.pszWindowTitle = L"Confirm";
    config.pszContent = content.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    // A default outside 0 to 2 is brought to the nearest button: 7 becomes 2 and so 102.
    config.nDefaultButton = 100 + std::clamp(defaultButton, 0, 2);
    int pressed = 0;
    // If the dialog cannot be shown, control goes on to the message box below.
    if (SUCCEEDED(taskDialog(&config, &pressed, nullptr, nullptr))) {
      // A press of 101 gives 1; IDCANCEL lies outside the range and gives 2, the cancelling
      // choice.
      return pressed >= 100 && pressed <= 102 ? pressed - 100 : 2;
    }
  }
  // Without task dialogs: Yes, No and Cancel stand for the three, named in the text.
  const std::wstring asked =
      content + L"\n\n" + L"Да: " + wide[0] + L"\nНет: " + wide[1] + L"\nОтмена: " + wide[2];
  const UINT defaults[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};
  switch (
      MessageBoxW(GetActiveWindow(), asked.c_str(), L"Confirm",
                  MB_YESNOCANCEL | MB_ICONQUESTION | defaults[std::clamp(defaultButton, 0, 2)])) {
    case IDYES:
      return 0;
    case IDNO:
      return 1;
    default:
      return 2;
  }
}

void Win32Desktop::Information(const std::string& text) {
  Box(text, L"Information", MB_OK | MB_ICONINFORMATION);
}

void Win32Desktop::Error(const std::string& text) {
  Box(text, L"Error", MB_OK | MB_ICONERROR);
}

void Win32Desktop::ShowException(const std::string& text) {
  Box(text, kApplicationTitle, MB_OK | MB_ICONERROR);
}

std::optional<std::string> Win32Desktop::OpenDialog(const std::string& fileName) {
  return FileDialog(false, fileName, SaveTarget::kFile);
}

std::optional<std::string> Win32Desktop::SaveDialog(const std::string& fileName,
                                                    SaveTarget target) {
  return FileDialog(true, fileName, target);
}

std::optional<std::string> Win32Desktop::FolderDialog(const std::string& folder) {
  // The dialog is a COM object, so COM must be initialised on the calling thread; otherwise
  // creation fails and nothing is returned.
  IFileOpenDialog* dialog = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&dialog)))) {
    return std::nullopt;
  }
  // The destructor releases the interface on every return below, so the early exits need no
  // cleanup of their own.
  struct Release {
    IUnknown* object;
    ~Release() { object->Release(); }
  } releaseDialog{dialog};
  FILEOPENDIALOGOPTIONS options = 0;
  // The present options are read first, so that the dialog's defaults are kept and the new flags
  // added to them.
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(L"Проверить папку");
  IShellItem* start = nullptr;
  // A start folder that is empty or cannot be resolved is passed over, and the dialog opens where
  // the system chooses.
  if (!folder.empty() && SUCCEEDED(SHCreateItemFromParsingName(WideFromProgram(folder).c_str(),
                                                               nullptr, IID_PPV_ARGS(&start)))) {
    dialog->SetFolder(start);
    start->Release();
  }
  // Cancelling also comes back as a failed result, so it ends here without a message.
  if (FAILED(dialog->Show(GetActiveWindow()))) {
    return std::nullopt;
  }
  IShellItem* chosen = nullptr;
  if (FAILED(dialog->GetResult(&chosen))) {
    return std::nullopt;
  }
  Release releaseChosen{chosen};
  PWSTR name = nullptr;
  if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &name))) {
    return std::nullopt;
  }
  std::optional<std::string> path = ProgramFromWide(name);
  // The shell allocated the name and leaves freeing it to the caller, which is done once it has
  // been converted.
  CoTaskMemFree(name);
  // The result ends in a backslash: "C:\Pages" becomes "C:\Pages\", while "C:\" stays as it is.
  // The test for an empty path comes first because back() needs a character.
  if (path && (path->empty() || path->back() != '\\')) {
    path->push_back('\\');
  }
  return path;
}

bool Win32Desktop::OpenFile(const std::string& path) {
  const int code = StartFile(path);
  // Codes up to 32 mean failure, as with ShellExecute; they are reported to the user before false
  // is returned.
  if (code > 32) {
    return true;
  }
  ReportFailedStart(*this, *this, path, code);
  return false;
}

}  // namespace tarvolin::win
