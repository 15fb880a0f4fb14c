// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/temp_file.h"

#include <atomic>
#include <cstdio>

namespace tarvolin::win {
namespace {

// Holds an output file under a temporary name until it is complete. Create opens a new file, Write
// and SetBasicInfo work through its handle, and MoveOver closes it and renames it over the target.
// A non-empty path_ means that the destructor still has a file to delete, so a step that fails can
// return at once without cleaning up.
constexpr int kNameAttempts = 100;
constexpr DWORD kLargestWrite = 1u << 30;

std::atomic<unsigned> nextNumber{0};

// "~tv" with the process and a running number: unique within the process, and a name another
// process took already is skipped.
std::wstring TempName() {
  // Each number has at most eight hex digits, so the longest name is 3 + 8 + 1 + 8 + 4 = 24
  // characters and the ending null.
  wchar_t name[40];
  std::swprintf(name, sizeof name / sizeof name[0], L"~tv%lx-%x.tmp",
                static_cast<unsigned long>(::GetCurrentProcessId()), nextNumber++);
  return name;
}

LARGE_INTEGER TimeValue(const FILETIME& time) {
  LARGE_INTEGER value;
  value.LowPart = time.dwLowDateTime;
  value.HighPart = static_cast<LONG>(time.dwHighDateTime);
  return value;
}

}  // namespace

TempFile::~TempFile() {
  if (path_.empty()) {
    return;
  }
  // The file was opened without sharing, so deleting it by name would fail while the handle is
  // open.
  handle_.Reset();
  // Its attributes may hold read-only already, which would keep it from being deleted.
  ::SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileW(path_.c_str());
}

FsStatus TempFile::Create(const std::wstring& dir) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::wstring path = dir + TempName();
    Handle handle(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (handle) {
      handle_ = std::move(handle);
      path_ = std::move(path);
      return {};
    }
    const DWORD error = ::GetLastError();
    // Just a taken name is worth another number; an error such as a missing folder would come back
    // with the next name too.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      return SystemFailure(error);
    }
  }
  return SystemFailure(ERROR_FILE_EXISTS);
}

FsStatus TempFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    // WriteFile takes a 32-bit count. The comparison comes before the cast, so a larger size is
    // not cut: 3 GiB go out in three writes.
    const DWORD chunk = size > kLargestWrite ? kLargestWrite : static_cast<DWORD>(size);
    DWORD written = 0;
    if (::WriteFile(handle_.get(), data, chunk, &written, nullptr) == 0) {
      return LastSystemFailure();
    }
    // A success that wrote nothing would repeat this loop without end.
    if (written == 0) {
      return SystemFailure(ERROR_WRITE_FAULT);
    }
    data += written;
    size -= written;
  }
  return {};
}

FsStatus TempFile::SetBasicInfo(const FILETIME& accessed, const FILETIME& modified,
                                const FILETIME& created, DWORD attributes) {
  FILE_BASIC_INFO basic{};
  basic.CreationTime = TimeValue(created);
  basic.LastAccessTime = TimeValue(accessed);
  basic.LastWriteTime = TimeValue(modified);
  // Windows reads a zero here as "leave the attributes alone", so no attributes are asked for as
  // normal.
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  if (::SetFileInformationByHandle(handle_.get(), FileBasicInfo, &basic, sizeof basic) == 0) {
    return LastSystemFailure();
  }
  return {};
}

FsStatus TempFile::MoveOver(const std::wstring& target) {
  if (::FlushFileBuffers(handle_.get()) == 0) {
    return LastSystemFailure();
  }
  if (!handle_.Reset()) {
    return LastSystemFailure();
  }
  // Without MOVEFILE_COPY_ALLOWED a target on another volume is an error, not a copy that could
  // stop half way.
  if (::MoveFileExW(path_.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    return LastSystemFailure();
  }
  path_.clear();
  return {};
}

}  // namespace tarvolin::win
