# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: two commands timed as a pair, side by side.
#
# pair_row LABEL PAIRS PREPARE A B: runs A and B one right after the other, PAIRS times, the one
# that goes first taking turns, so that whatever else the machine does slows both runs of a pair
# alike; PREPARE (a function, or :) runs before each single run and is not timed. Prints the
# label, the median time of A and of B, and the median of the pairs' ratios A / B; the median of
# the ratios is what a busy machine disturbs least. Each of A and B is a function or command,
# run with its output discarded.

# Wall-clock seconds of one run of a command, its output discarded.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }'
}

# The median of the numbers given.
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) printf "%.4f", v[(NR + 1) / 2]; else printf "%.4f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

pair_row() {
  local label=$1 pairs=$2 prepare=$3 a=$4 b=$5
  local ta=() tb=() ratios=() i t_a t_b
  for ((i = 0; i < pairs; i++)); do
    if ((i % 2 == 0)); then
      $prepare; t_a=$(seconds $a)
      $prepare; t_b=$(seconds $b)
    else
      $prepare; t_b=$(seconds $b)
      $prepare; t_a=$(seconds $a)
    fi
    ta+=("$t_a") tb+=("$t_b")
    ratios+=("$(awk -v x="$t_a" -v y="$t_b" 'BEGIN { printf "%.4f", (y > 0 ? x / y : 0) }')")
  done
  printf '%-58s %8.3f s %8.3f s %7.2fx\n' "$label" "$(median "${ta[@]}")" "$(median "${tb[@]}")" \
    "$(median "${ratios[@]}")"
}

pair_header() {
  printf '%-58s %10s %10s %8s\n' "work: A / B (medians of $1 pairs)" "A" "B" "A / B"
}
