#include "platform/fs_status.h"

#include "platform/system_error.h"

namespace tarvolin {
namespace {

// The reason's own text, or the more specific one the system's code gives.
std::string ReasonText(FsError error, int systemError, const char* plain) {
  std::string specific = detail::SpecificReasonText(error, systemError);
  return specific.empty() ? plain : specific;
}

}  // namespace

std::string_view FsStatusWord(const FsStatus& status) {
  switch (status.error) {
    case FsError::kNone:
      return "ok";
    case FsError::kNotFound:
      return "missing";
    case FsError::kNotAFile:
      return "not-a-file";
    case FsError::kReadOnly:
      return "read-only";
    case FsError::kNoPermission:
      return "no-permission";
    case FsError::kNoSpace:
      return "no-space";
    case FsError::kSameFile:
      return "same-file";
    case FsError::kExists:
      return "exists";
    case FsError::kTooLarge:
      return "too-large";
    case FsError::kNoTrash:
      return "no-trash";
    case FsError::kOther:
      break;
  }
  return "failed";
}

std::string FsStatusText(const FsStatus& status) {
  switch (status.error) {
    case FsError::kNone:
      return "no error";
    case FsError::kNotFound:
      return "no such file or folder";
    case FsError::kNotAFile:
      return "not a regular file";
    case FsError::kReadOnly:
      return ReasonText(status.error, status.systemError, "read-only file");
    case FsError::kNoPermission:
      return "permission denied";
    case FsError::kNoSpace:
      return ReasonText(status.error, status.systemError, "no space left on device");
    case FsError::kSameFile:
      return "the same file";
    case FsError::kExists:
      return "the file exists already";
    case FsError::kTooLarge:
      return "file too large";
    case FsError::kNoTrash:
      return "no trash can take the file";
    case FsError::kOther:
      break;
  }
  return status.systemError != 0 ? detail::SystemErrorText(status.systemError) : "failed";
}

std::string WithReason(std::string message, const FsStatus& status) {
  if (!status) {
    message += "\nReason: ";
    message += FsStatusText(status);
  }
  return message;
}

}  // namespace tarvolin
