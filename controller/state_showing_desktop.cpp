// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/state_showing_desktop.h"

namespace tarvolin {

// Each request here first calls show_ and then goes to the wrapped desktop, whose answer comes
// back unchanged. The order matters: a box opened first would stand before an outdated window.
// WindowController passes a show_ that reads its vouched_ flag at the moment of the call, so the
// flag must be right before a request is made.
void StateShowingDesktop::ShowMessage(const std::string& text) {
  show_();
  desktop_.ShowMessage(text);
}

bool StateShowingDesktop::Confirm(const std::string& text) {
  show_();
  return desktop_.Confirm(text);
}

int StateShowingDesktop::Choose(const std::string& text, const std::array<std::string, 3>& buttons,
                                int defaultButton) {
  show_();
  return desktop_.Choose(text, buttons, defaultButton);
}

void StateShowingDesktop::Information(const std::string& text) {
  show_();
  desktop_.Information(text);
}

void StateShowingDesktop::Error(const std::string& text) {
  show_();
  desktop_.Error(text);
}

// After running out of memory the controller clears vouched_ before it calls this, so the view
// does not take its contents for unchanged.
void StateShowingDesktop::ShowException(const std::string& text) {
  show_();
  desktop_.ShowException(text);
}

void StateShowingDesktop::ShowMessageWithDetails(const std::string& text,
                                                 const std::string& details) {
  show_();
  desktop_.ShowMessageWithDetails(text, details);
}

std::optional<std::string> StateShowingDesktop::OpenDialog(const std::string& fileName) {
  show_();
  return desktop_.OpenDialog(fileName);
}

std::optional<std::string> StateShowingDesktop::SaveDialog(const std::string& fileName,
                                                           SaveTarget target) {
  show_();
  return desktop_.SaveDialog(fileName, target);
}

std::optional<std::string> StateShowingDesktop::FolderDialog(const std::string& folder) {
  show_();
  return desktop_.FolderDialog(folder);
}

// The state is shown before a file is opened too, while ShowInFolder passes straight through.
bool StateShowingDesktop::OpenFile(const std::string& path) {
  show_();
  return desktop_.OpenFile(path);
}

}  // namespace tarvolin
