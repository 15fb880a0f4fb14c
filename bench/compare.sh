#!/usr/bin/env bash
# Times tarvolin-cli scan against grep over the same 53 extensions on the generated benchmark page,
# side by side in one run. (bench_copy compares copying the site's files with cp.)
# Usage: bench/compare.sh BUILD_DIR (a build with bench/ in it, e.g. build/default)
set -euo pipefail

build=${1:?usage: bench/compare.sh BUILD_DIR}
cli=$build/cli/tarvolin-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

site=${TMPDIR:-/tmp}/tarvolin-bench-site
page=$("$build/bench/make_site" "$site")
# The 53 extensions of a first start, one per line with their dots.
tr ' ' '\n' > "$work/exts" <<'EOF_EXTS'
AIF AIN ANI ARC ARJ AVI AU BAT BMP CAM CGI CLP COM CSS CUR DIB DOC EMF EPS EXE GIF HTM HTML ICO IFF JPG JPEG LBM LWF MID MP3 MPEG MPG MOV PBM PCD PCX PGM PIF PNG PPM PSD RAR RAS RLE RMI SCM TGA TIF TXT WAV WMF ZIP
EOF_EXTS
sed -i 's/^/./' "$work/exts"

# Best of three wall-clock seconds of a command.
best() {
  local best_time=
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s.%N)
    best_time=$(echo "$start $end $best_time" |
      awk '{t = $2 - $1; if ($3 == "" || t < $3) print t; else print $3}')
  done
  echo "$best_time"
}

grep_count() { grep -o -i -F -f "$work/exts" "$page" | wc -l; }
scan_time=$(best "$cli" scan "$page")
grep_time=$(best grep_count)
echo "page: $(du -h "$page" | cut -f1), $(wc -l < "$page") lines, $(grep_count) extension hits"
awk -v s="$scan_time" -v g="$grep_time" \
  'BEGIN { printf "scan  %.3f s   grep %.3f s   ratio %.1f\n", s, g, s / g }'
