# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for tarvolin-cli: its commands, the options of each, and file names.

_tarvolin_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local common="--web-paths --ext --json --quiet --help --version"
  local copying="--from --files-only --page-only --keep-case --keep-folders --rewrite"
  local removing="--from --files-only --page-only --outside --shared --linked-pages --yes"
  COMPREPLY=()

  # --ext=FILE, --from=FILE and --depth=N: bash splits the word at "=".
  if [[ $cur == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 1]} cur=
  elif [[ $prev == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  case $prev in
    --ext)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      compopt -o filenames 2>/dev/null
      return
      ;;
    --from)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur"; compgen -W "-" -- "$cur")
      compopt -o filenames 2>/dev/null
      return
      ;;
    --depth)
      return
      ;;
  esac

  # The command: the first word that is no option and no option's value; and whether "--"
  # ended the options.
  local command='' ended='' i word
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $ended && $word == -- ]]; then
      ended=1
    elif [[ -z $command && ( -n $ended || $word != -* ) ]]; then
      if [[ -z $ended ]]; then
        case $word:${COMP_WORDS[i - 1]} in
          =:* | *:--ext | *:--from | *:--depth | *:=) continue ;;
        esac
      fi
      command=$word
    fi
  done

  if [[ -z $ended && $cur == -* ]]; then
    local options
    case $command in
      scan) options="$common --text --from" ;;
      check) options="$common --depth --orphans" ;;
      copy) options="$common $copying --yes" ;;
      move) options="$common $copying --outside --shared --linked-pages --yes" ;;
      delete) options="$common $removing --trash" ;;
      '') options="$common -h" ;;
      *) return ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  if [[ -z $command ]]; then
    mapfile -t COMPREPLY < <(compgen -W "scan check copy move delete" -- "$cur")
    return
  fi
  # Pages, folders and the destination folder.
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  compopt -o filenames 2>/dev/null
}

complete -F _tarvolin_cli tarvolin-cli
