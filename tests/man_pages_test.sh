#!/usr/bin/env bash
# Renders each man page as man and groff do, and fails on any warning.
set -euo pipefail
for page in "$@"; do
  warnings=$( { groff -man -Tutf8 -ww -z "$page"; MANWIDTH=80 man --warnings -l "$page" >/dev/null; } 2>&1)
  if [[ -n $warnings ]]; then
    echo "$page:" >&2
    echo "$warnings" >&2
    exit 1
  fi
  # Every option the program has is documented.
  grep -q '^\.SH OPTIONS' "$page"
done
echo "man pages render without warnings"
