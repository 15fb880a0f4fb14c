#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and starts its window; samples/site/index.htm is a page to open (F4) or to
# drop on the window. The build lives in build/app, beside which the program keeps its settings
# and state files between runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/app -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVOLIN_TESTS=OFF \
  -DTARVOLIN_BENCH=OFF
cmake --build build/app -j "$(nproc)" --target tarvolin tarvolin-cli
# The window needs a display; without one Qt would abort.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display for the window: run 'xvfb-run bash scripts/start.sh'," \
    "or use build/app/cli/tarvolin-cli without a window." >&2
  exit 1
fi
exec build/app/app/tarvolin
