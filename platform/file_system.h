// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The file system as the program sees it. Every path is a program path: Windows-1251 bytes,
// backslash-separated. Implementations map it onto the host; none of them throws. Operations that
// change files, and reading, tell why they failed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/byte_buffer.h"

namespace tarvolin {

// Why an operation on a file failed.
enum class FsError {
  kNone,
  kNotFound,      // no such file, or a folder on the way is missing or is a file
  kNotAFile,      // a directory, device, FIFO or socket where a regular file is needed
  kReadOnly,      // a read-only file (no write permission bit) or a read-only file system
  kNoPermission,  // the system refused access
  kNoSpace,       // the disk or the quota is full, or the file exceeds the size allowed
  kSameFile,      // source and destination of a copy are one file
  kExists,        // a name that had to be new exists
  kTooLarge,      // the file holds more than the caller's limit
  kNoTrash,       // no trash of the desktop can take the file (another file system, none there)
  kOther,         // any other error the system reported
};

// The outcome of an operation: success, or the reason it failed with the system's error code.
struct FsStatus {
  FsError error = FsError::kNone;
  int systemError = 0;  // errno, 0 when the system reported none

  explicit operator bool() const { return error == FsError::kNone; }
  friend bool operator==(const FsStatus&, const FsStatus&) = default;
};

// What one look-up of a path tells: the answers of FileExists, of the size the file list shows
// (FileSize summed over the FindFiles matches, 0 when the path names no file) and of FileId.
struct FileProbe {
  bool exists = false;
  std::int64_t size = 0;
  std::string id;  // empty when the path names no file
};

class CopyBatch;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // FileExists, the size and FileId of a path at once, wildcards in the last component matched
  // as FileExists and FindFiles match them. An implementation that resolves the path once for
  // all of them overrides it.
  virtual FileProbe Probe(const std::string& path) {
    FileProbe probe;
    probe.exists = FileExists(path);
    if (!probe.exists) {
      return probe;
    }
    // FindFiles gives names without the directory: the part up to the last backslash or colon.
    const auto separator = path.find_last_of("\\:");
    const std::string dir = separator == std::string::npos ? "" : path.substr(0, separator + 1);
    for (const std::string& name : FindFiles(path)) {
      probe.size += FileSize(dir + name);
    }
    probe.id = FileId(path);
    return probe;
  }

  // Whether the path names a file: the first entry matching it (wildcards * and ? allowed in the
  // last component) is a regular file, symbolic links followed.
  virtual bool FileExists(const std::string& path) = 0;

  // Reads the whole file into contents, which stays as it was on failure. kTooLarge when the file
  // holds more than maxBytes bytes.
  virtual FsStatus ReadWholeFile(const std::string& path, std::string& contents,
                                 std::uint64_t maxBytes) = 0;
  // The same into a buffer of the program's own, which the hosts read a file into without
  // filling its room first: for a page of tens of megabytes. By default through the call above.
  virtual FsStatus ReadWholeFileBytes(const std::string& path, ByteBuffer& contents,
                                      std::uint64_t maxBytes) {
    try {
      std::string text;
      const FsStatus read = ReadWholeFile(path, text, maxBytes);
      if (read) {
        contents = ByteBuffer(text);
      }
      return read;
    } catch (const std::bad_alloc&) {
      return {FsError::kOther, 0};
    }
  }

  // Size in bytes of a file that can be opened for reading, or -1.
  virtual std::int64_t FileSize(const std::string& path) = 0;

  // Names (without directory) of the regular files matching the mask, in host byte order.
  virtual std::vector<std::string> FindFiles(const std::string& mask) = 0;

  // Copies source over destination, replacing a destination that is not read-only and keeping
  // the source's modification time. Fails (kSameFile) and changes nothing when both name the
  // same file; a failure at any point leaves the destination as it was.
  virtual FsStatus CopyFile(const std::string& source, const std::string& destination) = 0;

  // CopyFile, except that an existing destination stays when keep, asked with its FileId, says
  // so: then nothing changes, kept is set and the result is success. The file system looks the
  // destination up once for both.
  virtual FsStatus CopyFileUnlessKept(const std::string& source, const std::string& destination,
                                      const std::function<bool(const std::string&)>& keep,
                                      bool& kept) {
    const std::string id = FileId(destination);
    kept = !id.empty() && keep(id);
    return kept ? FsStatus{} : CopyFile(source, destination);
  }

  // A batch for copying many files (see CopyBatch); the file system lives longer than it. The
  // default copies one file after another.
  virtual std::unique_ptr<CopyBatch> BeginCopies();

  // Removes a file that is not read-only (kReadOnly); never a directory (kNotAFile).
  virtual FsStatus DeleteFile(const std::string& path) = 0;

  // Replaces the file with contents as a whole: the old file stays intact when writing fails.
  virtual FsStatus WriteWholeFile(const std::string& path, const std::string& contents) = 0;

  // Whether the path names a directory.
  virtual bool DirectoryExists(const std::string& path) = 0;

  // Creates one folder inside an existing one; kExists when the name is taken, by a folder or a
  // file.
  virtual FsStatus CreateDirectory(const std::string& path) = 0;

  // Removes a folder that holds nothing; a folder with anything in it, or a file, stays.
  virtual FsStatus RemoveEmptyDirectory(const std::string& path) = 0;

  // A key that every spelling of one existing file shares (letter case, links, ".."); empty when
  // the path names no file.
  virtual std::string FileId(const std::string& path) = 0;

  // FileId with the file's size and change time: it differs once the file is written, replaced
  // or its attributes change, so that a move can tell that a source is still the file it copied.
  // Empty when the path names no file.
  virtual std::string FileStamp(const std::string& path) = 0;

  // The same for a directory: every spelling of one existing directory shares it, two
  // directories never do (Site and site are two where letter case tells names apart); empty when
  // the path names no directory.
  virtual std::string DirectoryId(const std::string& path) = 0;

  // Puts what was written so far to the file system that holds the directory on the disk, so
  // that it survives a crash or a power loss. A move calls it before it deletes its sources.
  virtual FsStatus MakeDurable(const std::string& dir) = 0;

  // A page load or a file action asks about thousands of names: between BeginLookups and
  // EndLookups the file system may take each folder it has read as changed by its own calls alone,
  // and answer for the names in it from what it read and did. Runs do not nest.
  virtual void BeginLookups() {}
  virtual void EndLookups() {}

  // Whether the copies to come will be made durable (a move's are): then the file system may
  // start writing each to the disk as soon as it is written, so that MakeDurable finds little
  // left to do. A plain copy leaves the writing to the system, as any copy does.
  virtual void SetCopiesAwaitDurable(bool /*await*/) {}

  // A key of the folder that a path names, every spelling of it resolved (letter case, "." and
  // "..", symbolic links): folder a is folder b or lies somewhere below it exactly when
  // FolderKey(a) begins with FolderKey(b). Empty when the path names no folder.
  virtual std::string FolderKey(const std::string& path) = 0;

  // Moves a file into the desktop's trash, from where it can be restored, as the file managers
  // do: the freedesktop.org trash of the file's own file system, with its record of where the
  // file was. Refuses what DeleteFile refuses; a file no trash can take stays (kNoTrash).
  virtual FsStatus TrashFile(const std::string& path) = 0;
};

// Holds a run of look-ups of the file system open while it lives.
class LookupRun {
 public:
  explicit LookupRun(FileSystem& fs) : fs_(fs) { fs_.BeginLookups(); }
  ~LookupRun() { fs_.EndLookups(); }
  LookupRun(const LookupRun&) = delete;
  LookupRun& operator=(const LookupRun&) = delete;

 private:
  FileSystem& fs_;
};

}  // namespace tarvolin
