#!/usr/bin/env bash
# The bundle in one of Debian's command-line LV2 hosts, lv2file or lv2proc: the
# demo loop rendered at several block sizes and rates, with all six parameters
# set on the host's command line, must equal fervox-render at the same settings.
# A host starts a fresh instance, whose ramps fade in over the first 30 ms, so
# the reference is rendered with --fade-in. The host's output comes `retardo`
# samples late (see each host) and is compared from there on. With activo off
# the host must get the dry input back, as late.
#
#   render.sh BUILD_FOLDER lv2file|lv2proc
set -euo pipefail
# shellcheck source=tests/lv2/comun.sh
source "$(dirname "$0")/comun.sh"
preparar "$1"
anfitrion="$2"
demo
limite=-100
mudos=() # parameters whose change this host cannot show

case "$anfitrion" in
    lv2file)
        # It writes the processor's output as it comes: the latency late, without the last 61.
        retardo=61
        # Its clipping check clamps the samples past full scale in the first
        # block that has any (these settings go 5.7 dB over): switched off.
        correr() { # input output block controls...
            local e="$1" s="$2" b="$3" c
            shift 3
            mapfile -t c < <(controles '-p\n%s:%s\n' "$@")
            lv2file -i "$e" -o "$s" -b "$b" --ignore-clipping "${c[@]}" "$uri" >"$s.log" 2>&1 ||
                { cat "$s.log"; return 1; }
        }
        ;;
    lv2proc)
        # It takes out the delay that a latency port reports, but looks for that
        # port with lilv_port_is_a (port, lv2:reportsLatency): it finds only a
        # port typed `a lv2:reportsLatency`, which is not valid LV2 (a port
        # property, not a class; lv2_validate rejects it), never one named by
        # lv2:designation lv2:latency. Then it compensates nothing, and its
        # output is the latency late, as lv2file's.
        lv2info -p "$tmp/descripcion.ttl" "$uri" >/dev/null
        if sordi -o ntriples "$tmp/descripcion.ttl" |
            grep -qF '<http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://lv2plug.in/ns/lv2core#reportsLatency>'; then
            retardo=0
        else
            retardo=61
        fi
        # It clamps every output sample to full scale (with a warning), as techo
        # does: its salida keeps the peaks below 0 dBFS, and techo cannot be
        # heard in it.
        ajustes=("${ajustes[@]/#salida */salida -3 -3}")
        mudos=(techo)
        correr() {
            local e="$1" s="$2" b="$3" c
            shift 3
            mapfile -t c < <(controles '-c\n%s:%s\n' "$@")
            lv2proc -i "$e" -o "$s" -n "$b" "${c[@]}" "$uri" >"$s.log" 2>&1 || { cat "$s.log"; return 1; }
            if grep -q 'clipping' "$s.log"; then cat "$s.log"; return 1; fi
        }
        ;;
    *)
        echo "unknown host: $anfitrion" >&2
        exit 2
        ;;
esac

# Every value chosen must change the sound on its own, by far more than the
# difference allowed, or a host that dropped it would still pass.
mapfile -t todas < <(opciones "${ajustes[@]}")
"$render" "$entrada" -o "$tmp/ajustes.wav" "${todas[@]}" --fade-in -q
for i in "${!ajustes[@]}"; do
    read -r simbolo _ <<<"${defectos[i]}"
    [[ " ${mudos[*]} " != *" $simbolo "* ]] || continue
    fila=("${ajustes[@]}")
    fila[i]="${defectos[i]}"
    mapfile -t otras < <(opciones "${fila[@]}")
    "$render" "$entrada" -o "$tmp/sin-$simbolo.wav" "${otras[@]}" --fade-in -q
    comparar --distintos "$tmp/ajustes.wav" "$tmp/sin-$simbolo.wav" -60
done

# Cases: block size and sample rate (the demo's samples under another rate).
casos=(
    "64 48000"
    "512 48000"
    "4096 48000"
    "512 44100"
    "512 96000"
)
fallos=0
for caso in "${casos[@]}"; do
    read -r bloque tasa <<<"$caso"
    e="$tmp/entrada-$tasa.wav"
    [ -f "$e" ] || "$python" "$aqui/con_tasa.py" "$entrada" "$e" "$tasa"
    r="$tmp/referencia-$tasa.wav"
    [ -f "$r" ] || "$render" "$e" -o "$r" "${todas[@]}" --fade-in -q
    s="$tmp/$anfitrion-$bloque-$tasa.wav"
    echo "== $anfitrion, blocks of $bloque at $tasa Hz, output $retardo samples late"
    correr "$e" "$s" "$bloque" "${ajustes[@]}" && comparar "$r" "$s" "$retardo" "$limite" || fallos=$((fallos + 1))
done

# Values between the parameters' steps, which the plug-in must round as the
# renderer does (drive and salida to 0.1 dB, caracter and mezcla to integers).
echo "== $anfitrion, values between steps"
entre=("drive 21.55 21.55" "caracter 80.4 80.4" "mezcla 70.6 70.6" "salida -3.04 -3.04")
mapfile -t otras < <(opciones "${entre[@]}")
"$render" "$entrada" -o "$tmp/entre.wav" "${otras[@]}" --fade-in -q
s="$tmp/$anfitrion-entre.wav"
correr "$entrada" "$s" 512 "${entre[@]}" && comparar "$tmp/entre.wav" "$s" "$retardo" "$limite" ||
    fallos=$((fallos + 1))

echo "== $anfitrion, activo off"
s="$tmp/$anfitrion-activo-0.wav"
correr "$entrada" "$s" 512 "activo 0" "${ajustes[@]}" &&
    comparar "$entrada" "$s" "$retardo" "$limite" || fallos=$((fallos + 1))

[ "$fallos" -eq 0 ] || { echo "$fallos case(s) failed" >&2; exit 1; }
