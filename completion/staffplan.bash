# bash completion for staffplan: the options, the costs --vary sweeps, and
# file names by what each one is: a scenario (.ini), records (.csv), the
# summary and the sweep (.csv, .json) and the page (.html).
# Installed as /usr/share/bash-completion/completions/staffplan, where
# bash-completion loads it the first time staffplan is completed.

_staffplan() {
  local cur prev words cword split
  _init_completion -s || return

  case $prev in
    --summary | --sweep)
      _filedir '@(csv|json)'
      return
      ;;
    --html)
      _filedir '@(html|htm)'
      return
      ;;
    --init | --base)
      _filedir ini
      return
      ;;
    --history)
      _filedir csv
      return
      ;;
    --lang)
      mapfile -t COMPREPLY < <(compgen -W 'ru en' -- "$cur")
      return
      ;;
    --encoding)
      mapfile -t COMPREPLY < <(compgen -W 'utf-8 windows-1251' -- "$cur")
      return
      ;;
    --vary)
      # KEY=FROM..TO[:STEP]: the key, and then nothing to guess.
      [[ $cur == *=* ]] && return
      mapfile -t COMPREPLY < <(compgen -W 'driver-cost= hired-cost= penalty=' -- "$cur")
      compopt -o nospace
      return
      ;;
    --seed | --tolerance | --max-unserved | --resamples)
      # A number: nothing to offer, and no file name either.
      return
      ;;
  esac
  $split && return

  # After "--" every word is a path.
  local i
  for ((i = 1; i < cword; i++)); do
    if [[ ${words[i]} == -- ]]; then
      _filedir ini
      return
    fi
  done

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '-h --help --version --check -q --quiet -v --verbose
      --strict --seed --summary --html --init --encoding --history --resamples --base
      --lang --tolerance --vary --sweep --max-unserved --' -- "$cur")
    return
  fi
  _filedir ini
} &&
  complete -F _staffplan staffplan
