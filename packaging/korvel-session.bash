# bash completion for korvel-session: its options, then the command it runs and
# that command's own arguments, completed as bash completes that command (with
# bash-completion's _command_offset, as for sudo or env; without it, command names
# and then file names).

_korvel_session()
{
    local cur=$2 first=1
    if ((COMP_CWORD == 1)) && [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-- --help --version' -- "$cur")
        return
    fi
    [[ ${COMP_WORDS[1]} == -- ]] && first=2
    ((COMP_CWORD >= first)) || return
    if declare -F _command_offset >/dev/null; then
        _command_offset $first
    elif ((COMP_CWORD == first)); then
        mapfile -t COMPREPLY < <(compgen -c -- "$cur")
    else
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}
complete -F _korvel_session korvel-session
