// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The language of tarvolin-cli's own texts (its usage, progress and errors), one for the whole
// run: Russian under a Russian locale, English otherwise. What the window's texts say in the
// results (the list's entries, the reasons of the action) stays as the window has it.
#pragma once

#include <string>
#include <vector>

namespace tarvolin::cli {

enum class Language { kEnglish, kRussian };

// As POSIX picks the locale of messages: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty (a null pointer is one not set). Russian for "ru" and "ru_*" ("ru_RU.UTF-8",
// "ru.UTF-8", "ru@..."), English for anything else, "C" and "POSIX" included.
Language LanguageOf(const char* lcAll, const char* lcMessages, const char* lang);

// LanguageOf this process's environment.
Language LanguageOfEnvironment();

// The run's language, English until it is set.
void SetLanguage(Language language);
Language CurrentLanguage();

// The text in the run's language.
inline const char* Tr(const char* english, const char* russian) {
  return CurrentLanguage() == Language::kRussian ? russian : english;
}

// pattern with "%1", "%2", ... replaced by the values, for texts whose languages order them
// differently.
std::string Fill(const char* pattern, const std::vector<std::string>& values);

}  // namespace tarvolin::cli
