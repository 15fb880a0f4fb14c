#!/usr/bin/env bash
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
[ "$("$root/usr/bin/tarvolin" --version)" = "tarvolin $version" ] ||
  fail "the packaged tarvolin does not run"
scan=$("$root/usr/bin/tarvolin-cli" scan "$fixtures/cli_site/index.htm" --json --quiet)
grep -qF '"bytes": 5' <<<"$scan" || fail "the packaged tarvolin-cli does not scan a page: $scan"
help=$(XDG_CONFIG_HOME=$work/config "$root/usr/bin/tarvolin-cli" --help)
grep -qxF "    $work/config/tarvolin/" <<<"$help" ||
  fail "the packaged program would keep its settings beside itself"

"${dpkg[@]}" --force-depends -r tarvolin >/dev/null 2>&1 || fail "dpkg -r"
left=$(find "$root/usr" -type f 2>/dev/null || true)
[ -z "$left" ] || fail "files left after removal: $left"

if command -v lintian >/dev/null; then
  report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $report"
else
  echo "lintian is not installed: the package is not checked by it"
fi
echo "package: $(basename "$deb") builds, installs, runs and is removed cleanly"
