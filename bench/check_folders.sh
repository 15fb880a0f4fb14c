#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The folder check against reading the pages: generated manuals of 1,000 to 10,000 pages (some
# 20 KB a page, each naming a shared style sheet and pictures, its own two pictures and its
# neighbours) and a real manual installed from Debian, each checked with `tarvolin-cli check`
# and read with `cat` of every page into /dev/null (one cat for all, through xargs). The best of
# RUNS counts for both, with the pages in the page cache. "x cat" is the check's time against
# cat's, "x prev" the time against the row before, scaled by the pages (1.00 is linear).
# With LINKCHECKER=1 and linkchecker installed, LinkChecker checks the first LC_PAGES pages of the
# real manual one by one, offline, for its time per page.
# Usage: bench/check_folders.sh BUILD_DIR [RUNS] [MANUAL_DIR]
set -euo pipefail

build=${1:?usage: bench/check_folders.sh BUILD_DIR [RUNS] [MANUAL_DIR]}
runs=${2:-5}
manual=${3:-/usr/share/doc/python3.11/html}
cli=$build/cli/tarvolin-cli
root=${TMPDIR:-/tmp}/tarvolin-bench-check

# best SECONDS... : the smallest.
best() {
  printf '%s\n' "$@" | sort -g | head -1
}

# timed COMMAND...: the wall time of one run in seconds.
timed() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }'
}

cat_pages() {
  find "$1" -type f \( -iname '*.htm' -o -iname '*.html' -o -iname '*.shtml' -o -iname '*.xhtml' \) \
    -print0 | xargs -0 cat > /dev/null
}

# row DIR LABEL PREVIOUS_SECONDS PREVIOUS_PAGES: one row; prints "SECONDS PAGES" for the next.
row() {
  local dir=$1 label=$2 prevSeconds=$3 prevPages=$4 pages checks=() cats=() i check cat
  pages=$(find "$dir" -type f \( -iname '*.htm' -o -iname '*.html' -o -iname '*.shtml' -o -iname '*.xhtml' \) | wc -l)
  cat_pages "$dir"  # into the page cache
  for ((i = 0; i < runs; i++)); do
    checks+=("$(timed "$cli" check "$dir" --quiet)")
    cats+=("$(timed cat_pages "$dir")")
  done
  check=$(best "${checks[@]}")
  cat=$(best "${cats[@]}")
  awk -v l="$label" -v n="$pages" -v c="$check" -v k="$cat" -v ps="$prevSeconds" -v pp="$prevPages" 'BEGIN {
    printf "%-28s %6d pages  check %8.3f s (%7.1f us/page)  cat %8.3f s (%6.1f us/page)  x cat %5.2f  %s\n",
      l, n, c, 1e6 * c / n, k, 1e6 * k / n, c / k,
      (ps > 0 ? sprintf("x prev %.2f", (c / n) / (ps / pp)) : "") }' >&2
  echo "$check $pages"
}

"$build/bench/make_site" --manual 1 "$root/warmup" > /dev/null
previous="0 0"
for pages in 1000 2000 5000 10000; do
  "$build/bench/make_site" --manual "$pages" "$root/manual-$pages" > /dev/null
  # shellcheck disable=SC2086
  previous=$(row "$root/manual-$pages" "generated manual" $previous)
done
if [[ -d $manual ]]; then
  row "$manual" "$(basename "$(dirname "$manual")")/$(basename "$manual")" 0 0 > /dev/null
  if [[ ${LINKCHECKER:-0} == 1 ]] && command -v linkchecker > /dev/null; then
    lcPages=${LC_PAGES:-20}
    mapfile -t sample < <(find "$manual" -type f -iname '*.html' | sort | head -"$lcPages")
    start=$(date +%s.%N)
    for page in "${sample[@]}"; do
      linkchecker --no-status --no-warnings -r1 "file://$page" > /dev/null 2>&1 || true
    done
    end=$(date +%s.%N)
    start2=$(date +%s.%N)
    for page in "${sample[@]}"; do
      "$cli" check "$page" --quiet || true
    done
    end2=$(date +%s.%N)
    awk -v s="$start" -v e="$end" -v s2="$start2" -v e2="$end2" -v n="${#sample[@]}" 'BEGIN {
      lc = (e - s) / n; tv = (e2 - s2) / n;
      printf "LinkChecker, one page a run: %.3f s/page; tarvolin-cli check, one page a run: %.4f s/page; %.0fx\n",
        lc, tv, lc / tv }' >&2
  fi
fi
