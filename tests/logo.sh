#!/usr/bin/env bash
# The logo tool as a user runs it: each command line, its exit code and the
# files it leaves in the folder it runs in (so a --help or a -x is never taken
# for a picture's name), then the pictures it writes.
#
#   logo.sh <fervox-logo> <scratch folder>
set -euo pipefail

programa="$(realpath "$1")"
carpeta="$2"
iconos="$(cd "$(dirname "$0")" && pwd)/windows/iconos.py"
export DISPLAY=

fallo() {
    echo "FAILED: $*" >&2
    exit 1
}

# Exit code | the files left, sorted | the command line. A usage error (2)
# prints its usage to stderr and nothing to stdout; help prints it to stdout.
casos=(
    "0||--help"
    "0||-h"
    "0||logo.png --help"
    "2||"
    "2||-x"
    "2||--bogus logo.png"
    "2||logo.png -x"
    "2||--icon"
    "2||--icon 48"
    "2||--icon 8 icono.png"
    "2||--icon 2000 icono.png"
    "2||--icon 48x icono.png"
    "2||--icon 48 icono.png otro.png"
    "2||--ico"
    "2||--ico --icon 48 icono.png"
    "2||uno.png otro.png"
    "0|logo.png|logo.png"
    "0|icono.png|--icon 48 icono.png"
    "0|icono.ico|--ico icono.ico"
)
for caso in "${casos[@]}"; do
    IFS='|' read -r codigo esperados linea <<<"$caso"
    rm -rf "$carpeta"
    mkdir -p "$carpeta/aqui"
    set +e
    # shellcheck disable=SC2086 # the command line, split at its spaces
    (cd "$carpeta/aqui" && "$programa" $linea >../salida.txt 2>../error.txt)
    obtenido=$?
    set -e
    [[ $obtenido == "$codigo" ]] || fallo "'fervox-logo $linea' exited with $obtenido, not $codigo"
    quedan="$(find "$carpeta/aqui" -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')"
    [[ $quedan == "${esperados:+$esperados }" ]] || fallo "'fervox-logo $linea' left '$quedan', not '$esperados'"
    case "$codigo" in
        0) [[ -n $esperados ]] || grep -q '^usage: fervox-logo' "$carpeta/salida.txt" ||
            fallo "'fervox-logo $linea' printed no usage" ;;
        2) { grep -q '^usage: fervox-logo' "$carpeta/error.txt" && test ! -s "$carpeta/salida.txt"; } ||
            fallo "'fervox-logo $linea' printed no usage on stderr alone" ;;
    esac
    case "$esperados" in
        logo.png) test "$(identify -format '%w %h' "$carpeta/aqui/logo.png")" = "847 288" ;;
        icono.png) test "$(identify -format '%w %h' "$carpeta/aqui/icono.png")" = "48 48" ;;
        icono.ico) test "$(python3 "$iconos" "$carpeta/aqui/icono.ico")" = "16 24 32 48 64 128 256" ;;
    esac
done
