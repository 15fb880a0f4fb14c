#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The figures of the performance table, measured side by side in one run on the generated
# benchmark site (bench/pairs.sh: interleaved pairs, medians): tarvolin-cli scan of the 40 MB page
# and of spellings.htm (100,000 spellings of 5,000 files), as text and as JSON, against
# LC_ALL=C grep -o -i -F -f EXTS PAGE | wc -l over the same 53 extensions; the scan with web paths
# on against off (the style sheets followed); tarvolin-cli copy of the page with its 5,000 files
# against cp -p of the same files; and, with the window built, F4 to the message on the page of
# 100,000 entries (bench_window). bench/scaling_files.sh has the copy of 50,000 files.
# Usage: bench/compare.sh BUILD_DIR (a build with bench/ in it, e.g. build/default) [PAIRS]
set -euo pipefail

build=${1:?usage: bench/compare.sh BUILD_DIR [PAIRS]}
pairs=${2:-11}
cli=$build/cli/tarvolin-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/pairs.sh
source "$(dirname "$0")/pairs.sh"

site=${TMPDIR:-/tmp}/tarvolin-bench-site
page=$("$build/bench/make_site" "$site")
spellings=$(dirname "$page")/spellings.htm
out=$work/out
# The 53 extensions of a first start, one per line with their dots.
tr ' ' '\n' > "$work/exts" <<'EOF_EXTS'
AIF AIN ANI ARC ARJ AVI AU BAT BMP CAM CGI CLP COM CSS CUR DIB DOC EMF EPS EXE GIF HTM HTML ICO IFF JPG JPEG LBM LWF MID MP3 MPEG MPG MOV PBM PCD PCX PGM PIF PNG PPM PSD RAR RAS RLE RMI SCM TGA TIF TXT WAV WMF ZIP
EOF_EXTS
sed -i 's/^/./' "$work/exts"

grep_page() { LC_ALL=C grep -o -i -F -f "$work/exts" "$page" | wc -l; }
grep_spellings() { LC_ALL=C grep -o -i -F -f "$work/exts" "$spellings" | wc -l; }
scan_page() { "$cli" scan "$page"; }
scan_page_json() { "$cli" scan "$page" --json; }
scan_spellings() { "$cli" scan "$spellings"; }
scan_spellings_json() { "$cli" scan "$spellings" --json; }
scan_web() { "$cli" scan "$page" --web-paths; }                      # the 53 and 16 more extensions
scan_web53() { "$cli" scan "$page" --web-paths --ext "$work/exts"; }  # the same 53 as off
copy_site() { "$cli" copy "$page" "$out" --quiet; }
cp_site() {
  find "$site" -maxdepth 1 -name 'f*' -exec cp -p -t "$out" {} +
  cp -p "$page" "$out"
}
# An empty destination, with the writing of the run before on the disk.
empty_out() {
  rm -rf "$out"
  mkdir -p "$out"
  sync
}

echo "page: $(du -h "$page" | cut -f1), $(wc -l < "$page") lines, $(grep_page) extension hits;" \
  "load: $(cut -d' ' -f1-3 /proc/loadavg)"
pair_header "$pairs"
pair_row "scan of the 40 MB page / LC_ALL=C grep" "$pairs" : scan_page grep_page
pair_row "the same with --json / LC_ALL=C grep" "$pairs" : scan_page_json grep_page
pair_row "scan of spellings.htm / LC_ALL=C grep" "$pairs" : scan_spellings grep_spellings
pair_row "the same with --json / LC_ALL=C grep" "$pairs" : scan_spellings_json grep_spellings
pair_row "web paths on / off, 40 MB page (69 extensions / 53)" "$pairs" : scan_web scan_page
pair_row "web paths on / off, 40 MB page (the same 53)" "$pairs" : scan_web53 scan_page
pair_row "copy of the 5,000-file site / cp -p of its files" "$pairs" empty_out copy_site cp_site
rm -rf "$out"
if [[ -x $build/bench/bench_window ]]; then
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_window" \
    --benchmark_filter=BM_WindowOpenPage 2>/dev/null |
    awk '/^BM_WindowOpenPage/ { printf "window, F4 to the message, 100,000 entries: %s %s (mean of 5)\n", $2, $3 }'
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
