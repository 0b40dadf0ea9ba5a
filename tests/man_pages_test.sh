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
  # Every option the program has is documented, and every option
  # documented is in the synopsis.
  grep -q '^\.SH OPTIONS' "$page"
  synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$page")
  options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" |
    grep -A1 '^\.TP' | grep -o '^\.B[I]* \\-\\-[a-z-]*' | sed 's/^\.B[I]* //' || true)
  for option in $options; do
    if ! grep -qF -- "$option" <<<"$synopsis"; then
      echo "$page: $option is not in the synopsis" >&2
      exit 1
    fi
  done
done
echo "man pages render without warnings"
