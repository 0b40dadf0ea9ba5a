# bash completion for hamming-codes: its options, the values of --format,
# and file names for --check.
_hamming_codes() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=${COMP_WORDS[COMP_CWORD - 1]}
  case $previous in
    --format)
      mapfile -t COMPREPLY < <(compgen -W "text csv markdown json c verilog vhdl" -- "$current")
      return
      ;;
    --check)
      mapfile -t COMPREPLY < <(compgen -f -- "$current")
      return
      ;;
    --seed | --words | --exclude | --weight | --include | --name | --size | --distance)
      return
      ;;
  esac
  if [[ $current == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "--seed --words --table --check --size --distance --exclude --weight --include --format --name --help --version -h" -- "$current")
  fi
}
complete -F _hamming_codes hamming-codes
