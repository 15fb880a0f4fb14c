#include "persist/state_files.h"

#include <algorithm>
#include <cstdint>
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

// Replaces the lines with those of the file when it exists. False, after the report, when it
// exists but cannot be read or holds too many lines. A NUL byte ends the text, as it ends a loaded
// page.
bool LoadLines(FileSystem& fs, Desktop& desktop, const std::string& path, TextLines& lines) {
  if (!fs.FileExists(path)) {
    return true;
  }
  std::string contents;
  FsStatus read = fs.ReadWholeFile(path, contents, kMaxStateFileBytes);
  const std::string_view text = std::string_view(contents).substr(0, contents.find('\0'));
  // A file of more lines than a view holds is refused like one that cannot be read.
  if (read && TextLines::CountLines(text) > kMaxTextLines) {
    read = {FsError::kTooLarge, 0};
  }
  if (!read) {
    desktop.ShowException(WithReason("Cannot open file " + ShownPath(path), read));
    return false;
  }
  lines = TextLines::FromText(text);
  return true;
}

bool LoadLines(FileSystem& fs, Desktop& desktop, const std::string& path,
               std::vector<std::string>& lines) {
  TextLines read;
  read.lines = std::move(lines);
  const bool ok = LoadLines(fs, desktop, path, read);
  lines = std::move(read.lines);
  return ok;
}

// Blank lines go; any other line stays exactly as written, spaces and all.
void CleanExtensions(TextLines& extensions) {
  std::erase_if(extensions.lines,
                [](const std::string& line) { return CutSpaces(std::string_view(line)).empty(); });
  if (extensions.lines.empty()) {
    extensions.Clear();
    for (const auto& extension : DefaultExtensions()) {
      extensions.Add(extension);
    }
  }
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
