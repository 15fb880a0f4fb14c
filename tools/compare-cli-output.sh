#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs two tarvolin-cli builds on the same pages and tells every run whose output differs, byte
# for byte: standard output, standard error and the exit status. A change that is to keep the
# program's behaviour shows no difference.
#
# Each page is scanned as text and as JSON, with and without --web-paths, --text and --ext when
# the page's folder holds an exts.txt. A site (a folder given with --site) is copied, moved and
# deleted besides, with the options of those commands, each run on a fresh copy of the site at
# one and the same path, so that both builds see the same files and print the same paths.
#
# Usage: tools/compare-cli-output.sh [--old-json-format 1] OLD_CLI NEW_CLI [--site DIR]... [PAGE]...
#   --old-json-format 1: the old build writes the JSON of the first format, which is turned into
#     format 2 (tools/json_format_2.py) before the comparison.
#   A --site DIR runs the scans and the actions on every page (*.htm, *.html) in DIR, copied.
#   A PAGE is scanned where it lies; the actions are not run on it.
set -uo pipefail

old_json_format=2
if [[ ${1:-} == --old-json-format ]]; then
  old_json_format=${2:?--old-json-format needs 1 or 2}
  shift 2
fi
to_format_2=$(dirname "$0")/json_format_2.py
old=${1:?usage: compare-cli-output.sh OLD_CLI NEW_CLI [--site DIR]... [PAGE]...}
new=${2:?usage: compare-cli-output.sh OLD_CLI NEW_CLI [--site DIR]... [PAGE]...}
shift 2
sites=()
pages=()
while (($#)); do
  if [[ $1 == --site ]]; then
    sites+=("${2:?--site needs a folder}")
    shift 2
  else
    pages+=("$1")
    shift
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=0
differ=0

# run OUT CLI ARGS...: the output of one run, into OUT.out, OUT.err and OUT.rc.
run() {
  local out=$1 cli=$2
  shift 2
  # HOME and XDG_DATA_HOME inside the work folder: --trash moves files into a trash of its own.
  HOME=$work/home XDG_DATA_HOME=$work/home/.local/share "$cli" "$@" </dev/null \
    >"$out.out" 2>"$out.err"
  echo $? >"$out.rc"
  if [[ $cli == "$old" && $old_json_format == 1 ]]; then
    python3 "$to_format_2" <"$out.out" >"$out.out.2" && mv "$out.out.2" "$out.out"
  fi
}

same() {
  cmp -s "$1.out" "$2.out" && cmp -s "$1.err" "$2.err" && cmp -s "$1.rc" "$2.rc"
}

tell() {
  differ=$((differ + 1))
  echo "DIFFERS: $*"
}

# The scans of one page, where it lies.
scans() {
  local page=$1 dir ext=()
  dir=$(dirname "$page")
  [[ -f $dir/exts.txt ]] && ext=(--ext "$dir/exts.txt")
  local options
  for options in "" "--json" "--text" "--json --text" "--web-paths" "--web-paths --json" \
    "--web-paths --text" "--web-paths --json --text" "--quiet" \
    ${ext:+"${ext[*]}" "${ext[*]} --json" "${ext[*]} --web-paths --json"}; do
    # shellcheck disable=SC2086
    run "$work/old" "$old" scan "$page" $options
    # shellcheck disable=SC2086
    run "$work/new" "$new" scan "$page" $options
    runs=$((runs + 1))
    same "$work/old" "$work/new" || tell "scan $page $options"
  done
}

# The actions on one page of a site, each on a fresh copy at the same path: the copy, its
# destination and what the run leaves there are compared too.
actions() {
  local site=$1 page=$2 command options
  local copy=$work/site dest=$work/dest
  local commands=(
    "copy DEST" "copy DEST --json" "copy DEST --files-only --json" "copy DEST --page-only --json"
    "copy DEST --keep-case --json" "copy DEST --keep-folders --json"
    "copy DEST --web-paths --json" "copy DEST --web-paths --keep-folders --json"
    "move DEST --yes" "move DEST --yes --json" "move DEST --yes --outside --shared --linked-pages --json"
    "move DEST --yes --keep-folders --web-paths --json" "move DEST --yes --files-only --json"
    "delete --yes" "delete --yes --json" "delete --yes --outside --shared --linked-pages --json"
    "delete --yes --trash --json" "delete --yes --page-only --json" "delete --yes --web-paths --json"
  )
  for command in "${commands[@]}"; do
    local build
    for build in old new; do
      rm -rf "$copy" "$dest" "${work:?}/home"
      cp -a "$site" "$copy"
      mkdir -p "$dest" "$work/home"
      local cli=$old
      [[ $build == new ]] && cli=$new
      local verb=${command%% *} rest=${command#* }
      [[ $rest == "$command" ]] && rest=
      rest=${rest//DEST/$dest}
      # shellcheck disable=SC2086
      run "$work/$build" "$cli" "$verb" "$copy/$page" $rest
      (cd "$work" && find site dest home -printf '%P %s %y\n' 2>/dev/null | sort) >>"$work/$build.out"
    done
    runs=$((runs + 1))
    same "$work/old" "$work/new" || tell "$command on $site/$page"
  done
}

for page in "${pages[@]}"; do
  scans "$page"
done
for site in "${sites[@]}"; do
  while IFS= read -r page; do
    scans "$site/$page"
    actions "$site" "$page"
  done < <(cd "$site" && find . -iname '*.htm' -o -iname '*.html' | sed 's|^\./||' | sort)
done
echo "$runs runs, $differ differ"
((differ == 0))
