#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything from scratch and runs every test (with headless Chromium for the copies that
# --rewrite makes): the whole program, then the core and the
# CLI without Qt built by Clang, then under the address and undefined-behaviour sanitizers, then
# each fuzz target for 20 seconds (two at a time), failing on any finding, then the core, the CLI
# and the Win32 window cross-built for Windows with their tests run under Wine (the window's on
# Xvfb), and its zip.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The browser test of rewritten copies: Chromium, Node and the npm packages of its lock file.
bash scripts/install-deps.sh browser
if [ ! -f tools/browser-check/node_modules/playwright-core/package.json ] ||
   [ tools/browser-check/package-lock.json -nt tools/browser-check/node_modules/.package-lock.json ]; then
  (cd tools/browser-check && npm ci --no-audit --no-fund --loglevel=error)
fi
jobs=$(nproc)
for preset in default clang asan; do
  rm -rf "build/$preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
rm -rf build/fuzz
bash scripts/fuzz.sh --all 20

bash scripts/install-deps.sh windows
rm -rf build/windows
cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
cpack --preset windows
