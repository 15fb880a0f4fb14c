// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/entry.h"

namespace tarvolin::win {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsDotEntry(const wchar_t* name) {
  return (name[0] == L'.' && name[1] == L'\0') ||
         (name[0] == L'.' && name[1] == L'.' && name[2] == L'\0');
}

// Whether a found entry is a file: not a directory, and a link only when what it points to is.
bool IsFileEntry(const std::wstring& dir, const WIN32_FIND_DATAW& data) {
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return true;
  }
  EntryInfo target;
  return QueryEntry(dir + data.cFileName, target) && target.IsFile();
}

class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      ::FindClose(handle_);
    }
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

bool EntryInfo::SameObject(const EntryInfo& other) const {
  return info.dwVolumeSerialNumber == other.info.dwVolumeSerialNumber &&
         info.nFileIndexHigh == other.info.nFileIndexHigh &&
         info.nFileIndexLow == other.info.nFileIndexLow;
}

std::uint64_t EntryInfo::Size() const {
  return (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

FsStatus QueryEntry(const std::wstring& path, EntryInfo& entry) {
  // Backup semantics let a directory be opened; no access is asked beyond the attributes.
  const Handle handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle) {
    return LastSystemFailure();
  }
  entry = EntryInfo{};
  if (::GetFileType(handle.get()) != FILE_TYPE_DISK) {
    entry.device = true;
    return {};
  }
  if (::GetFileInformationByHandle(handle.get(), &entry.info) == 0) {
    return LastSystemFailure();
  }
  return {};
}

std::vector<Match> MatchEntries(const std::wstring& mask, bool stopAtFirst) {
  std::vector<Match> matches;
  WIN32_FIND_DATAW data{};
  const FindHandle find(
      ::FindFirstFileExW(mask.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
  if (!find) {
    return matches;
  }
  const std::wstring dir = DirectoryOf(mask);
  // A device name ("NUL", "dir\\CON") is found as if it were a file; no listing holds one.
  const bool deviceMayAnswer = !HasWildcards(mask);
  do {
    if (!IsDotEntry(data.cFileName)) {
      bool file = IsFileEntry(dir, data);
      EntryInfo entry;
      if (file && deviceMayAnswer && QueryEntry(mask, entry)) {
        file = entry.IsFile();
      }
      matches.push_back({data.cFileName, file});
      if (stopAtFirst) {
        break;
      }
    }
  } while (::FindNextFileW(find.get(), &data) != 0);
  return matches;
}

FsStatus OpenForReading(const std::wstring& path, Handle& handle, EntryInfo& entry) {
  // The system answers "access denied" to opening a directory; the attributes say why first.
  // A device may have none, and is told apart once it is open.
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {FsError::kNotAFile, 0};
  }
  Handle opened(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!opened) {
    return LastSystemFailure();
  }
  entry = EntryInfo{};
  if (::GetFileType(opened.get()) != FILE_TYPE_DISK) {
    return {FsError::kNotAFile, 0};
  }
  if (::GetFileInformationByHandle(opened.get(), &entry.info) == 0) {
    return LastSystemFailure();
  }
  if (entry.IsDirectory()) {
    return {FsError::kNotAFile, 0};
  }
  handle = std::move(opened);
  return {};
}

}  // namespace tarvolin::win
