// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/action_result.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string_view>

#include "platform/code_page.h"
#include "platform/fs_status.h"
#include "platform/host_path.h"

namespace tarvolin {
namespace {

std::string ReadOnlyText(const EntryOutcome& entry) {
  if (entry.status.systemError == EROFS) {
    return "диск только для чтения"_w;
  }
  return entry.failedStep == FileStep::kCopy ? "в папке назначения файл только для чтения"_w
                                             : "файл только для чтения"_w;
}

// A table's text, written in UTF-8 in the source, as the program's Windows-1251.
std::string Text(std::string_view utf8) {
  return Utf8ToCp1251Replacing(utf8, nullptr);
}

// The Russian text of each reason the file system gives, in the order of FsError; kReadOnly and
// kOther tell more than their row (ReadOnlyText, the system's code).
struct FileSystemReason {
  FsError error;
  std::string_view text;
};
constexpr FileSystemReason kFileSystemTexts[] = {
    {FsError::kNone, "сбой"},
    {FsError::kNotFound, "нет такого файла или папки"},
    {FsError::kNotAFile, "это не файл"},
    {FsError::kReadOnly, "файл только для чтения"},
    {FsError::kNoPermission, "нет доступа"},
    {FsError::kNoSpace, "нет места на диске"},
    {FsError::kSameFile, "это тот же самый файл"},
    {FsError::kExists, "такой файл уже есть"},
    {FsError::kTooLarge, "файл слишком велик"},
    {FsError::kNoTrash, "корзина не принимает файл, он не удалён"},
    {FsError::kOther, "сбой"},
};

// The word for machine-read output and the Russian text of each reason an entry was not
// handled, in the order of EntryReason; kFailed's come from the file system's status.
struct EntryReasonNames {
  EntryReason reason;
  std::string_view word;
  std::string_view text;
};
constexpr EntryReasonNames kEntryReasonNames[] = {
    {EntryReason::kHandled, "", ""},
    {EntryReason::kFailed, "", ""},
    {EntryReason::kAlreadyHandled, "already-handled", "уже обработан (\"*\")"},
    {EntryReason::kCancelled, "cancelled", "действие отменено"},
    {EntryReason::kOutside, "outside", "лежит вне папки страницы, оставлен"},
    {EntryReason::kShared, "shared", "нужен другим страницам, оставлен"},
    {EntryReason::kLinkedPage, "linked-page", "отдельная страница, на неё ссылаются, оставлена"},
    {EntryReason::kNameTaken, "name-taken", "это имя уже занял другой файл этого действия"},
    {EntryReason::kInTheWay, "in-the-way", "на месте назначения лежит другой файл списка"},
    {EntryReason::kUnchecked, "unchecked",
     "не удалось проверить, нужен ли он другим страницам, оставлен"},
    {EntryReason::kChanged, "changed", "копия сделана, но файл с тех пор изменился, оставлен"},
};

// Whether each row of a table stands at the index of its enum value, and the last value has one.
template <typename Row, std::size_t n, typename Enum>
constexpr bool RowsInOrder(const Row (&rows)[n], Enum Row::*value, Enum last) {
  for (std::size_t i = 0; i < n; ++i) {
    if (static_cast<std::size_t>(rows[i].*value) != i) {
      return false;
    }
  }
  return static_cast<std::size_t>(last) + 1 == n;
}
static_assert(RowsInOrder(kFileSystemTexts, &FileSystemReason::error, FsError::kOther),
              "kFileSystemTexts holds every FsError once, in its order");
static_assert(RowsInOrder(kEntryReasonNames, &EntryReasonNames::reason, EntryReason::kChanged),
              "kEntryReasonNames holds every EntryReason once, in its order");

std::string FileSystemText(const EntryOutcome& entry) {
  const auto index = static_cast<std::size_t>(entry.status.error);
  // A failure without a reason, or with one this table does not know, is a plain one.
  const FsError error =
      index > 0 && index < std::size(kFileSystemTexts) ? entry.status.error : FsError::kOther;
  if (error == FsError::kReadOnly) {
    return ReadOnlyText(entry);
  }
  if (error == FsError::kOther && entry.status.systemError != 0) {
    return "сбой системы, код "_w + std::to_string(entry.status.systemError);
  }
  return Text(kFileSystemTexts[static_cast<std::size_t>(error)].text);
}

// A move whose copy is written and whose source stayed says so before the reason.
std::string FailureText(const EntryOutcome& entry) {
  std::string text = FileSystemText(entry);
  if (entry.destination && entry.failedStep != FileStep::kCopy) {
    text = "копия сделана, но файл не удалён: "_w + text;
  }
  return text;
}

}  // namespace

bool ActionResult::AllHandled() const {
  return std::all_of(entries.begin(), entries.end(),
                     [](const EntryOutcome& entry) { return entry.Handled(); });
}

std::size_t ActionResult::HandledCount() const {
  return static_cast<std::size_t>(std::count_if(
      entries.begin(), entries.end(), [](const EntryOutcome& entry) { return entry.Handled(); }));
}

std::string ReasonText(const EntryOutcome& entry) {
  if (entry.reason == EntryReason::kFailed) {
    return FailureText(entry);
  }
  std::string text = Text(kEntryReasonNames[static_cast<std::size_t>(entry.reason)].text);
  if (entry.reason == EntryReason::kUnchecked && !entry.unread.empty()) {
    text += " (не прочитать: "_w + ShownPath(entry.unread) + ")";
  }
  return text;
}

std::string_view ReasonWord(const EntryOutcome& entry) {
  if (entry.reason == EntryReason::kFailed) {
    return FsStatusWord(entry.status);
  }
  return kEntryReasonNames[static_cast<std::size_t>(entry.reason)].word;
}

std::string CopyNamesText(const ActionResult& result) {
  if (result.rewriteCopies) {
    return "Ссылок переписано в копиях: "_w + std::to_string(result.referencesRewritten) + ".";
  }
  if (result.copiesMissed > 0) {
    return "Копия страницы не найдёт скопированных с ней файлов: "_w +
           std::to_string(result.copiesMissed) +
           " (их найдёт копия с настройкой «Переписывать ссылки в копии»)."_w;
  }
  return {};
}

namespace {

// "Готово !", and when not every entry was handled, how many were and the first few that were
// not, with the reason.
std::string EntriesMessage(const ActionResult& result) {
  std::string message = "Готово !"_w;
  if (result.AllHandled() && !result.cancelled) {
    return message;
  }
  const std::size_t handled = result.HandledCount();
  const std::size_t notHandled = result.entries.size() - handled;
  if (result.cancelled) {
    message += "\n"_w + "Действие отменено."_w;
  }
  message += "\n"_w + "Обработано: "_w + std::to_string(handled) + ", не обработано: "_w +
             std::to_string(notHandled) + ".";
  std::size_t named = 0;
  for (const EntryOutcome& entry : result.entries) {
    if (entry.Handled()) {
      continue;
    }
    if (named == kNamedInResult) {
      message += "\n"_w + "… и ещё "_w + std::to_string(notHandled - named);
      break;
    }
    message += "\n" + ShownPath(entry.source) + " — "_w + ReasonText(entry);
    ++named;
  }
  return message;
}

}  // namespace

std::string ResultMessage(const ActionResult& result) {
  std::string message = EntriesMessage(result);
  if (const std::string names = CopyNamesText(result); !names.empty()) {
    message += "\n" + names;
  }
  return message;
}

}  // namespace tarvolin
