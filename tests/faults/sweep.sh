#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails every system call of tarvolin-cli's copy, move, delete and trash, one occurrence at a time,
# and checks what is left on the disk after each run (see sweep.py).
# Usage: tests/faults/sweep.sh [--all | --sample N] [--jobs J] [CLI]
# CLI defaults to the default preset's build; without --all a fixed sample of 300 runs is made.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
args=()
cli=$here/../../build/default/cli/tarvolin-cli
while (($#)); do
  case $1 in
    --all) args+=(--all) ;;
    --sample | --jobs | --seed) args+=("$1" "$2"); shift ;;
    *) cli=$1 ;;
  esac
  shift
done
exec python3 "$here/sweep.py" "$cli" "${args[@]}"
