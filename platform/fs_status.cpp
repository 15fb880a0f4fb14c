#include "platform/fs_status.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarvolin {
namespace {

// The system's description of an error code in English, whatever the locale: a translated
// message would be neither English nor Windows-1251.
const char* EnglishDescription(int systemError) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
  return ::strerrordesc_np(systemError);
#else
  return std::strerror(systemError);
#endif
}

// The system's words for an error code, first letter in lower case; "error N" when the system
// has none in plain ASCII.
std::string SystemText(int systemError) {
  const char* description = EnglishDescription(systemError);
  std::string text = description != nullptr ? description : "";
  const bool ascii = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
  if (!ascii) {
    return "error " + std::to_string(systemError);
  }
  if (text[0] >= 'A' && text[0] <= 'Z') {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

std::string NoSpaceText(int systemError) {
#if defined(EDQUOT)
  if (systemError == EDQUOT) {
    return "disk quota exceeded";
  }
#endif
  if (systemError == EFBIG) {
    return "file size limit exceeded";
  }
  return "no space left on device";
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
      return status.systemError == EROFS ? "read-only file system" : "read-only file";
    case FsError::kNoPermission:
      return "permission denied";
    case FsError::kNoSpace:
      return NoSpaceText(status.systemError);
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
  return status.systemError != 0 ? SystemText(status.systemError) : "failed";
}

std::string WithReason(std::string message, const FsStatus& status) {
  if (!status) {
    message += "\nReason: ";
    message += FsStatusText(status);
  }
  return message;
}

}  // namespace tarvolin
