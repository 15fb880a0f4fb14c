/*
 * Moves one host file to the desktop's trash through GIO and turns the GError of a failed move
 * into an FsStatus.
 */
#include "platform/gio_trash.h"

#include <gio/gio.h>

#include <cerrno>

namespace tarvolin::posix {
namespace {

FsStatus StatusOf(const GError& error) {
  // Error codes are numbered per domain, so the same number from another domain would pick a wrong
  // reason below.
  if (error.domain != G_IO_ERROR) {
    return {FsError::kOther, 0};
  }
  switch (error.code) {
    case G_IO_ERROR_NOT_FOUND:
      return {FsError::kNotFound, ENOENT};
    case G_IO_ERROR_IS_DIRECTORY:
    case G_IO_ERROR_NOT_REGULAR_FILE:
      return {FsError::kNotAFile, 0};
    case G_IO_ERROR_PERMISSION_DENIED:
      return {FsError::kNoPermission, EACCES};
    case G_IO_ERROR_READ_ONLY:
      // EROFS tells a read-only file system from a read-only file, which shares kReadOnly.
      return {FsError::kReadOnly, EROFS};
    case G_IO_ERROR_NO_SPACE:
      return {FsError::kNoSpace, ENOSPC};
    // GIO's answer when the file's location offers no trash.
    case G_IO_ERROR_NOT_SUPPORTED:
      return {FsError::kNoTrash, 0};
    default:
      return {FsError::kOther, 0};
  }
}

}  // namespace

FsStatus MoveToTrash(const std::string& host) {
  GFile* file = g_file_new_for_path(host.c_str());
  GError* error = nullptr;
  const bool trashed = g_file_trash(file, nullptr, &error) != FALSE;
  g_object_unref(file);
  if (trashed) {
    return {};
  }
  // Read before g_error_free, which ends the error's life.
  const FsStatus status = error != nullptr ? StatusOf(*error) : FsStatus{FsError::kOther, 0};
  if (error != nullptr) {
    g_error_free(error);
  }
  return status;
}

}  // namespace tarvolin::posix
