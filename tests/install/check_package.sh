#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack, checks its control data, installs it with dpkg into a
# throw-away root, runs the installed CLI, removes it again, and has lintian look at it.
# Usage: check_package.sh CPACK BUILD_DIR VERSION FIXTURES
set -euo pipefail
cpack=$1 build=$2 version=$3 fixtures=$4

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$work/out/tarvolin_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"

[ "$(dpkg-deb -f "$deb" Package)" = tarvolin ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for needed in xdg-utils qt6-translations-l10n qt6-qpa-plugins libqt6widgets6 libqt6core6 libc6 \
  libstdc++6; do
  grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg=(dpkg "--root=$root" "--log=$work/dpkg.log")
# The throw-away root has none of the dependencies; this host provides them to run the CLI.
"${dpkg[@]}" --force-depends -i "$deb" >/dev/null 2>&1 || fail "dpkg -i"
status=$("${dpkg[@]}" -s tarvolin)
grep -qxF "Status: install ok installed" <<<"$status" || fail "not installed: $status"
for program in tarvolin tarvolin-cli; do
  [[ $(file "$root/usr/bin/$program") == *", stripped"* ]] || fail "$program is not stripped"
done
for completion in bash-completion/completions/tarvolin-cli zsh/vendor-completions/_tarvolin-cli \
  fish/vendor_completions.d/tarvolin-cli.fish; do
  [ -f "$root/usr/share/$completion" ] || fail "the package lacks $completion"
done
[ "$("$root/usr/bin/tarvolin" --version)" = "tarvolin $version" ] ||
  fail "the packaged tarvolin does not run"
scan=$("$root/usr/bin/tarvolin-cli" scan "$fixtures/cli_site/index.htm" --json --quiet)
grep -qF '"bytes": 5' <<<"$scan" || fail "the packaged tarvolin-cli does not scan a page: $scan"
help=$(XDG_CONFIG_HOME=$work/config "$root/usr/bin/tarvolin-cli" --help)
grep -qxF "    $work/config/tarvolin/" <<<"$help" ||
  fail "the packaged program would keep its settings beside itself"

# The binaries carry the distribution's hardening: PIE, read-only relocations bound at start,
# the stack protector and the checked calls.
for program in tarvolin tarvolin-cli; do
  binary=$root/usr/bin/$program
  headers=$(readelf -h -d -W "$binary")
  grep -qE 'Type: +DYN' <<<"$headers" || fail "$program is not position-independent"
  grep -qE '\(FLAGS\).*BIND_NOW' <<<"$headers" || fail "$program is not bound at start"
  grep -qE '\(FLAGS_1\).*PIE' <<<"$headers" || fail "$program is not marked PIE"
  segments=$(readelf -l -W "$binary")
  grep -q GNU_RELRO <<<"$segments" || fail "$program has no read-only relocations"
  symbols=$(readelf --dyn-syms -W "$binary")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
done
# The checked calls: the CLI formats numbers into buffers of known size; the window leaves
# nothing to check at run time (packaging/lintian-overrides), so its build's flags tell.
symbols=$(readelf --dyn-syms -W "$root/usr/bin/tarvolin-cli")
grep -qE '__[a-z0-9_]+_chk@' <<<"$symbols" || fail "tarvolin-cli calls no checked function"
grep -qF -- '-D_FORTIFY_SOURCE=2' "$build/ui/CMakeFiles/tarvolin_ui.dir/flags.make" ||
  fail "the window is built without -D_FORTIFY_SOURCE=2"

"${dpkg[@]}" --force-depends -r tarvolin >/dev/null 2>&1 || fail "dpkg -r"
left=$(find "$root/usr" -type f 2>/dev/null || true)
[ -z "$left" ] || fail "files left after removal: $left"

if command -v lintian >/dev/null; then
  # Every tag fails, the pedantic and informational ones too.
  report=$(lintian --pedantic -I --fail-on error,warning,info,pedantic "$deb" 2>&1) ||
    fail "lintian: $report"
  tags=$(grep -E '^[EWIPXO]: ' <<<"$report" || true)
  [ -z "$tags" ] || fail "lintian --pedantic -I: $tags"
  # The one tag overridden is the one packaging/lintian-overrides explains.
  overridden=$(lintian --pedantic -I --show-overrides "$deb" 2>&1 | grep -E '^O: ' || true)
  [ "$overridden" = "O: tarvolin: hardening-no-fortify-functions [usr/bin/tarvolin]" ] ||
    fail "lintian overrides other tags: $overridden"
else
  echo "lintian is not installed: the package is not checked by it"
fi
echo "package: $(basename "$deb") builds, installs, runs and is removed cleanly"
