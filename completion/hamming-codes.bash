# bash completion for hamming-codes: its options, and the values of --format.
_hamming_codes() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=${COMP_WORDS[COMP_CWORD - 1]}
  case $previous in
    --format)
      mapfile -t COMPREPLY < <(compgen -W "text csv markdown" -- "$current")
      return
      ;;
    --seed)
      return
      ;;
  esac
  if [[ $current == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "--seed --table --format --help --version -h" -- "$current")
  fi
}
complete -F _hamming_codes hamming-codes
