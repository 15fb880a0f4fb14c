#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Loads the completions of packaging/completions in bash and fish and asks them what they offer:
# the commands, the options of each command, file names for pages and for --ext, nothing after
# "--" that looks like an option; every option --help names is offered somewhere. zsh's is asked
# what it hands to zsh's own completion functions. Without fish or zsh the test is skipped
# (status 77) after the bash cases.
# Usage: check_completions.sh CLI COMPLETIONS_DIR
set -uo pipefail
export LC_ALL=C
cli=$1 dir=$(cd "$2" && pwd) || exit 1
failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/page one.htm" "$work/list.txt"
mkdir "$work/out"
cd "$work" || exit 1

# The options of --help's list: the lines that start with them.
options=$("$cli" --help | grep -oE -- '^ +(-h, )?--[a-z][a-z-]*' | grep -o -- '--[a-z-]*' | sort -u)
[ -n "$options" ] || fail "--help names no option"

# bash: what _tarvolin_cli offers for the words given, the last one the word under the cursor;
# sorted, on one line.
# shellcheck source=/dev/null
source "$dir/tarvolin-cli.bash"
complete -p tarvolin-cli | grep -q -- '-F _tarvolin_cli' || fail "bash: no completion for tarvolin-cli"
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _tarvolin_cli 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
expect_bash() {
  local want=$1
  shift
  local got
  got=$(offered "$@")
  [ "$got" = "$want" ] || fail "bash: [$*] offers [$got], not [$want]"
}
expect_bash "check copy delete move scan" tarvolin-cli ''
expect_bash "check" tarvolin-cli ch
expect_bash "scan" tarvolin-cli s
expect_bash "scan" tarvolin-cli --json sc
expect_bash "--text" tarvolin-cli scan --te
expect_bash "--trash" tarvolin-cli delete --t
expect_bash "" tarvolin-cli copy --t
expect_bash "--keep-case --keep-folders" tarvolin-cli move --keep
expect_bash "--from" tarvolin-cli --json scan page.htm --f
expect_bash "--files-only --from" tarvolin-cli copy --f
expect_bash "--from" tarvolin-cli delete a.htm b.htm --fr
expect_bash "--depth" tarvolin-cli check --d
expect_bash "--orphans" tarvolin-cli check --o
expect_bash "" tarvolin-cli check --t
expect_bash "" tarvolin-cli check --depth ''
expect_bash "page one.htm" tarvolin-cli check --depth 2 pa
expect_bash "out" tarvolin-cli move 'page one.htm' 'page one.htm' o
expect_bash "page one.htm" tarvolin-cli scan pa
expect_bash "out" tarvolin-cli copy 'page one.htm' o
expect_bash "list.txt" tarvolin-cli scan --ext l
expect_bash "list.txt" tarvolin-cli scan --ext = l
expect_bash "- list.txt out page one.htm" tarvolin-cli scan --from ''
expect_bash "-" tarvolin-cli scan --from -
expect_bash "" tarvolin-cli scan -- --j
for option in $options; do
  all="$(offered tarvolin-cli '') $(for c in scan check copy move delete; do offered tarvolin-cli "$c" --; echo; done) $(offered tarvolin-cli -)"
  grep -qw -- "$option" <<<"$all" || fail "bash offers no $option"
done

skipped=
if command -v fish >/dev/null; then
  # fish: the words offered for the command line, sorted, on one line.
  fish_offered() {
    fish --no-config -c "source '$dir/tarvolin-cli.fish'; complete -C '$1'" | cut -f1 | sort |
      tr '\n' ' ' | sed 's/ $//'
  }
  expect_fish() {
    local got
    got=$(fish_offered "$2")
    [ "$got" = "$1" ] || fail "fish: [$2] offers [$got], not [$1]"
  }
  expect_fish "check copy delete move scan" "tarvolin-cli "
  expect_fish "--depth" "tarvolin-cli check --de"
  expect_fish "--from" "tarvolin-cli move --fr"
  expect_fish "--text" "tarvolin-cli scan --te"
  expect_fish "--trash" "tarvolin-cli delete --tr"
  expect_fish "--keep-case --keep-folders" "tarvolin-cli move --keep"
  expect_fish "page one.htm" "tarvolin-cli scan pa"
  expect_fish "list.txt" "tarvolin-cli scan --ext l"
  all=$(for c in scan check copy move delete; do fish_offered "tarvolin-cli $c -"; echo; done)
  for option in $options; do
    grep -qw -- "$option" <<<"$all" || fail "fish offers no $option"
  done
else
  echo "fish is not installed: its completion is not checked"
  skipped=1
fi

if command -v zsh >/dev/null; then
  zsh -n "$dir/_tarvolin-cli" || fail "zsh: the completion does not parse"
  # What _tarvolin-cli hands to zsh's _arguments or _describe (stand-ins that print their
  # arguments) for the words given, the last one under the cursor.
  zsh_offered() {
    zsh -f -c '
      _arguments() { print -r -- "arguments $*"; }
      _describe() { print -r -- "describe $*"; }
      source "$1" >/dev/null
      shift
      words=("$@")
      CURRENT=$#
      PREFIX=${@[-1]}
      _tarvolin-cli' zsh "$dir/_tarvolin-cli" "$@"
  }
  expect_zsh() {
    local want=$1 got
    shift
    got=$(zsh_offered "$@")
    [[ $got == *"$want"* ]] || fail "zsh: [$*] hands on [$got], not [$want]"
  }
  expect_zsh "describe -t commands command commands" tarvolin-cli ''
  expect_zsh "--text[" tarvolin-cli --json scan ''
  expect_zsh "--from=[" tarvolin-cli scan a.htm --f
  expect_zsh "--trash[" tarvolin-cli --ext list.txt delete --t
  expect_zsh "*:page or destination:_files" tarvolin-cli copy a.htm ''
  expect_zsh "--from=[" tarvolin-cli delete a.htm --f
  expect_zsh "--orphans[" tarvolin-cli check site --o
  [[ $(zsh_offered tarvolin-cli check --d) != *"--trash["* ]] || fail "zsh offers --trash to check"
  [[ $(zsh_offered tarvolin-cli copy --t) != *"--trash["* ]] || fail "zsh offers --trash to copy"
  all=$(for c in scan check copy move delete; do zsh_offered tarvolin-cli "$c" -; done)
  for option in $options; do
    grep -qE -- "(^| |[)}'])$option(\[|=)" <<<"$all" || fail "zsh offers no $option"
  done
else
  echo "zsh is not installed: its completion is not checked"
  skipped=1
fi

[ "$failed" = 0 ] || exit 1
[ -z "$skipped" ] || exit 77
echo "completions: bash and fish offer the commands, options and files; zsh parses"
