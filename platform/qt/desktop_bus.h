// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window asks of the desktop over the session's D-Bus: notifications and the file
// manager.
#pragma once

#include <QString>

namespace tarvolin {

// The desktop entry the notifications and the window name.
inline constexpr char16_t kDesktopEntry[] = u"org.tarvolin.Tarvolin";

// Sends a notification (org.freedesktop.Notifications) with the program's name and icon; it does
// not wait for the answer. False when there is no session bus.
bool SendNotification(const QString& summary, const QString& body);

// Has the file manager (org.freedesktop.FileManager1) show the file, selected, in its folder;
// false when none answered within kFileManagerMs.
bool ShowItemInFileManager(const QString& absoluteHostFile);

inline constexpr int kFileManagerMs = 5000;

}  // namespace tarvolin
