#!/usr/bin/env bash
# Every "$ command" example of the README and the man pages, run as shown
# (in a scratch folder, standard error with standard output) and compared
# with the output the document shows, so that no document drifts from the
# programs. An example whose comment says it depends on the CPU ("# on a
# CPU ...") is skipped; "$ cat FILE" makes FILE from the text shown.
#
# document_examples_test.sh BUILD_DIR LAUNCHER DOCUMENT...
# (LAUNCHER: the emulator a cross build runs its programs under, or "".)
set -uo pipefail

build=$1
launcher=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
examples=0

# The programs by the names the documents use.
cat >"$scratch/programs.sh" <<EOF
hamming-codes() { $launcher "$build/hamming-codes" "\$@"; }
hamming-assistant() { $launcher "$build/hamming-assistant" "\$@"; }
EOF

# Runs one example; its command and expected output are in files.
check_example() {
  local document=$1 command
  command=$(<"$scratch/command")
  examples=$((examples + 1))
  if [[ $command =~ \#\ on\ a\ CPU ]]; then return; fi
  if [[ $command =~ ^cat\ ([^ ]+)$ ]]; then
    cp "$scratch/expected" "$scratch/work/${BASH_REMATCH[1]}"
    return
  fi
  command=${command//.\/build\/hamming-codes/hamming-codes}
  # (Spaces at the ends of lines, which a reader cannot see, are left out.)
  local actual
  actual=$(cd "$scratch/work" && source "$scratch/programs.sh" &&
    eval "$command" 2>&1 | sed 's/ *$//')
  if [[ $actual != "$(<"$scratch/expected")" ]]; then
    echo "$document: \$ $command"
    diff <(printf '%s\n' "$(<"$scratch/expected")") \
      <(printf '%s\n' "$actual") | sed 's/^/  /'
    failures=$((failures + 1))
  fi
}

# Splits a document's example lines (the prefix already removed) into
# examples: a "$ " line and the lines after it, trailing blank lines
# dropped.
run_examples() {
  local document=$1 line in_example=0
  : >"$scratch/expected"
  while IFS= read -r line || [[ -n $line ]]; do
    if [[ $line == '$ '* ]]; then
      if ((in_example)); then
        printf '%s' "$(<"$scratch/expected")" >"$scratch/expected"
        check_example "$document"
      fi
      printf '%s' "${line#\$ }" >"$scratch/command"
      : >"$scratch/expected"
      in_example=1
    elif [[ $line == '@end' ]]; then
      if ((in_example)); then
        printf '%s' "$(<"$scratch/expected")" >"$scratch/expected"
        check_example "$document"
      fi
      in_example=0
    elif ((in_example)); then
      printf '%s\n' "$line" >>"$scratch/expected"
    fi
  done
}

for document in "$@"; do
  rm -rf "$scratch/work"
  mkdir "$scratch/work"
  if [[ $document == *.md ]]; then
    # Indented blocks; a line that is not indented (nor blank) ends one.
    run_examples "$document" < <(awk '/^    / { print substr($0, 5); next }
         /^$/ { print ""; next }
         { print "@end" }
         END { print "@end" }' "$document")
  else
    # .nf/.fi blocks, roff escapes undone.
    run_examples "$document" < <(awk '/^\.nf/ { inside = 1; next }
         /^\.fi/ { inside = 0; print "@end"; next }
         inside { gsub(/\\-/, "-"); gsub(/\\e/, "\\"); print }' "$document")
  fi
done

echo "$examples examples, $failures differ"
((examples > 0 && failures == 0))
