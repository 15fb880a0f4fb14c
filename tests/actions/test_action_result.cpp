// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the result of an action says of each entry that was not handled.
#include "actions/action_result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "platform/code_page.h"
#include "platform/host_path.h"

namespace tarvolin {
namespace {

// Checks the wording of action results on outcomes built by hand, with no file system and no run
// behind them. Failed and Left make one entry each, the first with a file system error, the step
// it came from and the system's code, the second with a reason alone. The tests pass such entries
// to ReasonText and ReasonWord one by one, or collect them in an ActionResult for ResultMessage. A
// destination is set just for a copy that was made, which turns a failed delete into "the copy is
// made, but the file is not deleted".
EntryOutcome Failed(FsError error, FileStep step, int systemError = 0, bool copied = false) {
  EntryOutcome entry;
  entry.source = "C:\\Site\\a.gif";
  entry.reason = EntryReason::kFailed;
  entry.status = {error, systemError};
  entry.failedStep = step;
  if (copied) {
    entry.destination = "D:\\Out\\a.gif";
  }
  return entry;
}

// Also makes the handled entry; the status, the failed step and the destination keep their
// defaults.
EntryOutcome Left(EntryReason reason) {
  EntryOutcome entry;
  entry.source = "C:\\Site\\a.gif";
  entry.reason = reason;
  return entry;
}

TEST(ActionResult, EveryReasonHasItsTextAndItsWord) {
  struct Case {
    EntryOutcome entry;
    std::string text;
    std::string_view word;
  };
  // The text depends on more than the error. For kReadOnly a failed copy without a system code
  // blames the file in the destination folder, the same with EROFS blames the disk, and a failed
  // delete blames the file itself, while the word is "read-only" in all three. For kOther the
  // system's code is shown when there is one and dropped when it is zero.
  const Case cases[] = {
      {Failed(FsError::kNotFound, FileStep::kCopy, ENOENT), "нет такого файла или папки"_w,
       "missing"},
      {Failed(FsError::kNotAFile, FileStep::kDelete), "это не файл"_w, "not-a-file"},
      {Failed(FsError::kReadOnly, FileStep::kCopy), "в папке назначения файл только для чтения"_w,
       "read-only"},
      {Failed(FsError::kReadOnly, FileStep::kCopy, EROFS), "диск только для чтения"_w, "read-only"},
      {Failed(FsError::kReadOnly, FileStep::kDelete), "файл только для чтения"_w, "read-only"},
      {Failed(FsError::kNoPermission, FileStep::kTrash, EACCES), "нет доступа"_w, "no-permission"},
      {Failed(FsError::kNoSpace, FileStep::kCopy, ENOSPC), "нет места на диске"_w, "no-space"},
      {Failed(FsError::kSameFile, FileStep::kCopy), "это тот же самый файл"_w, "same-file"},
      {Failed(FsError::kExists, FileStep::kCopy, EEXIST), "такой файл уже есть"_w, "exists"},
      {Failed(FsError::kTooLarge, FileStep::kCopy), "файл слишком велик"_w, "too-large"},
      {Failed(FsError::kNoTrash, FileStep::kTrash), "корзина не принимает файл, он не удалён"_w,
       "no-trash"},
      {Failed(FsError::kOther, FileStep::kCopy, EIO), "сбой системы, код "_w + std::to_string(EIO),
       "failed"},
      {Failed(FsError::kOther, FileStep::kCopy), "сбой"_w, "failed"},
      {Failed(FsError::kNoPermission, FileStep::kDelete, EACCES, true),
       "копия сделана, но файл не удалён: нет доступа"_w, "no-permission"},
      {Left(EntryReason::kAlreadyHandled), "уже обработан (\"*\")"_w, "already-handled"},
      {Left(EntryReason::kCancelled), "действие отменено"_w, "cancelled"},
      {Left(EntryReason::kOutside), "лежит вне папки страницы, оставлен"_w, "outside"},
      {Left(EntryReason::kShared), "нужен другим страницам, оставлен"_w, "shared"},
      {Left(EntryReason::kLinkedPage), "отдельная страница, на неё ссылаются, оставлена"_w,
       "linked-page"},
      {Left(EntryReason::kNameTaken), "это имя уже занял другой файл этого действия"_w,
       "name-taken"},
      {Left(EntryReason::kInTheWay), "на месте назначения лежит другой файл списка"_w,
       "in-the-way"},
      {Left(EntryReason::kHandled), "", ""},
  };
  std::set<std::string_view> words;
  for (const auto& c : cases) {
    // The texts are Windows-1251 bytes; converted, they can be read in the output of a failed
    // check.
    SCOPED_TRACE(Cp1251ToUtf8(c.text));
    EXPECT_EQ(ReasonText(c.entry), c.text);
    EXPECT_EQ(ReasonWord(c.entry), c.word);
    // The 22 rows give 18 words: "read-only" comes three times, "failed" and "no-permission"
    // twice. A new reason needs a row here and a higher count below.
    words.insert(ReasonWord(c.entry));
  }
  // Scripts tell the reasons apart by their words.
  EXPECT_EQ(words.size(), 18u);  // ten of the file system, seven of the action, none
}

TEST(ActionResult, TheMessageNamesTheFirstFewNotHandled) {
  ActionResult result;
  EXPECT_EQ(ResultMessage(result), "Готово !"_w);  // nothing in scope
  result.entries.push_back(Left(EntryReason::kHandled));
  EXPECT_EQ(ResultMessage(result), "Готово !"_w);
  // Seven failures, f0 to f6, after one handled entry: five are named and the other two are just
  // counted, hence the "2" in the last line.
  for (int i = 0; i < 7; ++i) {
    EntryOutcome entry = Failed(FsError::kNotFound, FileStep::kCopy);
    entry.source = "C:\\Site\\f" + std::to_string(i) + ".gif";
    result.entries.push_back(entry);
  }
  std::string expected = "Готово !\nОбработано: 1, не обработано: 7."_w;
  for (int i = 0; i < 5; ++i) {
    expected += "\n" + ShownPath("C:\\Site\\f" + std::to_string(i) + ".gif") + " — "_w +
                "нет такого файла или папки"_w;
  }
  expected += "\n… и ещё 2"_w;
  EXPECT_EQ(ResultMessage(result), expected);
  EXPECT_FALSE(result.AllHandled());
  EXPECT_EQ(result.HandledCount(), 1u);
}

// A cancelled run says so even when every file it reached was handled.
TEST(ActionResult, ACancelledRunSaysSo) {
  ActionResult result;
  // The flag gives the message a line of its own, above the counts; the entry that was cancelled
  // is counted and named apart from it.
  result.cancelled = true;
  result.entries = {Left(EntryReason::kHandled), Left(EntryReason::kCancelled)};
  EXPECT_EQ(ResultMessage(result),
            "Готово !\nДействие отменено.\nОбработано: 1, не обработано: 1.\n"_w +
                ShownPath("C:\\Site\\a.gif") + " — действие отменено"_w);
}

}  // namespace
}  // namespace tarvolin
