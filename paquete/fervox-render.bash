# bash completion for fervox-render                         -*- shell-script -*-
# Options and their values; input and output names complete as files, since
# the renderer recognises audio by its content, not by its name.

_fervox_render()
{
    local cur prev words cword split
    _init_completion -s || return

    # After "--" every word is an input file.
    local i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == -- ]]; then
            _filedir
            return
        fi
    done

    case $prev in
        -o | --output | --state-in | --state-out)
            _filedir
            return
            ;;
        --caracter)
            COMPREPLY=($(compgen -W 'suave calido duro clip' -- "$cur"))
            return
            ;;
        --compensar | --techo)
            COMPREPLY=($(compgen -W 'on off' -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W 'wav flac' -- "$cur"))
            return
            ;;
        --bits)
            COMPREPLY=($(compgen -W '16 24 32' -- "$cur"))
            return
            ;;
        --drive | --mezcla | --salida | -j | --jobs)
            # a number
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--drive --caracter --mezcla --salida --compensar
            --techo --state-in --state-out -o --output --format --bits --raw
            --fade-in -j --jobs -q --quiet --demo -h --help --' -- "$cur"))
        return
    fi
    _filedir
} &&
    complete -F _fervox_render fervox-render

# ex: filetype=sh
