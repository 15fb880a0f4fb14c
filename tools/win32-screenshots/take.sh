#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The screenshots of the Windows window in docs/screenshots/windows-*.png, taken under Wine on an
# Xvfb screen: take.sh BUILD_DIR (the windows preset's, with tarvolin.exe and window_probe.exe
# built). The window shows the sample page on each of its four tabs, maximized in a Wine desktop
# of 1024x700, which draws its caption bar. The prefix of the screenshots is its own: every
# program in it runs in that desktop, the probe that answers the window too.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
if [ -z "${TARVOLIN_ON_XVFB:-}" ]; then
  export TARVOLIN_ON_XVFB=1
  screen_dir=$(mktemp -d)
  export TARVOLIN_SCREEN_DIR="$screen_dir"
  exec xvfb-run -a -s "-screen 0 1024x700x24 -nolisten tcp -fbdir $screen_dir" sh "$0" "$@"
fi
prefix="$build/wine-shots"
wine_run="$source_dir/cmake/wine-run.sh"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
work=$(mktemp -d)
trap 'WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/prog"
cp "$build/ui_win32/tarvolin.exe" "$work/prog/"
probe() {
  sh "$wine_run" "$prefix" "$build/tests/ui_win32/window_probe.exe" "$@" | tr -d '\r'
}
# The page lies in C:\site, where a Windows user would keep it; the reg calls make the prefix.
page='C:\site\index.htm'
sh "$wine_run" "$prefix" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d tarvolin /f \
  >/dev/null 2>&1
sh "$wine_run" "$prefix" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v tarvolin \
  /d 1024x700 /f >/dev/null 2>&1
rm -rf "$prefix/drive_c/site"
cp -r "$source_dir/samples/site" "$prefix/drive_c/site"
cd "$work/prog"
sh "$wine_run" "$prefix" "$work/prog/tarvolin.exe" "$page" &
probe answer Tarvolin 1 >/dev/null
sleep 1
for tab in 0 1 2 3; do
  name=$(echo "files text links settings" | cut -d' ' -f$((tab + 1)))
  probe tab "$tab" >/dev/null
  sleep 1
  python3 "$here/xwd_to_png.py" "$TARVOLIN_SCREEN_DIR/Xvfb_screen0" \
    "$source_dir/docs/screenshots/windows-$name.png"
done
# The action choice warns in red while it deletes.
probe tab 0 >/dev/null
probe click RG2.2 >/dev/null
sleep 1
python3 "$here/xwd_to_png.py" "$TARVOLIN_SCREEN_DIR/Xvfb_screen0" \
  "$source_dir/docs/screenshots/windows-delete.png" 0 0 520 130
probe click RG2.0 >/dev/null
probe close >/dev/null
probe gone >/dev/null
