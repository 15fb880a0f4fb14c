// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 API of the window: the wide-character calls of Windows 10 and the common controls of
// version 6, with windows.h first. The macros that would rename the file system's methods
// (CopyFile, DeleteFile, CreateDirectory) are dropped.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#undef CopyFile
#undef DeleteFile
#undef CreateDirectory
