// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/state_files.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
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

// The lines of the file, or nothing when it does not exist. The failure's text when it exists
// but cannot be read or holds too many lines. A NUL byte ends the text, as it ends a loaded page.
StateFailure ReadLines(FileSystem& fs, const std::string& path, std::optional<TextLines>& lines) {
  if (!fs.FileExists(path)) {
    return std::nullopt;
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
    return WithReason("Cannot open file " + ShownPath(path), read);
  }
  return std::nullopt;
}

// Replaces the lines with those of the file when it exists; the failure of ReadLines.
StateFailure LoadLines(FileSystem& fs, const std::string& path, TextLines& lines) {
  std::optional<TextLines> read;
  StateFailure failure = ReadLines(fs, path, read);
  if (read) {
    lines = std::move(*read);
  }
  return failure;
}

StateFailure LoadLines(FileSystem& fs, const std::string& path, std::vector<std::string>& lines) {
  std::optional<TextLines> read;
  StateFailure failure = ReadLines(fs, path, read);
  if (read) {
    lines = read->Lines();
  }
  return failure;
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

StateFailure WriteStateFile(FileSystem& fs, const std::string& path, const std::string& text) {
  if (const FsStatus written = fs.WriteWholeFile(path, text); !written) {
    return WithReason("Cannot create file " + ShownPath(path), written);
  }
  return std::nullopt;
}

// Runs the steps in their order up to the first that fails; its failure.
StateFailure FirstFailure(std::span<const std::function<StateFailure()>> steps) {
  for (const auto& step : steps) {
    if (StateFailure failure = step()) {
      return failure;
    }
  }
  return std::nullopt;
}

// Shows a failure in an error box; whether there was none.
bool Told(const StateFailure& failure, Questions& questions) {
  if (failure) {
    questions.ShowException(*failure);
  }
  return !failure;
}

}  // namespace

StateFailure ReadWindowState(WindowState& state, FileSystem& fs, const std::string& mainDir) {
  const Settings settings = LoadSettings(fs, mainDir);
  state.lowerCaseNames = settings.lowerCaseNames;
  state.actOnDrop = settings.actOnDrop;
  state.charset = CharsetFromIndex(settings.charsetIndex);
  state.useTrash = settings.useTrash;
  state.pagePath = settings.pagePath;
  state.webPaths = settings.webPaths;
  state.keepFolders = settings.keepFolders;
  state.rewriteCopies = settings.rewriteCopies;
  state.RecodeEnabled = true;

  state.ClearResults();
  state.pageText.Clear();
  state.extensions.Clear();

  // In this order; the first failure ends the restore.
  const std::function<StateFailure()> lists[] = {
      [&] { return LoadLines(fs, mainDir + kFileInfoFile, state.fileInfo); },
      [&] { return LoadLines(fs, mainDir + kFileListFile, state.fileList); },
      [&] { return LoadLines(fs, mainDir + kPageTextFile, state.pageText); },
      [&] { return LoadLines(fs, mainDir + kExtensionFile, state.extensions); },
  };
  if (StateFailure failure = FirstFailure(lists)) {
    return failure;
  }
  CleanExtensions(state.extensions);
  const std::function<StateFailure()> links[] = {
      [&] { return LoadLines(fs, mainDir + kLinksFile, state.links); },
      [&] { return LoadLines(fs, mainDir + kPageLinksFile, state.pageLinks); },
  };
  return FirstFailure(links);
}

StateFailure WriteWindowState(const WindowState& state, FileSystem& fs,
                              const std::string& mainDir) {
  Settings settings;
  settings.lowerCaseNames = state.lowerCaseNames;
  settings.actOnDrop = state.actOnDrop;
  settings.charsetIndex = CharsetIndex(state.charset);
  settings.useTrash = state.useTrash;
  settings.pagePath = state.pagePath;
  settings.webPaths = state.webPaths;
  settings.keepFolders = state.keepFolders;
  settings.rewriteCopies = state.rewriteCopies;
  // One text at a time: the page text alone may be hundreds of megabytes.
  const std::function<StateFailure()> steps[] = {
      [&] { return WriteSettings(fs, mainDir, settings); },
      [&] { return WriteStateFile(fs, mainDir + kFileInfoFile, ListText(state.fileInfo)); },
      [&] { return WriteStateFile(fs, mainDir + kFileListFile, ListText(state.fileList)); },
      [&] { return WriteStateFile(fs, mainDir + kPageTextFile, state.pageText.Text()); },
      [&] { return WriteStateFile(fs, mainDir + kExtensionFile, state.extensions.Text()); },
      [&] { return WriteStateFile(fs, mainDir + kLinksFile, state.links.Text()); },
      [&] { return WriteStateFile(fs, mainDir + kPageLinksFile, state.pageLinks.Text()); },
  };
  return FirstFailure(steps);
}

bool RestoreWindowState(WindowState& state, FileSystem& fs, Questions& questions,
                        const std::string& mainDir) {
  return Told(ReadWindowState(state, fs, mainDir), questions);
}

bool SaveWindowState(const WindowState& state, FileSystem& fs, Questions& questions,
                     const std::string& mainDir) {
  return Told(WriteWindowState(state, fs, mainDir), questions);
}

}  // namespace tarvolin
