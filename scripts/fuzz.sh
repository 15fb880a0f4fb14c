#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs fuzz targets of tests/fuzz, built with the fuzz preset (Clang, ASan, UBSan), on a copy of
# their seed corpus in build/fuzz, so that the tree stays clean; fails on any finding.
#   bash scripts/fuzz.sh TARGET MINUTES   one target for that many minutes
#   bash scripts/fuzz.sh --all SECONDS    every target for that many seconds, two at a time
# A finding is kept in build/fuzz/findings/TARGET/, the log in build/fuzz/logs/TARGET.log.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(fuzz_page_fake fuzz_page_posix fuzz_actions fuzz_ini fuzz_state_files fuzz_text_maps
  fuzz_scan_reference fuzz_style_sheets)
build=build/fuzz

usage() {
  echo "usage: $0 TARGET MINUTES | --all SECONDS   (targets: ${targets[*]})" >&2
  exit 2
}

# run_target TARGET SECONDS: one run on a fresh copy of the seeds; prints its closing numbers.
run_target() {
  local target=$1 seconds=$2
  local corpus=$build/corpus/$target findings=$build/findings/$target log=$build/logs/$target.log
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings" "$build/logs"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  if (cd "$build" && "tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="findings/$target/" "corpus/$target") >"$log" 2>&1; then
    echo "$target: ok, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs," \
      "$(grep -o 'cov: [0-9]*' "$log" | tail -1)"
  else
    echo "$target: FAILED, see $log and $findings/" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}

[ $# -eq 2 ] || usage
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 2
if [ "$1" = --all ]; then
  export -f run_target
  export build
  printf '%s\n' "${targets[@]}" | xargs -P 2 -I{} bash -c 'run_target "$1" "$2"' _ {} "$2"
else
  [[ " ${targets[*]} " == *" $1 "* ]] || usage
  run_target "$1" $(($2 * 60))
fi
