#!/usr/bin/env bash
# Builds the program from scratch and analyses the sample page.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
rm -rf build/default
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target tarvolin-cli
exec build/default/cli/tarvolin-cli scan samples/site/index.htm
