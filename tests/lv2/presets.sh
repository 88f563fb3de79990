#!/usr/bin/env bash
# The bundle's presets in lv2file: it lists by label those of the factory
# presets' table (which fervox-presets-fabrica prints) and no other, and the
# demo loop rendered with each (-P label) equals fervox-render at that preset's
# settings in the table (from a fresh instance, so with --fade-in; lv2file's
# output is 61 samples late, and left unclamped by --ignore-clipping, as
# render.sh explains).
#
#   presets.sh BUILD_FOLDER
set -euo pipefail
# shellcheck source=tests/lv2/comun.sh
source "$(dirname "$0")/comun.sh"
preparar "$1"
demo
fabrica

# opciones_de ID=VALUE...: fervox-render's options for those settings.
opciones_de() {
    local par valor
    for par in "$@"; do
        valor=${par#*=}
        case ${par%%=*} in
            compensar | techo) valor=$([ "$valor" = 1 ] && echo on || echo off) ;;
        esac
        printf -- '--%s\n%s\n' "${par%%=*}" "$valor"
    done
}

lv2file -L "$uri" >"$tmp/lista.txt" 2>&1 || { cat "$tmp/lista.txt"; exit 1; }
sed -n 's/^Preset: //p' "$tmp/lista.txt" | sort >"$tmp/vistos.txt"
cut -f2 "$tmp/fabrica.txt" | sort >"$tmp/esperados.txt"
diff "$tmp/esperados.txt" "$tmp/vistos.txt" || { echo "lv2file lists other presets" >&2; exit 1; }

# A host that dropped a preset would play the defaults (Defecto's own values
# are seen applied in jalv.sh): each other preset must sound different.
"$render" "$entrada" -o "$tmp/referencia-defecto.wav" --fade-in -q
fallos=0
for fila in "${presets[@]}"; do
    IFS=$'\t' read -r fragmento etiqueta valores <<<"$fila"
    # shellcheck disable=SC2086
    mapfile -t otras < <(opciones_de $valores)
    echo "== preset $etiqueta"
    r="$tmp/referencia-$fragmento.wav"
    s="$tmp/lv2file-$fragmento.wav"
    "$render" "$entrada" -o "$r" "${otras[@]}" --fade-in -q
    [ "$fragmento" = defecto ] || comparar --distintos "$tmp/referencia-defecto.wav" "$r" -60
    if lv2file -i "$entrada" -o "$s" -P "$etiqueta" --ignore-clipping "$uri" >"$s.log" 2>&1; then
        comparar "$r" "$s" 61 -100 || fallos=$((fallos + 1))
    else
        cat "$s.log"
        fallos=$((fallos + 1))
    fi
done

[ "$fallos" -eq 0 ] || { echo "$fallos preset(s) failed" >&2; exit 1; }
