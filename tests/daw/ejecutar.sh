#!/usr/bin/env bash
# Runs sesion.lua in ardour7-lua, what it prints into LOG; FOLDER, where the run writes, is cleared before each try.
#
#   ejecutar.sh LOG FOLDER MODE ARGS...
#
# A run is good when it printed "sesion.lua done", whatever its status then: Ardour 7.3 sometimes aborts while
# closing a session, with or without a plug-in in it (status 134 or 139). It also crashes, now and then, at the
# end of an export, before that line: heap corruption found while its export graph is torn down, in about one
# export in eight at a buffer of 256 (none in 96 at 64, 128, 512 and 1024), with no plug-in in the session as
# well. A run that crashed so is tried again, four times at most; any other failure (an error in the
# script, a timeout) is final, and the end of LOG is shown.
set -euo pipefail

registro=$1
carpeta=$2
shift 2
lua="$(dirname "$(realpath "$0")")/sesion.lua"

for intento in 1 2 3 4 5; do
    rm -rf "$carpeta"
    estado=0
    # (in a subshell of its own, which takes the shell's note of a crash)
    (timeout 300 ardour7-lua "$lua" "$@" >"$registro" 2>&1 || exit $?) 2>/dev/null || estado=$?
    if grep -qx "sesion.lua done" "$registro"; then
        [ "$estado" -eq 0 ] || echo "     (ardour7-lua $1 ended with status $estado while closing, its work done)"
        exit 0
    fi
    case $estado in
        134 | 139)
            echo "     ardour7-lua $1 crashed (status $estado) before its work was done, try $intento of 5, after:"
            grep -v "^MIDI Clock\|^MTC in\|queue call-slot" "$registro" | tail -n 3 | sed 's/^/       /'
            ;;
        *) break ;;
    esac
done
echo "FAIL ardour7-lua sesion.lua $*: status $estado, its work not done. The end of what it printed:"
grep -v "^MIDI Clock\|^MTC in\|queue call-slot" "$registro" | tail -n 15 | sed 's/^/     /'
exit 1
