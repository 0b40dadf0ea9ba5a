#!/usr/bin/env bash
# The goals for subsets of a list (--from), each timed in a fresh process
# with two workers on lists of random barcodes (seeded, the same every run):
# 384 of 8 letters at distance 3 with --best (proven?), 1,000 of 8 letters
# at distance 4 with --best, and 100,000 of 12 letters at distance 3 by the
# greedy pass over every seed.
#
#   bench/list_subset_goals.sh [path/to/hamming-codes] [effort seconds]
set -euo pipefail
codes=${1:-build/hamming-codes}
effort=${2:-2}
export HAMMING_THREADS=2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
TIMEFORMAT='%R s'

# COUNT random words of LENGTH letters of ACGT, from a seeded generator.
barcodes() {
  awk -v count="$1" -v length_="$2" -v seed="$3" 'BEGIN {
    srand(seed)
    for (i = 0; i < count; ++i) {
      word = ""
      for (k = 0; k < length_; ++k) word = word substr("ACGT", int(rand() * 4) + 1, 1)
      print word
    }
  }'
}

timed() {
  local label=$1
  shift
  printf '%-58s ' "$label"
  { time "$@" >"$scratch/out"; } 2>&1
  sed -n 3p "$scratch/out"
}

barcodes 384 8 1 >"$scratch/384.txt"
barcodes 1000 8 2 >"$scratch/1000.txt"
barcodes 100000 12 3 >"$scratch/100000.txt"
timed "384 words of 8 letters, distance 3, --best" \
  "$codes" --from "$scratch/384.txt" 3 --alphabet ACGT --best --effort "$effort"
timed "1000 words of 8 letters, distance 4, --best" \
  "$codes" --from "$scratch/1000.txt" 4 --alphabet ACGT --best --effort "$effort"
timed "100000 words of 12 letters, distance 3, every seed" \
  "$codes" --from "$scratch/100000.txt" 3 --alphabet ACGT
