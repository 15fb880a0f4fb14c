#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The scan's time and peak memory as the page grows: pages of some 5, 10, 20, 40 and 80 MB of the
# benchmark's shape (5,000 files named, references in proportion to the lines), and the page of
# ten million one-letter lines. Each size's best of RUNS counts; "x prev" is the time against the
# page of half the size, which a linear scan keeps near 2.
# Usage: bench/scaling_pages.sh BUILD_DIR [RUNS] [CLI]   (CLI: another tarvolin-cli to measure, e.g. an
# older build's, with this build's make_site)
set -euo pipefail

build=${1:?usage: bench/scaling_pages.sh BUILD_DIR [RUNS] [CLI]}
runs=${2:-3}
cli=${3:-$build/cli/tarvolin-cli}
root=${TMPDIR:-/tmp}/tarvolin-bench-scaling

# best_run PAGE: "wall user+sys peakKB" of the fastest of the runs.
best_run() {
  local page=$1 best="" line
  for ((run = 0; run < runs; run++)); do
    line=$(/usr/bin/time -f "%e %U %S %M" "$cli" scan "$page" 2>&1 >/dev/null | tail -1)
    line=$(awk '{ printf "%.3f %.3f %d", $1, $2 + $3, $4 }' <<<"$line")
    if [[ -z $best ]] || awk -v a="$line" -v b="$best" 'BEGIN { split(a, x); split(b, y); exit !(x[1] < y[1]) }'; then
      best=$line
    fi
  done
  echo "$best"
}

# report PAGE LINES PREVIOUS_WALL: one row of the table; prints the wall time for the next row.
report() {
  local page=$1 lines=$2 previous=$3 bytes result
  bytes=$(stat -c %s "$page")
  result=$(best_run "$page")
  awk -v b="$bytes" -v l="$lines" -v r="$result" -v p="$previous" 'BEGIN {
    split(r, x); mb = b / 1e6; peak = x[3] / 1024;
    budget13 = (1.3 * b + 16 * l) / 1048576; budget15 = (1.5 * b + 16 * l) / 1048576;
    printf "%7.1f MB %9d lines   %7.3f s wall %7.3f s cpu   %s   peak %7.1f MB  (1.3x+16B/line %6.1f, 1.5x+16B/line %6.1f)\n",
      mb, l, x[1], x[2], (p > 0 ? sprintf("x prev %.2f", x[1] / p) : "           "), peak, budget13, budget15
  }' >&2
  awk '{ print $1 }' <<<"$result"
}

previous=0
for lines in 50000 100000 200000 400000 800000; do
  page=$("$build/bench/make_site" --lines "$lines" "$root/lines-$lines")
  previous=$(report "$page" "$(wc -l < "$page")" "$previous")
done
# The files the short page names first: a site of another shape replaces its folder.
"$build/bench/make_site" --lines 50000 "$root/short" > /dev/null
page=$("$build/bench/make_site" --short-lines 10000000 "$root/short")
report "$page" "$(wc -l < "$page")" 0 > /dev/null
