#!/usr/bin/env bash
# Times `hamming-codes` on limited spaces at 8, 16 and 24 bits, the greedy
# answer against `--best --effort 0`, each as a whole process (the best
# method's constructions built in it), the fastest of three runs each.
#
#   bench/best_limited.sh [path/to/hamming-codes]
set -euo pipefail
codes=${1:-build/hamming-codes}
cells=(
  "8 3 --exclude 0,255" "8 4 --weight 4" "8 5 --include 0x0f"
  "16 3 --exclude 0,255,0xffff" "16 4 --weight 4" "16 6 --weight 8"
  "16 5 --include 0x0f0f"
  "24 4 --weight 1" "24 4 --weight 2" "24 6 --weight 3" "24 16 --weight 8"
)
# The fastest of three runs, in seconds.
fastest() {
  local best="" start end seconds
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$codes" "$@" >/dev/null
    end=$(date +%s.%N)
    seconds=$(echo "$end - $start" | bc)
    if [[ -z $best ]] || (($(echo "$seconds < $best" | bc))); then
      best=$seconds
    fi
  done
  echo "$best"
}
printf '%-30s %10s %10s %7s\n' "space" "greedy s" "best s" "ratio"
for cell in "${cells[@]}"; do
  # shellcheck disable=SC2086
  greedy=$(fastest $cell)
  # shellcheck disable=SC2086
  best=$(fastest $cell --best --effort 0)
  printf '%-30s %10.3f %10.3f %6.2fx\n' "$cell" "$greedy" "$best" \
    "$(echo "$best / $greedy" | bc -l)"
done
