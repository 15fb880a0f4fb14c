#!/usr/bin/env bash
# Times tarvolin-cli against the standard tools on the generated benchmark site, side by side in
# one run: the page analysis against grep over the same extensions, and copying the 5,000 files
# against cp. Usage: bench/compare.sh BUILD_DIR (a build with bench/ in it, e.g. build/default)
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

files=("$(dirname "$page")"/f*)
copy_tarvolin() { rm -rf "$work/a" && mkdir "$work/a" && "$cli" copy "$page" "$work/a" --files-only; }
copy_cp() { rm -rf "$work/b" && mkdir "$work/b" && cp -p "${files[@]}" "$work/b"; }
scan_only=$(best "$cli" scan "$page")
copy_time=$(best copy_tarvolin)
cp_time=$(best copy_cp)
echo "copy of ${#files[@]} files:"
awk -v c="$copy_time" -v s="$scan_only" -v p="$cp_time" 'BEGIN {
  printf "tarvolin-cli copy %.3f s (of which loading the page %.3f s)   cp -p %.3f s\n", c, s, p
  printf "ratio, copying alone: %.2f   with the page load: %.2f\n", (c - s) / p, c / p }'
