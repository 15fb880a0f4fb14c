// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells of an ended action beside the result message: that a delete went into
// the trash, every entry the message leaves unnamed, and the result in one line for a
// notification.
#pragma once

#include <string>

#include "actions/action_result.h"
#include "actions/action_runner.h"

namespace tarvolin {

// "Файлы перемещены в корзину." when the plan deleted into the trash and some entry went there;
// empty otherwise.
std::string TrashSentence(const ActionPlan& plan, const ActionResult& result);

// Every entry that was not handled, "<path> — <reason>" one a line, when the result message names
// only the first of them; empty when it names them all.
std::string UnhandledEntriesText(const ActionResult& result);

// "Копирование: готово, обработано 3 из 4", or "… отменено, …": the result in one line.
std::string OneLineResult(const ActionPlan& plan, const ActionResult& result);

}  // namespace tarvolin
