#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window program from its start to a restart, under Wine on an X server of its own:
# end_to_end.sh PREFIX TARVOLIN_EXE WINDOW_PROBE_EXE SAMPLES WORK. tarvolin.exe starts in a folder
# of its own, takes the sample page dropped on it as a file manager drops it, copies it with F5's
# command into a new folder, and closes; started again, it shows the copied page and its marked
# files, as the state files beside it keep them.
set -eu
if [ -z "${TARVOLIN_ON_XVFB:-}" ]; then
  export TARVOLIN_ON_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" sh "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
wine_run="$here/../../cmake/wine-run.sh"
prefix=$1
program=$2
probe_exe=$3
samples=$4
work=$5
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

fail() {
  echo "end_to_end: $*" >&2
  exit 1
}
probe() {
  sh "$wine_run" "$prefix" "$probe_exe" "$@" | tr -d '\r'
}
windows_path() {
  printf 'Z:%s' "$1" | tr '/' '\\'
}
stop_wine() {
  WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
}
trap stop_wine EXIT

rm -rf "$work"
mkdir -p "$work/prog" "$work/out"
cp "$program" "$work/prog/tarvolin.exe"
cp -r "$samples/site" "$work/site"
cc -O1 -o "$work/xdnd_drop" "$here/xdnd_drop.c" -lX11
page=$(windows_path "$work/site/index.htm")

cd "$work/prog"
sh "$wine_run" "$prefix" "$work/prog/tarvolin.exe" &
app=$!
probe wait >/dev/null || fail "the window did not come up"
"$work/xdnd_drop" "$work/site/index.htm" || fail "the drop was not taken"
probe answer Tarvolin 1 >/dev/null || fail "no message after the load"
[ "$(probe text Edit1)" = "$page" ] || fail "the page path shows $(probe text Edit1)"
rows=$(probe rows ListBox2)
[ "$rows" -gt 0 ] || fail "the file list is empty"

probe command 103 >/dev/null  # "Действие со страницей и вхождениями", F5
probe save "$(windows_path "$work/out/index.htm")" >/dev/null || fail "no save dialog"
# The dialog asks before it creates a file that is not there.
probe answer "Копирование (Перемещение) HTML-странички" 6 3000 >/dev/null || true
probe answer Tarvolin 1 >/dev/null || fail "no message after the copy"
[ -f "$work/out/index.htm" ] || fail "the page was not copied"
[ -f "$work/out/logo.gif" ] || fail "the page's files were not copied"
[ "$(probe text Edit1)" = "*$page" ] || fail "the copied page is not marked"
probe close >/dev/null
wait "$app" || fail "the program ended with a failure"
[ -f "$work/prog/Tarvolin.ini" ] || fail "no settings beside the program"

sh "$wine_run" "$prefix" "$work/prog/tarvolin.exe" &
app=$!
probe wait >/dev/null || fail "the window did not come up again"
[ "$(probe text Edit1)" = "*$page" ] || fail "the restored page path is $(probe text Edit1)"
[ "$(probe rows ListBox2)" = "$rows" ] || fail "the restored file list has other rows"
probe close >/dev/null
wait "$app" || fail "the program ended with a failure after the restart"
echo "end_to_end: passed"
