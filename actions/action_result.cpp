#include "actions/action_result.h"

#include <algorithm>
#include <cerrno>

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

std::string FileSystemText(const EntryOutcome& entry) {
  switch (entry.status.error) {
    case FsError::kNone:
      break;
    case FsError::kNotFound:
      return "нет такого файла или папки"_w;
    case FsError::kNotAFile:
      return "это не файл"_w;
    case FsError::kReadOnly:
      return ReadOnlyText(entry);
    case FsError::kNoPermission:
      return "нет доступа"_w;
    case FsError::kNoSpace:
      return "нет места на диске"_w;
    case FsError::kSameFile:
      return "это тот же самый файл"_w;
    case FsError::kExists:
      return "такой файл уже есть"_w;
    case FsError::kTooLarge:
      return "файл слишком велик"_w;
    case FsError::kNoTrash:
      return "корзина не принимает файл, он не удалён"_w;
    case FsError::kOther:
      break;
  }
  return entry.status.systemError != 0
             ? "сбой системы, код "_w + std::to_string(entry.status.systemError)
             : "сбой"_w;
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
  switch (entry.reason) {
    case EntryReason::kHandled:
      return {};
    case EntryReason::kFailed:
      return FailureText(entry);
    case EntryReason::kAlreadyHandled:
      return "уже обработан (\"*\")"_w;
    case EntryReason::kCancelled:
      return "действие отменено"_w;
    case EntryReason::kOutside:
      return "лежит вне папки страницы, оставлен"_w;
    case EntryReason::kShared:
      return "нужен другим страницам, оставлен"_w;
    case EntryReason::kLinkedPage:
      return "отдельная страница, на неё ссылаются, оставлена"_w;
    case EntryReason::kNameTaken:
      return "это имя уже занял другой файл этого действия"_w;
    case EntryReason::kInTheWay:
      return "на месте назначения лежит другой файл списка"_w;
  }
  return {};
}

std::string_view ReasonWord(const EntryOutcome& entry) {
  switch (entry.reason) {
    case EntryReason::kHandled:
      return {};
    case EntryReason::kFailed:
      return FsStatusWord(entry.status);
    case EntryReason::kAlreadyHandled:
      return "already-handled";
    case EntryReason::kCancelled:
      return "cancelled";
    case EntryReason::kOutside:
      return "outside";
    case EntryReason::kShared:
      return "shared";
    case EntryReason::kLinkedPage:
      return "linked-page";
    case EntryReason::kNameTaken:
      return "name-taken";
    case EntryReason::kInTheWay:
      return "in-the-way";
  }
  return {};
}

std::string ResultMessage(const ActionResult& result) {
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

}  // namespace tarvolin
