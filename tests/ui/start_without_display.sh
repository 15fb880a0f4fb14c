#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/start.sh on a machine without a display: one line saying what to do instead, exit 1,
# and the window is never started. The install and build steps are stood in for by no-ops.
set -uo pipefail
repo=$1
shims=$(mktemp -d)
trap 'rm -rf "$shims"' EXIT
for tool in cmake dpkg-query; do
  printf '#!/bin/sh\n[ "$(basename "$0")" = dpkg-query ] && printf "install ok installed"\nexit 0\n' \
    >"$shims/$tool"
  chmod +x "$shims/$tool"
done
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$shims:$PATH" \
  bash "$repo/scripts/start.sh" 2>&1)
status=$?
echo "$output"
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || { echo "expected one line"; exit 1; }
for word in xvfb-run tarvolin-cli; do
  [[ $output == *"$word"* ]] || { echo "the line does not name $word"; exit 1; }
done
