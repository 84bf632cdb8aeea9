# bash completion for korvel-screen: its subcommands or --help and --version, the
# dump options and the formats after --format, and a file name after load.

_korvel_screen()
{
    local cur=$2 prev=${COMP_WORDS[COMP_CWORD - 1]}
    local formats='text raw ansi html png'
    COMPREPLY=()
    if ((COMP_CWORD == 1)) && [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--help --version' -- "$cur")
        return
    elif ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W 'reset load dump info show' -- "$cur")
        return
    fi
    case ${COMP_WORDS[1]} in
        load)
            ((COMP_CWORD == 2)) || return
            if declare -F _filedir >/dev/null; then
                _filedir
            else
                compopt -o filenames 2>/dev/null
                mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            fi
            ;;
        dump)
            # "--format=" comes as three words: the option, "=" and the value;
            # right after the "=", the value begun is empty.
            local prefix=$cur
            [[ $cur == = ]] && prefix=
            if [[ $prev == --format || ($prev == = && ${COMP_WORDS[COMP_CWORD - 2]} == --format) ]]; then
                mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$prefix")
            else
                mapfile -t COMPREPLY < <(compgen -W '--format --output -o --scale --font' -- "$cur")
            fi
            ;;
    esac
}
complete -F _korvel_screen korvel-screen
