#!/usr/bin/env bash
# Fervox 808 in a real Ardour 7 (ardour7-lua: headless, Dummy backend at 48 kHz), as VST3 and as LV2, on a
# stereo track holding senal.py's test file:
#   - Ardour's controls read the defaults when the plug-in is inserted, and the values set once the session
#     is saved, closed and reopened; Ardour takes 61 samples of latency;
#   - exports at buffers of 64, 256 and 1024 are fervox-render's files at the same settings within -100 dB
#     (after Ardour's own transport fade-in, its first 4096 samples), compensation on and off; the renders
#     start live (--fade-in), as a host's instance does, with the compensation climbing from unity;
#   - a drive lane that steps between two adjacent samples reaches the sound on its sample: exported at
#     buffers of 64 and 1024, the VST3 is the render at the first value up to the step and at the second
#     after it, and the two exports agree (LV2 control ports change once per run, so there the step may
#     come a buffer early);
#   - exported with exportacion 16 (and calidad 4), the export is fervox-render's at --exportacion 16 within
#     -100 dB and not its render at 4x: Ardour's export reaches the plug-in as an offline render;
#   - bypassed in Ardour, the plug-in passes the test file through unchanged and in time;
#   - Ardour lists the LV2 presets by label, every one of the factory presets' table, and each sets the values
#     the table gives it.
#
#   ardour.sh BUILD [VST3|LV2]...     (both when none is named)
#
# Needs ardour7-lua (Debian's ardour), python3, and in BUILD fervox-render, fervox-presets-fabrica (the factory
# presets' table) and the bundles of the configuration FERVOX_CONFIGURACION (default Release), whose LV2 URI is
# FERVOX_LV2_URI (default the maker's own).
set -euo pipefail

build=$(realpath "$1")
shift
formatos=("$@")
[ ${#formatos[@]} -gt 0 ] || formatos=(VST3 LV2)
aqui=$(dirname "$(realpath "$0")")
bundles="$build/Fervox808_artefacts/${FERVOX_CONFIGURACION:-Release}"
[ -d "$bundles" ] && bundles=$(realpath "$bundles") # with a link on the way, Ardour misses the VST3
export FERVOX_LV2_URI="${FERVOX_LV2_URI:-https://tremalith.studio/plugins/fervox808}"
render="$build/tools/render/fervox-render"
fabrica="$build/tests/apoyo/fervox-presets-fabrica"
python=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1 # nothing left beside the scripts
export PYTHONPATH="$aqui/../../scripts" # the project's one WAV reader, wav.py

DEFECTO="drive=12 caracter=55 mezcla=100 salida=0 compensar=1 techo=1 calidad=4 exportacion=0"
# name, settings in the parameters' own units: between them every parameter away from its default
CASOS=(
    "compensando drive=18 caracter=75 mezcla=80 salida=-3.5 compensar=1 techo=1 calidad=8"
    "sin-compensar drive=9.5 caracter=30 mezcla=100 salida=2.5 compensar=0 techo=0"
)
# Exported, a host renders offline: the plug-in must run at exportacion's factor, not at calidad's. The clip
# at full drive folds back differently at each factor.
EXPORTANDO="drive=30 caracter=94 compensar=0 techo=0 calidad=4 exportacion=16"
BUFFERS=(64 256 1024)
# The drive lane: 6 dB up to sample 96000, 24 dB from the next one, which falls inside a buffer of 1024
# (at 769) and at the second sample of one of 64. Up to the step the export is the render at 6 dB, in the
# first millisecond after it already not; from 0.25 s after it (past the 30 ms ramp) it is the render at 24 dB.
# An LV2 takes its controls once per run: there the part before the step ends a buffer and the latency
# early.
LANE="drive@0=6 drive@96000=6 drive@96001=24 drive@192000=24"
LANE_PASO=96001
LANE_AJUSTES="drive=6 caracter=55 mezcla=100 salida=0 compensar=0 techo=1"
LANE_DESPUES=(108000 0)
LANE_BUFFERS=(64 1024)

for necesario in "$render" "$fabrica" "$bundles/VST3/Fervox 808.vst3" "$bundles/LV2/Fervox 808.lv2" \
    /usr/bin/ardour7-lua "$python"; do
    [ -e "$necesario" ] || { echo "FAIL: $necesario is missing"; exit 1; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/fervox-daw.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 143' TERM INT
# The factory presets, from the table the LV2 bundle's are written from
"$fabrica" >"$tmp/presets.txt"
mapfile -t PRESETS <"$tmp/presets.txt"
[ ${#PRESETS[@]} -gt 0 ] || { echo "FAIL: $fabrica lists no preset"; exit 1; }
# Ardour's configuration, plug-in cache and export presets of the test's own; the built bundles only.
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data"
export LV2_PATH="$bundles/LV2"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/ardour7/export" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
cp "$aqui/exportacion.preset" "$XDG_CONFIG_HOME/ardour7/export/"
cat >"$XDG_CONFIG_HOME/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="plugin-path-vst3" value="$bundles/VST3"/>
    <!-- lanes in samples: in beats a point lands on a tick, 12.5 samples at the session's tempo -->
    <Option name="default-automation-time-domain" value="AudioTime"/>
  </Config>
</Ardour>
EOF

fallos=0
comprobar() { # runs a check that prints its own "ok" or "FAIL" line
    "$@" || fallos=$((fallos + 1))
}
lecturas() { comprobar "$python" "$aqui/lecturas.py" "$@"; }
comparar() { comprobar "$python" "$aqui/comparar.py" "$@"; }

# sesion FORMAT NAME ID=VALUE|ID@SAMPLE=VALUE|activo=0...: a saved session with the test file in its take
sesion() {
    local formato=$1 nombre=$2 par ajustes=()
    shift 2
    local dir="$tmp/$formato/$nombre" registro="$tmp/$formato/$nombre.log"
    for par in "$@"; do [[ $par == *@* || $par == activo=* ]] || ajustes+=("$par"); done
    "$aqui/ejecutar.sh" "$registro" "$dir" crear "$dir" "$nombre" "$formato" "$@" || return 1
    if [ "$formato" = VST3 ]; then
        lecturas "VST3 $nombre" "$registro" plugin "$bundles/VST3/Fervox 808.vst3/"
    else
        lecturas "LV2 $nombre" "$registro" plugin "$FERVOX_LV2_URI"
    fi
    # shellcheck disable=SC2086
    lecturas "$formato $nombre: defaults when inserted" "$registro" values inserted $DEFECTO
    lecturas "$formato $nombre: when inserted" "$registro" latency 61
    lecturas "$formato $nombre: once set" "$registro" values set "${ajustes[@]}"
    "$python" "$aqui/toma.py" "$dir" "$nombre" "$tmp/senal.wav"
}

# exportar FORMAT NAME BUFFER ID=VALUE...: reopened at BUFFER and exported to $tmp/FORMAT/NAME-BUFFER.wav
exportar() {
    local formato=$1 nombre=$2 buffer=$3
    shift 3
    local salida="$tmp/$formato/$nombre-$buffer"
    "$aqui/ejecutar.sh" "$salida.log" "$salida" exportar "$tmp/$formato/$nombre" "$nombre" "$salida" export "$buffer" ||
        return 1
    mv "$salida/export.wav" "$salida.wav" || return 1
    lecturas "$formato $nombre $buffer: reopened" "$salida.log" values reopened "$@"
    lecturas "$formato $nombre $buffer: reopened" "$salida.log" latency 61
}

probar_formato() {
    local formato=$1 caso nombre ajustes buffer uri etiqueta valores
    echo "== $formato"
    if [ "$formato" = VST3 ] && ! LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner \
        -f "$bundles/VST3/Fervox 808.vst3" >"$tmp/escaneo.log" 2>&1; then
        echo "FAIL VST3: Ardour's scanner refuses the bundle:"
        sed 's/^/     /' "$tmp/escaneo.log"
        return 1
    fi

    for caso in "${CASOS[@]}"; do
        read -r nombre ajustes <<<"$caso"
        # shellcheck disable=SC2086
        sesion "$formato" "$nombre" $ajustes || { fallos=$((fallos + 1)); continue; }
        for buffer in "${BUFFERS[@]}"; do
            # shellcheck disable=SC2086
            exportar "$formato" "$nombre" "$buffer" $ajustes || { fallos=$((fallos + 1)); continue; }
            comparar "$formato $nombre $buffer: export against fervox-render" \
                "$tmp/$formato/$nombre-$buffer.wav" "$tmp/$nombre.wav" 4096 0 below -100
        done
    done

    # shellcheck disable=SC2086
    if sesion "$formato" automatizado $LANE_AJUSTES $LANE; then
        local antes=$LANE_PASO exportes=()
        [ "$formato" = VST3 ] || antes=$((LANE_PASO - 1024 - 61))
        for buffer in "${LANE_BUFFERS[@]}"; do
            # shellcheck disable=SC2086
            exportar "$formato" automatizado "$buffer" $LANE_AJUSTES || { fallos=$((fallos + 1)); continue; }
            local export="$tmp/$formato/automatizado-$buffer.wav" etiqueta="$formato drive lane $buffer"
            exportes+=("$export")
            comparar "$etiqueta: up to the step, the render at 6 dB" "$export" "$tmp/lane-6.wav" 4096 "$antes" below -100
            comparar "$etiqueta: before the step, not the render at 24 dB" "$export" "$tmp/lane-24.wav" 4096 "$antes" above -20
            comparar "$etiqueta: after the step, the render at 24 dB" "$export" "$tmp/lane-24.wav" "${LANE_DESPUES[@]}" below -100
            comparar "$etiqueta: after the step, not the render at 6 dB" "$export" "$tmp/lane-6.wav" "${LANE_DESPUES[@]}" above -20
            [ "$formato" = VST3 ] || continue
            comparar "$etiqueta: from the step on, not the render at 6 dB" "$export" "$tmp/lane-6.wav" \
                "$LANE_PASO" $((LANE_PASO + 48)) above -60
        done
        if [ "$formato" = VST3 ] && [ ${#exportes[@]} -eq 2 ]; then
            comparar "$formato drive lane: the exports at buffers of 64 and 1024 agree" "${exportes[@]}" 4096 0 below -100
        fi
    else
        fallos=$((fallos + 1))
    fi

    # shellcheck disable=SC2086
    if sesion "$formato" exportando $EXPORTANDO && exportar "$formato" exportando 256 $EXPORTANDO; then
        comparar "$formato exportacion 16: export against fervox-render --exportacion 16" \
            "$tmp/$formato/exportando-256.wav" "$tmp/exportando.wav" 4096 0 below -100
        comparar "$formato exportacion 16: export not the render at calidad's 4x" \
            "$tmp/$formato/exportando-256.wav" "$tmp/exportando-4.wav" 4096 0 above -60
    else
        fallos=$((fallos + 1))
    fi

    # Bypassed in Ardour (through the plug-in's own bypass), the plug-in keeps its latency: the export is the
    # test file itself, in time.
    if sesion "$formato" puenteado drive=24 activo=0 && exportar "$formato" puenteado 64 drive=24; then
        comparar "$formato bypassed 64: export against the test file" \
            "$tmp/$formato/puenteado-64.wav" "$tmp/senal.wav" 4096 0 below -100
    else
        fallos=$((fallos + 1))
    fi

    [ "$formato" = LV2 ] || return 0
    local registro="$tmp/$formato/presets.log"
    "$aqui/ejecutar.sh" "$registro" "$tmp/$formato/presets" presets "$tmp/$formato/presets" presets LV2 || return 1
    # URI fragment, label, every sound parameter's value (the machine's two at their defaults, as $DEFECTO has
    # them: lecturas.py takes the last value given for an ID)
    for caso in "${PRESETS[@]}"; do
        IFS=$'\t' read -r uri etiqueta valores <<<"$caso"
        lecturas "LV2 preset $etiqueta" "$registro" preset "$FERVOX_LV2_URI#preset-$uri" "$etiqueta"
        # shellcheck disable=SC2086
        lecturas "LV2 preset $etiqueta: loaded" "$registro" values "$FERVOX_LV2_URI#preset-$uri" $DEFECTO $valores
    done
}

# The test file and fervox-render's files of it, once for both formats
"$python" "$aqui/senal.py" "$tmp/senal.wav"
for caso in "${CASOS[@]}" "lane-6 ${LANE_AJUSTES}" "lane-24 ${LANE_AJUSTES/drive=6/drive=24}" \
    "exportando $EXPORTANDO" "exportando-4 ${EXPORTANDO/exportacion=16/exportacion=0}"; do
    read -r nombre ajustes <<<"$caso"
    opciones=()
    for par in $ajustes; do
        valor=${par#*=}
        case ${par%%=*} in
            compensar | techo) valor=$([ "$valor" = 1 ] && echo on || echo off) ;;
            exportacion) [ "$valor" = 0 ] && valor=vivo ;;
        esac
        opciones+=("--${par%%=*}" "$valor")
    done
    "$render" -q "$tmp/senal.wav" -o "$tmp/$nombre.wav" "${opciones[@]}" --fade-in
done

for formato in "${formatos[@]}"; do
    [[ $formato == VST3 || $formato == LV2 ]] || { echo "FAIL: no format $formato (VST3 or LV2)"; exit 1; }
    mkdir -p "$tmp/$formato"
    probar_formato "$formato" || fallos=$((fallos + 1))
done

if [ "$fallos" -gt 0 ]; then
    echo "ardour.sh: $fallos failures"
    exit 1
fi
echo "ardour.sh: all checks passed"
