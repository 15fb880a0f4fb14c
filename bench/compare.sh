#!/usr/bin/env bash
# Times tarvolin-cli scan against grep over the same 53 extensions on the generated benchmark page
# (grep in the C locale and in the environment's) and on spellings.htm, and tarvolin-cli scan with
# web paths on against off, side by side in one run. (bench_copy
# compares copying the site's files with cp.)
# Usage: bench/compare.sh BUILD_DIR (a build with bench/ in it, e.g. build/default) [RUNS]
set -euo pipefail

build=${1:?usage: bench/compare.sh BUILD_DIR [RUNS]}
runs=${2:-5}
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

spellings=$(dirname "$page")/spellings.htm

grep_count() { grep -o -i -F -f "$work/exts" "$page" | wc -l; }
grep_c_count() { LC_ALL=C grep -o -i -F -f "$work/exts" "$page" | wc -l; }
grep_c_spellings() { LC_ALL=C grep -o -i -F -f "$work/exts" "$spellings" | wc -l; }
scan_off() { "$cli" scan "$page"; }
scan_spellings() { "$cli" scan "$spellings"; }
scan_web() { "$cli" scan "$page" --web-paths; }                 # the 53 and 16 more extensions
scan_web53() { "$cli" scan "$page" --web-paths --ext "$work/exts"; }  # the same 53 as off

# Wall-clock seconds of one run of a command.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null 2>&1
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

# The commands take turns, so that a busy machine slows each of them alike; the best run of each
# counts.
commands=(scan_off scan_web scan_web53 grep_count grep_c_count scan_spellings grep_c_spellings)
declare -A best
for ((run = 0; run < runs; run++)); do
  for command in "${commands[@]}"; do
    t=$(seconds "$command")
    if [[ -z ${best[$command]:-} ]] || awk -v t="$t" -v b="${best[$command]}" 'BEGIN { exit !(t < b) }'; then
      best[$command]=$t
    fi
  done
done

echo "page: $(du -h "$page" | cut -f1), $(wc -l < "$page") lines, $(grep_count) extension hits; best of $runs"
awk -v s="${best[scan_off]}" -v g="${best[grep_count]}" -v c="${best[grep_c_count]}" \
  'BEGIN { printf "scan  %.3f s   grep %.3f s   ratio %.1f   LC_ALL=C grep %.3f s   ratio %.1f\n", s, g, s / g, c, s / c }'
awk -v s="${best[scan_spellings]}" -v c="${best[grep_c_spellings]}" \
  'BEGIN { printf "spellings.htm: scan  %.3f s   LC_ALL=C grep %.3f s   ratio %.1f\n", s, c, s / c }'
awk -v off="${best[scan_off]}" -v web="${best[scan_web]}" -v web53="${best[scan_web53]}" \
  'BEGIN { printf "scan --web-paths %.3f s (69 extensions)   %.3f s (the 53)   off %.3f s   ratio %.2f (%.2f)\n", web, web53, off, web / off, web53 / off }'
