#!/usr/bin/env bash
# The bundle's presets in lv2file: it lists the five by label, and the demo loop
# rendered with each (-P label) equals fervox-render at that preset's settings
# (from a fresh instance, so with --fade-in; lv2file's output is 61 samples
# late, and left unclamped by --ignore-clipping, as render.sh explains).
#
#   presets.sh BUILD_FOLDER
set -euo pipefail
# shellcheck source=tests/lv2/comun.sh
source "$(dirname "$0")/comun.sh"
preparar "$1"
demo

# Label, and fervox-render's options for the same settings.
presets=(
    "Defecto"
    "Suave --caracter 12"
    "Cálido --caracter 43"
    "Duro --caracter 75"
    "Clip --caracter 94"
)

lv2file -L "$uri" >"$tmp/lista.txt" 2>&1 || { cat "$tmp/lista.txt"; exit 1; }
sed -n 's/^Preset: //p' "$tmp/lista.txt" | sort >"$tmp/vistos.txt"
for fila in "${presets[@]}"; do echo "${fila%% *}"; done | sort >"$tmp/esperados.txt"
diff "$tmp/esperados.txt" "$tmp/vistos.txt" || { echo "lv2file lists other presets" >&2; exit 1; }

fallos=0
for fila in "${presets[@]}"; do
    read -r etiqueta resto <<<"$fila"
    read -ra otras <<<"$resto"
    echo "== preset $etiqueta"
    r="$tmp/referencia-$etiqueta.wav"
    s="$tmp/lv2file-$etiqueta.wav"
    "$render" "$entrada" -o "$r" "${otras[@]}" --fade-in -q
    # A host that dropped the preset would play the defaults (Defecto's own
    # values are seen applied in jalv.sh).
    [ "$etiqueta" = Defecto ] || comparar --distintos "$tmp/referencia-Defecto.wav" "$r" -60
    if lv2file -i "$entrada" -o "$s" -P "$etiqueta" --ignore-clipping "$uri" >"$s.log" 2>&1; then
        comparar "$r" "$s" 61 -100 || fallos=$((fallos + 1))
    else
        cat "$s.log"
        fallos=$((fallos + 1))
    fi
done

[ "$fallos" -eq 0 ] || { echo "$fallos preset(s) failed" >&2; exit 1; }
