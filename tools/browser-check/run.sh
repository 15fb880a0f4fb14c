#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser check: installs what it needs (Debian's chromium, the npm
# packages of package-lock.json, the manuals of pages.tsv, a tarvolin-cli when
# build/ has none), then runs check.mjs with the arguments given.
#
#   bash tools/browser-check/run.sh                       # pages.tsv, the newest CLI in build/
#   bash tools/browser-check/run.sh --cli PATH --json report.json
#   bash tools/browser-check/run.sh --kind mine '/some/site/**/*.html' --sample 20
#
# Without --pages or --kind it checks the pages of pages.tsv.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"

# The manuals pages.tsv samples.
manuals=(python3.11-doc libglfw3-doc libreoffice-help-en-us gimp-help-en)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

apt_updated=0
apt_install() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "run.sh: installing ${missing[*]}" >&2
  # Another apt may be running: wait for its lock rather than fail.
  if [ "$apt_updated" -eq 0 ]; then
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
    apt_updated=1
  fi
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=900 "${missing[@]}"
}

own_pages=0
own_cli=0
for a in "$@"; do
  case "$a" in
    --pages|--kind) own_pages=1 ;;
    --cli) own_cli=1 ;;
    --help|-h) exec node "$here/check.mjs" --help ;;
  esac
done

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then apt_install nodejs npm; fi
apt_install chromium
[ "$own_pages" -eq 1 ] || apt_install "${manuals[@]}"

if [ ! -f "$here/node_modules/playwright-core/package.json" ] || [ ! -f "$here/node_modules/pngjs/package.json" ] \
    || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

if [ "$own_cli" -eq 0 ] && ! compgen -G "$repo/build/*/cli/tarvolin-cli" >/dev/null; then
  echo "run.sh: no tarvolin-cli in build/: building build/browser-check" >&2
  cmake -S "$repo" -B "$repo/build/browser-check" -DCMAKE_BUILD_TYPE=Release -DTARVOLIN_WINDOW=OFF \
    -DTARVOLIN_TESTS=OFF -DTARVOLIN_BENCH=OFF >/dev/null
  cmake --build "$repo/build/browser-check" --target tarvolin-cli -j "$(nproc)" >/dev/null
fi

args=("$@")
[ "$own_pages" -eq 1 ] || args+=(--pages "$here/pages.tsv")
exec node "$here/check.mjs" "${args[@]}"
