#!/usr/bin/env bash
# The bundle in jalv, a JACK host, under a private jackd with the dummy driver
# (started and stopped here), at three rates. Through jalv's console: the
# plug-in starts with the six controls set by -c and jalv reports those values
# ("controls"); the latency port reads 61 ("monitors") and JACK gets that
# latency on the plug-in's ports; jalv lists every preset of the factory
# presets' table ("presets"; fervox-presets-fabrica prints the table), and each
# one applied ("preset URI") over other values sets all six controls to the
# table's values.
#
#   jalv.sh BUILD_FOLDER
set -euo pipefail
# shellcheck source=tests/lv2/comun.sh
source "$(dirname "$0")/comun.sh"
preparar "$1"
fabrica

servidor="fervox-lv2-$$"
export JACK_DEFAULT_SERVER="$servidor" JACK_NO_AUDIO_RESERVATION=1
cliente=fervox-jalv
pid_jackd=""
pid_jalv=""
terminar() {
    exec 3>&- # jalv leaves at the end of its input
    [ -z "$pid_jalv" ] || { kill "$pid_jalv" 2>/dev/null || true; wait "$pid_jalv" 2>/dev/null || true; }
    [ -z "$pid_jackd" ] || { kill "$pid_jackd" 2>/dev/null || true; wait "$pid_jackd" 2>/dev/null || true; }
    pid_jalv="" pid_jackd=""
}
trap 'terminar; rm -rf "$tmp"' EXIT

# valores TABLE...: the "symbol = value" lines jalv prints for table rows.
valores() {
    local fila simbolo puerto
    for fila in "$@"; do
        read -r simbolo puerto _ <<<"$fila"
        printf '%s = %f\n' "$simbolo" "$puerto"
    done
}

# lejos ID=VALUE...: table rows "symbol port" away from those values: the
# controls at $ajustes, and where a value is its ajuste, at its default.
lejos() {
    local par k simbolo ajuste defecto
    for par in "$@"; do
        for k in "${!ajustes[@]}"; do
            read -r simbolo ajuste _ <<<"${ajustes[k]}"
            [ "$simbolo" = "${par%%=*}" ] || continue
            read -r _ defecto _ <<<"${defectos[k]}"
            if [ "$(printf %f "$ajuste")" = "$(printf %f "${par#*=}")" ]; then
                echo "$simbolo $defecto"
            else
                echo "$simbolo $ajuste"
            fi
        done
    done
}

# pedir COMMAND LINE...: sends the command to jalv's console (again every 0.1 s,
# for up to 10 s) until every line given has appeared in what it printed since
# (a line may start with the prompts, "> ", that jalv printed before it).
pedir() {
    local orden="$1" desde intento linea falta
    shift
    desde=$(($(stat -c %s "$tmp/jalv.txt") + 1))
    for intento in $(seq 100); do
        kill -0 "$pid_jalv" 2>/dev/null || { echo "jalv has stopped:" >&2; cat "$tmp/jalv.txt" >&2; return 1; }
        echo "$orden" >&3
        sleep 0.1
        falta=""
        for linea in "$@"; do
            tail -c "+$desde" "$tmp/jalv.txt" | sed 's/^\(> \)*//' | grep -qxF -- "$linea" ||
                { falta="$linea"; break; }
        done
        [ -n "$falta" ] || return 0
    done
    echo "jalv never printed '$falta' for '$orden'; it printed:" >&2
    tail -c "+$desde" "$tmp/jalv.txt" | sort -u >&2
    return 1
}

# probar_tasa RATE [presets]
probar_tasa() {
    local tasa="$1" con="${2:-}" fila fragmento etiqueta valores c puerto intento ajustados ajuste desde par
    echo "== jalv at $tasa Hz"
    # Each lives a minute at most, should this script be killed outright.
    timeout 60 jackd --no-realtime --name "$servidor" -d dummy --rate "$tasa" --period 256 >"$tmp/jackd.txt" 2>&1 &
    pid_jackd=$!
    jack_wait --server "$servidor" --wait --timeout 10 >/dev/null 2>&1 || { cat "$tmp/jackd.txt"; return 1; }

    rm -f "$tmp/ordenes" && mkfifo "$tmp/ordenes"
    : >"$tmp/jalv.txt"
    mapfile -t c < <(controles '-c\n%s=%s\n' "${ajustes[@]}")
    timeout 60 stdbuf -oL jalv -x -n "$cliente" "${c[@]}" "$uri" <"$tmp/ordenes" >"$tmp/jalv.txt" 2>&1 &
    pid_jalv=$!
    exec 3>"$tmp/ordenes"

    mapfile -t ajustados < <(valores "${ajustes[@]}")
    pedir controls "${ajustados[@]}"
    pedir monitors "latencia = 61.000000"
    # jalv hands the latency to JACK on the capture side of the inputs and the
    # playback side of the outputs; an unconnected port would show 0 otherwise.
    for puerto in entrada_izquierda entrada_derecha salida_izquierda salida_derecha; do
        for intento in $(seq 50); do
            jack_lsp -l "$cliente:$puerto" | grep -qF "latency = [ 61 61 ] frames" && break
            [ "$intento" -lt 50 ] || { jack_lsp -l "$cliente" >&2; echo "JACK lacks the latency of $puerto" >&2; return 1; }
            sleep 0.2
        done
    done

    if [ "$con" != presets ]; then
        echo "  controls set by -c and latency 61 (also to JACK) seen"
        terminar
        return
    fi
    mapfile -t c < <(for fila in "${presets[@]}"; do
        IFS=$'\t' read -r fragmento etiqueta _ <<<"$fila"
        echo "$uri#preset-$fragmento ($etiqueta)"
    done)
    pedir presets "${c[@]}"
    for fila in "${presets[@]}"; do
        IFS=$'\t' read -r fragmento etiqueta valores <<<"$fila"
        echo "preset $etiqueta"
        # Away from the preset's values first, so that it has all six to set.
        # shellcheck disable=SC2086
        mapfile -t desde < <(lejos $valores)
        for ajuste in "${desde[@]}"; do
            echo "set $ajuste" >&3 # symbol and port value
        done
        mapfile -t c < <(valores "${desde[@]}")
        pedir controls "${c[@]}"
        pedir "preset $uri#preset-$fragmento" # prints nothing; the controls tell
        # shellcheck disable=SC2086
        mapfile -t c < <(for par in $valores; do valores "${par%%=*} ${par#*=}"; done)
        pedir controls "${c[@]}"
    done

    echo "  controls set by -c, latency 61 (also to JACK) and the ${#presets[@]} presets seen"
    terminar
}

# The presets, which do not depend on the rate, at one rate only.
probar_tasa 44100
probar_tasa 48000 presets
probar_tasa 96000
