#include "persist/state_files.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/default_extensions.h"
#include "persist/settings.h"
#include "platform/fs_status.h"
#include "platform/host_path.h"
#include "util/text.h"

namespace tarvolin {
namespace {

constexpr char kFileInfoFile[] = "~LFiles1.~~~";
constexpr char kFileListFile[] = "~LFiles2.~~~";
constexpr char kPageTextFile[] = "~HTML.~~~";
constexpr char kExtensionFile[] = "~EXT.~~~";
constexpr char kLinksFile[] = "~REF.~~~";
constexpr char kPageLinksFile[] = "~REF1.~~~";

// The saved page text is as large as the page was; pages of a few hundred megabytes must come back.
constexpr std::uint64_t kMaxStateFileBytes = std::uint64_t{1} << 30;

// The lines of the file, or nothing when it does not exist. False, after the report, when it
// exists but cannot be read or holds too many lines. A NUL byte ends the text, as it ends a loaded
// page.
bool ReadLines(FileSystem& fs, Desktop& desktop, const std::string& path,
               std::optional<TextLines>& lines) {
  if (!fs.FileExists(path)) {
    return true;
  }
  std::string contents;
  FsStatus read = fs.ReadWholeFile(path, contents, kMaxStateFileBytes);
  if (read) {
    lines = TextLines::FromFileText(std::move(contents), kMaxTextLines);
    // A file of more lines than a view holds is refused like one that cannot be read.
    if (!lines) {
      read = {FsError::kTooLarge, 0};
    }
  }
  if (!read) {
    desktop.ShowException(WithReason("Cannot open file " + ShownPath(path), read));
    return false;
  }
  return true;
}

// Replaces the lines with those of the file when it exists; false when ReadLines fails.
bool LoadLines(FileSystem& fs, Desktop& desktop, const std::string& path, TextLines& lines) {
  std::optional<TextLines> read;
  if (!ReadLines(fs, desktop, path, read)) {
    return false;
  }
  if (read) {
    lines = std::move(*read);
  }
  return true;
}

bool LoadLines(FileSystem& fs, Desktop& desktop, const std::string& path,
               std::vector<std::string>& lines) {
  std::optional<TextLines> read;
  if (!ReadLines(fs, desktop, path, read)) {
    return false;
  }
  if (read) {
    lines = read->Lines();
  }
  return true;
}

// Blank lines go; any other line stays exactly as written, spaces and all.
void CleanExtensions(TextLines& extensions) {
  TextLines kept;
  for (const std::string_view line : extensions) {
    if (!CutSpaces(line).empty()) {
      kept.Add(line);
    }
  }
  if (kept.Empty()) {
    kept = TextLines(DefaultExtensions(), true);
  } else {
    kept.SetEndsWithBreak(extensions.EndsWithBreak());
  }
  extensions = std::move(kept);
}

// A list box's file ends every line, the last one included, with CR LF.
std::string ListText(const std::vector<std::string>& lines) {
  return TextLines::Join(lines, true, "\r\n");
}

bool WriteStateFile(FileSystem& fs, Desktop& desktop, const std::string& path,
                    const std::string& text) {
  const FsStatus written = fs.WriteWholeFile(path, text);
  if (!written) {
    desktop.ShowException(WithReason("Cannot create file " + ShownPath(path), written));
  }
  return static_cast<bool>(written);
}

}  // namespace

bool RestoreWindowState(WindowState& state, FileSystem& fs, Desktop& desktop,
                        const std::string& mainDir) {
  const Settings settings = LoadSettings(fs, mainDir);
  state.lowerCaseNames = settings.lowerCaseNames;
  state.actOnDrop = settings.actOnDrop;
  state.charset = CharsetFromIndex(settings.charsetIndex);
  state.useTrash = settings.useTrash;
  state.pagePath = settings.pagePath;
  state.webPaths = settings.webPaths;
  state.keepFolders = settings.keepFolders;
  state.RecodeEnabled = true;

  state.ClearResults();
  state.pageText.Clear();
  state.extensions.Clear();

  if (!LoadLines(fs, desktop, mainDir + kFileInfoFile, state.fileInfo) ||
      !LoadLines(fs, desktop, mainDir + kFileListFile, state.fileList) ||
      !LoadLines(fs, desktop, mainDir + kPageTextFile, state.pageText) ||
      !LoadLines(fs, desktop, mainDir + kExtensionFile, state.extensions)) {
    return false;
  }
  CleanExtensions(state.extensions);
  return LoadLines(fs, desktop, mainDir + kLinksFile, state.links) &&
         LoadLines(fs, desktop, mainDir + kPageLinksFile, state.pageLinks);
}

bool SaveWindowState(const WindowState& state, FileSystem& fs, Desktop& desktop,
                     const std::string& mainDir) {
  Settings settings;
  settings.lowerCaseNames = state.lowerCaseNames;
  settings.actOnDrop = state.actOnDrop;
  settings.charsetIndex = CharsetIndex(state.charset);
  settings.useTrash = state.useTrash;
  settings.pagePath = state.pagePath;
  settings.webPaths = state.webPaths;
  settings.keepFolders = state.keepFolders;
  if (!SaveSettings(fs, desktop, mainDir, settings)) {
    return false;
  }
  // One text at a time: the page text alone may be hundreds of megabytes.
  return WriteStateFile(fs, desktop, mainDir + kFileInfoFile, ListText(state.fileInfo)) &&
         WriteStateFile(fs, desktop, mainDir + kFileListFile, ListText(state.fileList)) &&
         WriteStateFile(fs, desktop, mainDir + kPageTextFile, state.pageText.Text()) &&
         WriteStateFile(fs, desktop, mainDir + kExtensionFile, state.extensions.Text()) &&
         WriteStateFile(fs, desktop, mainDir + kLinksFile, state.links.Text()) &&
         WriteStateFile(fs, desktop, mainDir + kPageLinksFile, state.pageLinks.Text());
}

}  // namespace tarvolin
