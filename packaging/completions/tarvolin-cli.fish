# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# fish completion for tarvolin-cli: its commands, the options of each, and file names.

set -l commands scan check copy move delete
complete -c tarvolin-cli -f -n "not __fish_seen_subcommand_from $commands" -a scan -d 'Print the analysis of pages'
complete -c tarvolin-cli -f -n "not __fish_seen_subcommand_from $commands" -a check -d 'Tell the missing files of folders of pages'
complete -c tarvolin-cli -f -n "not __fish_seen_subcommand_from $commands" -a copy -d 'Copy a page and its files'
complete -c tarvolin-cli -f -n "not __fish_seen_subcommand_from $commands" -a move -d 'Move a page and its files'
complete -c tarvolin-cli -f -n "not __fish_seen_subcommand_from $commands" -a delete -d 'Delete a page and its files'
complete -c tarvolin-cli -F -n "__fish_seen_subcommand_from $commands"

# Every command.
complete -c tarvolin-cli -s h -l help -d 'Show the usage'
complete -c tarvolin-cli -l version -d 'Show the version and the licence'
complete -c tarvolin-cli -l web-paths -d 'Read names as a browser resolves them'
complete -c tarvolin-cli -l ext -r -F -d 'Extensions to look for, one a line'
complete -c tarvolin-cli -l json -d 'Print JSON, one object a page'
complete -c tarvolin-cli -l quiet -d 'Print nothing but errors'

# Some commands.
complete -c tarvolin-cli -n '__fish_seen_subcommand_from scan' -l text -d 'Print the page text too'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from scan copy move delete' -l from -r -F -d 'Pages one a line; - for standard input'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from check' -l depth -x -d 'Walk N levels of subfolders at most'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from check' -l orphans -d 'List the files no page names'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from copy move delete' -l files-only -d 'Act on the files only'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from copy move delete' -l page-only -d 'Act on the page only'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from copy move' -l keep-case -d 'Keep the letter case of names'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from copy move' -l keep-folders -d 'Keep the folders below the common one'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from copy move' -l rewrite -d 'Rewrite the names in the copies'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from move delete' -l outside -d 'Take the files outside the folder along'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from move delete' -l shared -d 'Take the files other pages use along'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from move delete' -l linked-pages -d 'Take the listed pages along'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from copy move delete' -l yes -d 'Answer the confirmations with OK'
complete -c tarvolin-cli -n '__fish_seen_subcommand_from delete' -l trash -d 'Delete into the trash'
