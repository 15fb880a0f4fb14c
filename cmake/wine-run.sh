#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine: wine-run.sh PREFIX PROGRAM [ARGUMENT...]. The Wine prefix
# PREFIX is made on first use, once, however many tests start at the same time; Wine's messages
# and its offers to install Mono and Gecko stay off.
set -eu
prefix=$1
shift
case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [ ! -f "$prefix/.ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  flock "$prefix.lock" sh -c \
    '[ -f "$WINEPREFIX/.ready" ] || { "$1" wineboot -i >/dev/null 2>&1 && touch "$WINEPREFIX/.ready"; }' \
    sh "$wine"
fi
exec "$wine" "$@"
