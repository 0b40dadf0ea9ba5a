#!/usr/bin/env bash
# Checks the bash completion of hamming-codes as bash itself runs it: the
# words offered after a partial command line.
set -euo pipefail
source "$1"

offered() {  # the completions of the command line "$@", the last word partial
  COMP_WORDS=(hamming-codes "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _hamming_codes
  echo "${COMPREPLY[*]}"
}

expect() {  # expected, then the command line
  local want=$1
  shift
  local got
  got=$(offered "$@")
  if [[ $got != "$want" ]]; then
    echo "completing '$*': got '$got', want '$want'" >&2
    exit 1
  fi
}

[[ $(complete -p hamming-codes) == "complete -F _hamming_codes hamming-codes" ]]
expect "--seed --table --format --help --version -h" -
expect "--table" --t
expect "text csv markdown" --table 3 2 --format ""
expect "csv" --format c
expect "" --seed ""
expect "" 8 ""
echo "every completion case offers what it should"
