#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# "Open with" twice: the first tarvolin FILE opens the window, a second one hands its file to that
# window over the local socket and ends at once, and so does a second start without a file; the
# window goes on. A socket folder of the test's own (TMPDIR) keeps it apart from other windows.
set -uo pipefail
program=$1
work=$(mktemp -d)
first=
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$1"
  [ -f "$work/first.log" ] && cat "$work/first.log"
  exit 1
}
mkdir -p "$work/app" "$work/tmp" "$work/site"
cp "$program" "$work/app/tarvolin"
printf '<img src="a.gif">\n' >"$work/site/index.htm"
printf 'gif' >"$work/site/a.gif"
export TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tarvolin-test-bus

"$work/app/tarvolin" "$work/site/index.htm" >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 300); do
  compgen -G "$work/tmp/tarvolin-*" >/dev/null && break
  kill -0 "$first" 2>/dev/null || fail "the first window ended before it listened"
  sleep 0.1
done
compgen -G "$work/tmp/tarvolin-*" >/dev/null || fail "the first window does not listen"

for args in "$work/site/index.htm" ""; do
  start=$(date +%s)
  # shellcheck disable=SC2086 # no file: no argument
  timeout 20 "$work/app/tarvolin" ${args:+"$args"} >"$work/second.log" 2>&1
  status=$?
  [ "$status" -eq 0 ] || fail "a second start (${args:-no file}) did not hand over: status $status"
  (($(date +%s) - start <= 10)) || fail "a second start took more than 10 s"
  kill -0 "$first" 2>/dev/null || fail "the first window ended"
done
echo "the second starts were handed to the first window"
