// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/file_system.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/host_path.h"
#include "platform/read_whole_file.h"
#include "platform/windows/entry.h"
#include "platform/windows/recycle_bin.h"
#include "platform/windows/support.h"
#include "platform/windows/temp_file.h"
#include "platform/windows/text.h"

namespace tarvolin {
namespace {

using win::EntryInfo;
using win::Handle;
using win::TempFile;

constexpr std::size_t kCopyBufferSize = 1 << 20;
constexpr DWORD kLargestRead = 1u << 30;

// What an entry point fails with when memory runs out.
constexpr FsStatus kOutOfMemory{FsError::kOther, ERROR_NOT_ENOUGH_MEMORY};

// The attributes a copy carries over, as the system's own copy does; it is new, so to be archived.
constexpr DWORD kCopiedAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Reads up to size bytes at data; the count read, 0 at the end.
FsStatus ReadSome(HANDLE handle, char* data, std::size_t size, std::size_t& read) {
  const DWORD chunk = size > kLargestRead ? kLargestRead : static_cast<DWORD>(size);
  DWORD got = 0;
  if (::ReadFile(handle, data, chunk, &got, nullptr) == 0) {
    return win::LastSystemFailure();
  }
  read = got;
  return {};
}

// Where a file may be written at path: nothing there yet, or a file that is not read-only and,
// for a copy, not the source. A file that is there is replaced under its own spelling of the name
// (target), as the system's copy keeps it; old is its information then.
FsStatus CheckTarget(const std::wstring& path, const EntryInfo* source, std::wstring& target,
                     EntryInfo& old, bool& replacing) {
  const FsStatus found = win::QueryEntry(path, old);
  replacing = static_cast<bool>(found);
  target = path;
  if (!replacing) {
    return found.systemError == ERROR_FILE_NOT_FOUND ? FsStatus{} : found;
  }
  if (source != nullptr && old.SameObject(*source)) {
    return {FsError::kSameFile, 0};
  }
  if (!old.IsFile()) {
    return {FsError::kNotAFile, 0};
  }
  if (win::IsReadOnly(old.info.dwFileAttributes)) {
    return {FsError::kReadOnly, 0};
  }
  const auto matches = win::MatchEntries(path, true);
  if (!matches.empty()) {
    target = win::DirectoryOf(path) + matches.front().name;
  }
  return {};
}

// Why the system refused to delete or replace a file: its read-only attribute, when it has it.
FsStatus RefusalReason(const std::wstring& path, FsStatus failure) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (failure.error == FsError::kNoPermission && attributes != INVALID_FILE_ATTRIBUTES &&
      win::IsReadOnly(attributes)) {
    return {FsError::kReadOnly, failure.systemError};
  }
  return failure;
}

}  // namespace

struct WindowsFileSystem::Impl {
  std::vector<char> buffer;

  // Every entry point runs its body through here: an exception (memory, std::bad_alloc) becomes
  // the fallback result.
  template <typename Result, typename Body>
  static Result Guarded(Result fallback, Body&& body) noexcept {
    try {
      return body();
    } catch (...) {
      return fallback;
    }
  }

  static bool Exists(const std::string& path) {
    const auto matches = win::MatchEntries(win::WidePath(path), true);
    return !matches.empty() && matches.front().file;
  }

  static std::vector<std::string> Find(const std::string& mask) {
    auto matches = win::MatchEntries(win::WidePath(mask), false);
    std::sort(matches.begin(), matches.end(),
              [](const win::Match& a, const win::Match& b) { return a.name < b.name; });
    std::vector<std::string> found;
    for (const auto& match : matches) {
      if (match.file) {
        if (auto name = win::ProgramFromWide(match.name)) {
          found.push_back(std::move(*name));
        }
      }
    }
    return found;
  }

  // Into a std::string or a ByteBuffer.
  template <typename Buffer>
  static FsStatus Read(const std::string& path, Buffer& contents, std::uint64_t maxBytes) {
    Handle handle;
    EntryInfo entry;
    if (const FsStatus opened = win::OpenForReading(win::WidePath(path), handle, entry); !opened) {
      return opened;
    }
    const auto readSome = [&handle](char* into, std::size_t room, std::size_t& got) {
      return ReadSome(handle.get(), into, room, got);
    };
    return ReadWholeFileWith(entry.Size(), maxBytes, readSome, contents);
  }

  FsStatus Copy(const std::string& source, const std::string& destination) {
    Handle in;
    EntryInfo from;
    if (const FsStatus opened = win::OpenForReading(win::WidePath(source), in, from); !opened) {
      return opened;
    }
    const std::wstring path = win::WidePath(destination);
    std::wstring target;
    EntryInfo old;
    bool replacing = false;
    if (const FsStatus checked = CheckTarget(path, &from, target, old, replacing); !checked) {
      return checked;
    }
    TempFile temp;
    if (const FsStatus created = temp.Create(win::DirectoryOf(target)); !created) {
      return created;
    }
    if (const FsStatus copied = CopyData(in.get(), temp); !copied) {
      return copied;
    }
    const DWORD attributes =
        (from.info.dwFileAttributes & kCopiedAttributes) | FILE_ATTRIBUTE_ARCHIVE;
    if (const FsStatus set = temp.SetBasicInfo(from.info.ftLastAccessTime,
                                               from.info.ftLastWriteTime, FILETIME{}, attributes);
        !set) {
      return set;
    }
    return RefusalReason(target, temp.MoveOver(target));
  }

  FsStatus CopyData(HANDLE in, TempFile& out) {
    buffer.resize(kCopyBufferSize);
    for (;;) {
      std::size_t read = 0;
      if (const FsStatus got = ReadSome(in, buffer.data(), buffer.size(), read); !got) {
        return got;
      }
      if (read == 0) {
        return {};
      }
      if (const FsStatus written = out.Write(buffer.data(), read); !written) {
        return written;
      }
    }
  }

  // Whether the entry at a wide path is a file that may be removed: not a directory, not a
  // device, not read-only. A mask names no one file.
  static FsStatus Removable(const std::wstring& wide) {
    if (win::HasWildcards(wide)) {
      return win::SystemFailure(ERROR_INVALID_NAME);
    }
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      return win::LastSystemFailure();
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return {FsError::kNotAFile, 0};
    }
    if (win::IsReadOnly(attributes)) {
      return {FsError::kReadOnly, 0};
    }
    EntryInfo entry;
    if (const FsStatus found = win::QueryEntry(wide, entry); found && entry.device) {
      return {FsError::kNotAFile, 0};
    }
    return {};
  }

  static FsStatus Delete(const std::string& path) {
    const std::wstring wide = win::WidePath(path);
    if (const FsStatus removable = Removable(wide); !removable) {
      return removable;
    }
    if (::DeleteFileW(wide.c_str()) == 0) {
      return RefusalReason(wide, win::LastSystemFailure());
    }
    return {};
  }

  static FsStatus Trash(const std::string& path) {
    const std::wstring wide = win::WidePath(path);
    if (const FsStatus removable = Removable(wide); !removable) {
      return removable;
    }
    return win::MoveToRecycleBin(wide);
  }

  // The path the system finds the folder under, every link followed and "." and ".." taken
  // away, in upper case and ending in a backslash.
  static std::string Key(const std::string& path) {
    const std::wstring wide = win::WidePath(path);
    if (win::HasWildcards(wide)) {
      return {};
    }
    const Handle handle(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle || ::GetFileInformationByHandle(handle.get(), &info) == 0 ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return {};
    }
    // Wine tells no final path longer than the plain calls take: the full path stands in, with
    // "." and ".." taken away but its links as written.
    std::wstring key = win::FinalPath(handle.get());
    if (key.empty()) {
      key = win::FullPath(wide);
    }
    if (key.empty()) {
      return {};
    }
    ::CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    if (key.back() != L'\\') {
      key += L'\\';
    }
    return win::Utf8FromWide(key);
  }

  static FsStatus Write(const std::string& path, const std::string& contents) {
    const std::wstring wide = win::WidePath(path);
    std::wstring target;
    EntryInfo old;
    bool replacing = false;
    if (const FsStatus checked = CheckTarget(wide, nullptr, target, old, replacing); !checked) {
      return checked;
    }
    TempFile temp;
    if (const FsStatus created = temp.Create(win::DirectoryOf(target)); !created) {
      return created;
    }
    if (const FsStatus written = temp.Write(contents.data(), contents.size()); !written) {
      return written;
    }
    // A replaced file keeps its attributes and its creation time.
    if (replacing) {
      if (const FsStatus set = temp.SetBasicInfo(FILETIME{}, FILETIME{}, old.info.ftCreationTime,
                                                 old.info.dwFileAttributes);
          !set) {
        return set;
      }
    }
    return RefusalReason(target, temp.MoveOver(target));
  }

  static bool IsDirectory(const std::string& path) {
    const std::wstring wide = win::WidePath(path);
    if (win::HasWildcards(wide)) {
      return false;
    }
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  // Each file this object writes is on the disk before it is moved into place; what is left are
  // the folder's own entries, flushed where the system allows it.
  static FsStatus Sync(const std::string& dir) {
    const std::wstring wide = win::WidePath(dir);
    EntryInfo entry;
    if (const FsStatus found = win::QueryEntry(wide, entry); !found) {
      return found;
    }
    if (entry.device || !entry.IsDirectory()) {
      return win::SystemFailure(ERROR_DIRECTORY);
    }
    const Handle handle(::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle && ::FlushFileBuffers(handle.get()) == 0) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_ACCESS_DENIED && error != ERROR_INVALID_FUNCTION &&
          error != ERROR_INVALID_PARAMETER) {
        return win::SystemFailure(error);
      }
    }
    return {};
  }

  // A name that is taken, by a folder or a file, says so before the system's own answer, which
  // for some names would be "access denied".
  static FsStatus MakeFolder(const std::string& path) {
    const std::wstring wide = win::WidePath(path);
    if (::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) {
      return {FsError::kExists, ERROR_ALREADY_EXISTS};
    }
    if (::CreateDirectoryW(wide.c_str(), nullptr) == 0) {
      return win::LastSystemFailure();
    }
    return {};
  }

  // The entry itself: a link to a folder is not the folder. The system removes nothing but an
  // empty folder, so another program's new file keeps it.
  static FsStatus RemoveFolder(const std::string& path) {
    const std::wstring wide = win::WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      return win::LastSystemFailure();
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      return {FsError::kNotAFile, ERROR_DIRECTORY};
    }
    if (::RemoveDirectoryW(wide.c_str()) == 0) {
      return win::LastSystemFailure();
    }
    return {};
  }

  // The volume and the index of the object a path names, when it is a file (or a directory).
  static std::string Id(const std::string& path, bool directory) {
    EntryInfo entry;
    if (!win::QueryEntry(win::WidePath(path), entry) || entry.device ||
        entry.IsDirectory() != directory) {
      return {};
    }
    char id[40];
    std::snprintf(id, sizeof id, "%08lx:%08lx%08lx",
                  static_cast<unsigned long>(entry.info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(entry.info.nFileIndexHigh),
                  static_cast<unsigned long>(entry.info.nFileIndexLow));
    return id;
  }
};

WindowsFileSystem::WindowsFileSystem() : impl_(std::make_unique<Impl>()) {}

WindowsFileSystem::~WindowsFileSystem() = default;

bool WindowsFileSystem::FileExists(const std::string& path) {
  return Impl::Guarded(false, [&] { return Impl::Exists(path); });
}

FsStatus WindowsFileSystem::ReadWholeFile(const std::string& path, std::string& contents,
                                          std::uint64_t maxBytes) {
  return Impl::Guarded(kOutOfMemory, [&] { return Impl::Read(path, contents, maxBytes); });
}

FsStatus WindowsFileSystem::ReadWholeFileBytes(const std::string& path, ByteBuffer& contents,
                                               std::uint64_t maxBytes) {
  return Impl::Guarded(kOutOfMemory, [&] { return Impl::Read(path, contents, maxBytes); });
}

std::int64_t WindowsFileSystem::FileSize(const std::string& path) {
  return Impl::Guarded(std::int64_t{-1}, [&]() -> std::int64_t {
    Handle handle;
    EntryInfo entry;
    return win::OpenForReading(win::WidePath(path), handle, entry)
               ? static_cast<std::int64_t>(entry.Size())
               : -1;
  });
}

std::vector<std::string> WindowsFileSystem::FindFiles(const std::string& mask) {
  return Impl::Guarded(std::vector<std::string>(), [&] { return Impl::Find(mask); });
}

FsStatus WindowsFileSystem::CopyFile(const std::string& source, const std::string& destination) {
  return Impl::Guarded(kOutOfMemory, [&] { return impl_->Copy(source, destination); });
}

FsStatus WindowsFileSystem::DeleteFile(const std::string& path) {
  return Impl::Guarded(kOutOfMemory, [&] { return Impl::Delete(path); });
}

FsStatus WindowsFileSystem::WriteWholeFile(const std::string& path, const std::string& contents) {
  return Impl::Guarded(kOutOfMemory, [&] { return Impl::Write(path, contents); });
}

bool WindowsFileSystem::DirectoryExists(const std::string& path) {
  return Impl::Guarded(false, [&] { return Impl::IsDirectory(path); });
}

FsStatus WindowsFileSystem::CreateDirectory(const std::string& path) {
  return Impl::Guarded(kOutOfMemory, [&] { return Impl::MakeFolder(path); });
}

FsStatus WindowsFileSystem::RemoveEmptyDirectory(const std::string& path) {
  return Impl::Guarded(kOutOfMemory, [&] { return Impl::RemoveFolder(path); });
}

std::string WindowsFileSystem::FileId(const std::string& path) {
  return Impl::Guarded(std::string(), [&] { return Impl::Id(path, false); });
}

std::string WindowsFileSystem::FileStamp(const std::string& path) {
  return Impl::Guarded(std::string(), [&]() -> std::string {
    EntryInfo entry;
    if (!win::QueryEntry(win::WidePath(path), entry) || !entry.IsFile()) {
      return {};
    }
    // The system keeps no change time here; the last write time and the size stand for it.
    char stamp[80];
    std::snprintf(stamp, sizeof stamp, "%08lx:%08lx%08lx:%llu:%08lx%08lx",
                  static_cast<unsigned long>(entry.info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(entry.info.nFileIndexHigh),
                  static_cast<unsigned long>(entry.info.nFileIndexLow),
                  static_cast<unsigned long long>(entry.Size()),
                  static_cast<unsigned long>(entry.info.ftLastWriteTime.dwHighDateTime),
                  static_cast<unsigned long>(entry.info.ftLastWriteTime.dwLowDateTime));
    return stamp;
  });
}

std::string WindowsFileSystem::DirectoryId(const std::string& path) {
  return Impl::Guarded(std::string(), [&] { return Impl::Id(path, true); });
}

FsStatus WindowsFileSystem::MakeDurable(const std::string& dir) {
  return Impl::Guarded(kOutOfMemory, [&] { return Impl::Sync(dir); });
}

std::string WindowsFileSystem::FolderKey(const std::string& path) {
  return Impl::Guarded(std::string(), [&] { return Impl::Key(path); });
}

FsStatus WindowsFileSystem::TrashFile(const std::string& path) {
  return Impl::Guarded(kOutOfMemory, [&] { return Impl::Trash(path); });
}

std::optional<std::string> WindowsFileSystem::HostPathOf(const std::string& path) {
  return Impl::Guarded(std::optional<std::string>(), [&] { return HostPathFromProgram(path); });
}

}  // namespace tarvolin
