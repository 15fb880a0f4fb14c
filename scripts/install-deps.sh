#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, when they are missing.
# Usage: install-deps.sh [windows | browser]
set -euo pipefail

# libclang-rt-14-dev: the sanitizer and libFuzzer runtimes, which clang only recommends.
packages=(cmake g++ clang libclang-rt-14-dev make pkg-config qt6-base-dev libgl-dev libgtest-dev
          libgmock-dev libbenchmark-dev fonts-dejavu-core nlohmann-json3-dev
          qt6-translations-l10n
          # the fault tests inject failed system calls; the sweep of them is a Python script
          strace python3
          # the JSON Schema of tarvolin-cli's report is checked against real output
          python3-jsonschema
          # Unicode's data, from which the checked-in letter-case table is checked
          unicode-data
          # installing and packaging: checks of the installed files, the Debian package
          desktop-file-utils appstream dpkg-dev file lintian
          # the window's tests of D-Bus run a session bus of their own; the screenshots of the
          # README are taken on a virtual X display
          dbus xvfb xauth
          # the shells whose completions of tarvolin-cli are loaded by the tests
          fish zsh)
# "windows": what the Windows cross build and its tests under Wine need instead; only the test
# command asks for it.
if [ "${1:-}" = windows ]; then
  # xvfb: the X server of the window tests under Wine; libx11-dev: the drop of their end-to-end run
  packages=(g++-mingw-w64-x86-64-posix wine64 googletest nlohmann-json3-dev xvfb xauth gcc libx11-dev)
fi
# "browser": headless Chromium and Node for the test of rewritten copies (the npm packages of
# tools/browser-check come from its lock file).
if [ "${1:-}" = browser ]; then
  packages=(chromium)
  # A Node installed otherwise (with its own npm) serves as well.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # Another apt may hold the package lock: wait for it rather than fail.
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends \
    "${missing[@]}"
fi
