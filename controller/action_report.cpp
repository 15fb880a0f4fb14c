// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/action_report.h"

#include "platform/code_page.h"
#include "platform/host_path.h"

namespace tarvolin {

// Puts the end of an action into program text from its plan and result alone, changing neither. An
// empty string from TrashSentence or UnhandledEntriesText means there is nothing to add.
std::string TrashSentence(const ActionPlan& plan, const ActionResult& result) {
  if (plan.action != Action::kDelete || !plan.useTrash || result.HandledCount() == 0) {
    return {};
  }
  return "Файлы перемещены в корзину."_w;
}

std::string UnhandledEntriesText(const ActionResult& result) {
  // The subtraction gives the number of entries left unhandled. Once it exceeds kNamedInResult the
  // loop lists every one of them, not just the surplus.
  if (result.entries.size() - result.HandledCount() <= kNamedInResult) {
    return {};
  }
  std::string text;
  for (const EntryOutcome& entry : result.entries) {
    if (!entry.Handled()) {
      text += ShownPath(entry.source) + " — "_w + ReasonText(entry) + "\n";
    }
  }
  return text;
}

std::string OneLineResult(const ActionPlan& plan, const ActionResult& result) {
  std::string action = "Копирование"_w;
  if (plan.action == Action::kMove) {
    action = "Перенос"_w;
  } else if (plan.action == Action::kDelete) {
    action = plan.useTrash ? "Удаление в корзину"_w : "Удаление"_w;
  }
  // The brackets around the choice are needed, since + binds tighter than ?: does.
  return action + (result.cancelled ? ": отменено, обработано "_w : ": готово, обработано "_w) +
         std::to_string(result.HandledCount()) + " из "_w + std::to_string(result.entries.size());
}

}  // namespace tarvolin
