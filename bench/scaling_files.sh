#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# How scan and copy grow with the number of distinct files a page names: for each count a site
# whose page (of the same 40 MB) names that many files; tarvolin-cli scan of the page, and
# tarvolin-cli copy of the page and its files into an empty folder paired with cp -p of the same
# files (bench/pairs.sh: interleaved pairs, medians). "per doubling" is how much longer the run
# takes for twice the files, from the row above (linear: 2). Then the scan of spellings.htm
# (100,000 spellings of 5,000 files) against LC_ALL=C grep, paired the same way.
# Usage: bench/scaling_files.sh BUILD_DIR [PAIRS] [COUNT...]   (default 5 pairs, counts 1000 2000
# 5000 10000 20000 50000 100000; the sites are kept in $TMPDIR/tarvolin-bench-scale)
set -euo pipefail

build=${1:?usage: bench/scaling_files.sh BUILD_DIR [PAIRS] [COUNT...]}
pairs=${2:-5}
shift $(($# >= 2 ? 2 : 1))
counts=("$@")
if ((${#counts[@]} == 0)); then
  counts=(1000 2000 5000 10000 20000 50000 100000)
fi
cli=$build/cli/tarvolin-cli
base=${TMPDIR:-/tmp}/tarvolin-bench-scale
out=$base/out
mkdir -p "$base"
# shellcheck source=bench/pairs.sh
source "$(dirname "$0")/pairs.sh"

# An empty destination, with the writing of the run before on the disk.
empty_out() {
  rm -rf "$out"
  mkdir -p "$out"
  sync
}

site="" page=""
scan_page() { "$cli" scan "$page"; }
copy_site() { "$cli" copy "$page" "$out" --quiet; }
cp_site() {
  find "$site" -maxdepth 1 -name 'f*' -exec cp -p -t "$out" {} +
  cp -p "$page" "$out"
}

# How much longer per doubling of n: (t / tPrev) ^ (1 / log2(n / nPrev)).
per_doubling() {
  awk -v t="$1" -v tp="$2" -v n="$3" -v np="$4" \
    'BEGIN { if (tp == "" || tp <= 0) { printf "-"; exit } printf "%.2f", exp(log(t / tp) * log(2) / log(n / np)) }'
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg); medians of $pairs pairs"
printf '%8s %8s %9s %9s %9s %7s   %s\n' files copied scan_s copy_s cp_s copy/cp 'per doubling: scan copy cp'
prev_n="" prev_scan="" prev_copy="" prev_cp=""
for n in "${counts[@]}"; do
  site=$base/site-$n
  page=$("$build/bench/make_site" "$site" "$n")
  scans=()
  for ((i = 0; i < pairs; i++)); do
    scans+=("$(seconds scan_page)")
  done
  scan=$(median "${scans[@]}")
  # pair_row's figures: label, copy, cp, ratio.
  read -r copy cp_time ratio < <(pair_row "" "$pairs" empty_out copy_site cp_site |
    awk '{ print $(NF - 4), $(NF - 2), $NF }' | tr -d x)
  empty_out
  copy_site
  copied=$(find "$out" -maxdepth 1 -type f | wc -l)
  printf '%8d %8d %9s %9s %9s %7s   %s %s %s\n' "$n" "$copied" "$scan" "$copy" "$cp_time" "$ratio" \
    "$(per_doubling "$scan" "$prev_scan" "$n" "${prev_n:-1}")" \
    "$(per_doubling "$copy" "$prev_copy" "$n" "${prev_n:-1}")" \
    "$(per_doubling "$cp_time" "$prev_cp" "$n" "${prev_n:-1}")"
  prev_n=$n prev_scan=$scan prev_copy=$copy prev_cp=$cp_time
done
rm -rf "$out"

# The 53 extensions of a first start, one per line with their dots.
exts=$base/exts
tr ' ' '\n' > "$exts" <<'EOF_EXTS'
AIF AIN ANI ARC ARJ AVI AU BAT BMP CAM CGI CLP COM CSS CUR DIB DOC EMF EPS EXE GIF HTM HTML ICO IFF JPG JPEG LBM LWF MID MP3 MPEG MPG MOV PBM PCD PCX PGM PIF PNG PPM PSD RAR RAS RLE RMI SCM TGA TIF TXT WAV WMF ZIP
EOF_EXTS
sed -i 's/^/./' "$exts"
spellings=$(dirname "$("$build/bench/make_site" "$base/site-5000" 5000)")/spellings.htm
grep_spellings() { LC_ALL=C grep -o -i -F -f "$exts" "$spellings" | wc -l; }
scan_spellings() { "$cli" scan "$spellings"; }
pair_header "$pairs"
pair_row "spellings.htm: scan / LC_ALL=C grep" "$pairs" : scan_spellings grep_spellings
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
