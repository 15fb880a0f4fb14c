#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine on an X server of its own: wine_on_xvfb.sh PREFIX PROGRAM
# [ARGUMENT...]. The window tests need a display; xvfb-run picks a free one. PREFIX is a Wine
# prefix for the programs with windows only: Wine's desktop process, started by the first window,
# keeps the display it was started on, so programs without one must not start it. Its server is
# stopped at the end, so that the next run starts afresh on its own display. The program's windows
# are left unmanaged: with no window manager on the server, Wine would wait two seconds for one at
# every window it hides. A program that crashes ends there, without Wine's debugger, which would
# wait for a terminal.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${TARVOLIN_ON_XVFB:-}" ]; then
  export TARVOLIN_ON_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" sh "$0" "$@"
fi
wine_run="$here/../../cmake/wine-run.sh"
prefix=$1
program=$2
name=$(basename "$program")
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
status=0
sh "$wine_run" "$prefix" reg delete \
  "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug" /v Debugger /f >/dev/null 2>&1 || true
sh "$wine_run" "$prefix" reg add "HKCU\\Software\\Wine\\AppDefaults\\$name\\X11 Driver" \
  /v Managed /d N /f >/dev/null 2>&1 || true
sh "$wine_run" "$@" || status=$?
WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
exit "$status"
