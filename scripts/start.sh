#!/usr/bin/env bash
# Builds the program and starts its window; samples/site/index.htm is a page to open (F4) or to
# drop on the window. The build lives in build/app, beside which the program keeps its settings
# and state files between runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/app -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVOLIN_TESTS=OFF \
  -DTARVOLIN_BENCH=OFF
cmake --build build/app -j "$(nproc)" --target tarvolin tarvolin-cli
exec build/app/app/tarvolin
