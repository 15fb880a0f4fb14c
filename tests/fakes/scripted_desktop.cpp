// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fakes/scripted_desktop.h"

namespace tarvolin::testing {
namespace {

// Stands in for the user: each call first adds a line to log, and the ones that need an answer
// then take the front of their own queue through Take. Take returns nullopt for an empty queue,
// which lets each caller choose its own fallback. Queues are independent, so the script fixes the
// order within one kind of question, while log shows the order across all of them.
template <typename T>
std::optional<T> Take(std::deque<T>& answers) {
  if (answers.empty()) {
    return std::nullopt;
  }
  // Moved out before the pop, which destroys the element.
  T answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

void ScriptedDesktop::Beep(Sound sound) {
  log.push_back("beep " + std::to_string(static_cast<int>(sound)));
}

void ScriptedDesktop::SetWaitCursor(bool on) {
  waitCursor = on;
  log.push_back(on ? "wait on" : "wait off");
}

void ScriptedDesktop::ShowMessage(const std::string& text) {
  log.push_back("message " + text);
}

bool ScriptedDesktop::Confirm(const std::string& text) {
  log.push_back("confirm " + text);
  return Take(confirmAnswers).value_or(false);
}

int ScriptedDesktop::Choose(const std::string& text, const std::array<std::string, 3>& buttons,
                            int defaultButton) {
  log.push_back("choose " + text + " [" + buttons[0] + "|" + buttons[1] + "|" + buttons[2] + "] " +
                std::to_string(defaultButton));
  // defaultButton is only logged; it never decides the answer.
  return Take(chooseAnswers).value_or(2);
}

void ScriptedDesktop::Information(const std::string& text) {
  log.push_back("information " + text);
}

void ScriptedDesktop::Error(const std::string& text) {
  log.push_back("error " + text);
}

void ScriptedDesktop::ShowException(const std::string& text) {
  log.push_back("exception " + text);
}

std::optional<std::string> ScriptedDesktop::OpenDialog(const std::string& fileName) {
  log.push_back("open " + fileName);
  // Take wraps an answer that is itself optional, so value_or removes one layer: a scripted
  // nullopt and an empty queue both come back as cancelled.
  return Take(openAnswers).value_or(std::nullopt);
}

std::optional<std::string> ScriptedDesktop::SaveDialog(const std::string& fileName,
                                                       SaveTarget target) {
  log.push_back("save " + fileName);
  // Added even when the dialog is cancelled, so entries pair with the "save" lines of log.
  saveTargets.push_back(target);
  return Take(saveAnswers).value_or(std::nullopt);
}

std::optional<std::string> ScriptedDesktop::FolderDialog(const std::string& folder) {
  log.push_back("folder " + folder);
  return Take(folderAnswers).value_or(std::nullopt);
}

bool ScriptedDesktop::OpenFile(const std::string& path) {
  log.push_back("start " + path);
  constexpr int kStarted = 33;
  const int code = Take(startCodes).value_or(kStarted);
  // Code 31 is reported and returns false; 32 and the default 33 return true without a report.
  if (code >= 32) {
    return true;
  }
  ReportFailedStart(*this, *this, path, code);
  return false;
}

void ScriptedDesktop::ShowMessageWithDetails(const std::string& text, const std::string& details) {
  // Empty details leave the same single log line as a plain ShowMessage.
  ShowMessage(text);
  if (!details.empty()) {
    log.push_back("details " + details);
  }
}

bool ScriptedDesktop::ShowInFolder(const std::string& path) {
  log.push_back("show in folder " + path);
  return fileManagerAnswers;
}

}  // namespace tarvolin::testing
