// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs_status.h"

#include <cstddef>
#include <iterator>

#include "platform/system_error.h"

namespace tarvolin {
namespace {

// A reason's word for machine-read output and its English text.
struct ReasonNames {
  FsError error;
  std::string_view word;
  const char* text;
};

// Every reason's names, in the order of FsError; kOther's text stands when the system reported no
// code, its own words for the code otherwise.
constexpr ReasonNames kReasonNames[] = {
    {FsError::kNone, "ok", "no error"},
    {FsError::kNotFound, "missing", "no such file or folder"},
    {FsError::kNotAFile, "not-a-file", "not a regular file"},
    {FsError::kReadOnly, "read-only", "read-only file"},
    {FsError::kNoPermission, "no-permission", "permission denied"},
    {FsError::kNoSpace, "no-space", "no space left on device"},
    {FsError::kSameFile, "same-file", "the same file"},
    {FsError::kExists, "exists", "the file exists already"},
    {FsError::kTooLarge, "too-large", "file too large"},
    {FsError::kNoTrash, "no-trash", "no trash can take the file"},
    {FsError::kOther, "failed", "failed"},
};

constexpr bool EachReasonAtItsPlace() {
  std::size_t index = 0;
  for (const ReasonNames& names : kReasonNames) {
    if (static_cast<std::size_t>(names.error) != index++) {
      return false;
    }
  }
  return index == static_cast<std::size_t>(FsError::kOther) + 1;
}
static_assert(EachReasonAtItsPlace(), "kReasonNames holds every FsError once, in its order");

// The names of an error; a value outside the enum counts as kOther.
const ReasonNames& NamesOf(FsError error) {
  const auto index = static_cast<std::size_t>(error);
  return kReasonNames[index < std::size(kReasonNames) ? index
                                                      : static_cast<std::size_t>(FsError::kOther)];
}

}  // namespace

std::string_view FsStatusWord(const FsStatus& status) {
  return NamesOf(status.error).word;
}

std::string FsStatusText(const FsStatus& status) {
  const ReasonNames& names = NamesOf(status.error);
  if (names.error == FsError::kOther) {
    return status.systemError != 0 ? detail::SystemErrorText(status.systemError) : names.text;
  }
  // The more specific text the system's code gives ("read-only file system"), if any.
  std::string specific = detail::SpecificReasonText(status.error, status.systemError);
  return specific.empty() ? names.text : specific;
}

std::string WithReason(std::string message, const FsStatus& status) {
  if (!status) {
    message += "\nReason: ";
    message += FsStatusText(status);
  }
  return message;
}

}  // namespace tarvolin
