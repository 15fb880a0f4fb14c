#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR and checks what lands where: exactly the expected
# files, the icons of their sizes, manual pages that name every option of --help, and the menu
# entry and AppStream data as their validators see them.
# Usage: check_install.sh CMAKE BUILD_DIR FIXTURES window|no-window
set -euo pipefail
cmake=$1 build=$2 fixtures=$3 window=$4
id=org.tarvolin.Tarvolin

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$root/usr

expected=(bin/tarvolin-cli share/man/man1/tarvolin-cli.1.gz share/doc/tarvolin/copyright
          share/doc/tarvolin/changelog.gz share/bash-completion/completions/tarvolin-cli
          share/zsh/vendor-completions/_tarvolin-cli
          share/fish/vendor_completions.d/tarvolin-cli.fish)
sizes=(16 32 48 64 128 256)
if [ "$window" = window ]; then
  expected+=(bin/tarvolin share/man/man1/tarvolin.1.gz share/applications/$id.desktop
             share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg
             share/lintian/overrides/tarvolin)
  for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
  done
fi
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$usr" && find . -type f | sed 's|^\./||' | sort) ||
  fail "the installed files differ from the expected ones (< expected, > installed)"

for program in "$usr"/bin/*; do
  [ -x "$program" ] || fail "$program is not executable"
done
"$usr/bin/tarvolin-cli" scan "$fixtures/cli_site/index.htm" --quiet ||
  fail "the installed tarvolin-cli does not scan a page"

# Every option --help names is in the manual page (written there as \-\-name).
manual=$(gzip -dc "$usr/share/man/man1/tarvolin-cli.1.gz")
help=$("$usr/bin/tarvolin-cli" --help)
for option in $(grep -o -- '--[a-z-]*' <<<"$help" | sort -u); do
  grep -qF -- "${option//-/\\-}" <<<"$manual" || fail "the manual page lacks $option"
done
gzip -t "$usr"/share/man/man1/*.gz "$usr/share/doc/tarvolin/changelog.gz"

version=$("$usr/bin/tarvolin-cli" --version | sed -n 1p)
version=${version#tarvolin-cli }

if [ "$window" = window ]; then
  [ "$("$usr/bin/tarvolin" --version)" = "tarvolin $version" ] || fail "tarvolin --version"
  grep -qF "<release version=\"$version\"" "$usr/share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream data do not name version $version"
  # Installed with its menu entry, the program keeps its settings in the user's configuration
  # even though this folder is writable; --help says so.
  help=$(XDG_CONFIG_HOME=$root/config "$usr/bin/tarvolin-cli" --help)
  grep -qxF "    $root/config/tarvolin/" <<<"$help" ||
    fail "an installed program does not choose \$XDG_CONFIG_HOME/tarvolin/"
  for size in "${sizes[@]}"; do
    icon=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ $(file "$icon") == *"PNG image data, $size x $size,"* ]] || fail "$icon is not $size x $size"
  done
  grep -qF "Exec=tarvolin %f" "$usr/share/applications/$id.desktop" || fail "the menu entry runs no tarvolin"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
  else
    echo "desktop-file-validate is not installed: the menu entry is not validated"
  fi
  if command -v appstreamcli >/dev/null; then
    # Pedantic too; only its hint on the upper-case letter of the id stays, which the desktop
    # entry's name, the window's class and the icons share.
    metainfo=$usr/share/metainfo/$id.metainfo.xml
    report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) ||
      fail "appstreamcli: $report"
    others=$(grep -E '^[EWIP]: ' <<<"$report" | grep -vF ": cid-contains-uppercase-letter $id" ||
      true)
    [ -z "$others" ] || fail "appstreamcli --pedantic: $others"
    # Each screenshot it shows is one of the repository's.
    shots=$(sed -nE 's|.*<image>https://[^<]*/docs/screenshots/([^<]*)</image>.*|\1|p' "$metainfo")
    [ "$(wc -w <<<"$shots")" -ge 2 ] || fail "the AppStream data show no light and dark screenshots"
    for shot in $shots; do
      [ -f "$(dirname "$0")/../../docs/screenshots/$shot" ] ||
        fail "the AppStream data show $shot, which docs/screenshots lacks"
    done
    grep -qE "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\">" "$metainfo" ||
      fail "the AppStream data do not date release $version"
    grep -qxF "  <project_license>GPL-3.0-or-later</project_license>" "$metainfo" ||
      fail "the AppStream data name no project licence"
  else
    echo "appstreamcli is not installed: the AppStream data are not validated"
  fi
else
  # Without an installed menu entry it is a portable copy: settings beside the program.
  help=$("$usr/bin/tarvolin-cli" --help)
  grep -qxF "    $usr/bin/" <<<"$help" || fail "a portable copy does not keep its settings beside itself"
fi
echo "installed tree: ${#expected[@]} files as expected"
