#!/usr/bin/env bash
# Prints a SHA-256 for everything the renderer and the snapshot tool make from
# a fixed set of inputs: the demo, test signals at three rates through every
# parameter's corners, raw and faded-in starts, and the window at two scales.
# A change that must not alter the sound or the picture leaves every line the
# same: run it before and after, and diff the two.
#   scripts/huellas.sh [BUILD_DIR]   (default: build)
# A Windows build's programs (.exe) run under Wine, so the two builds' lines
# can be compared as well.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$raiz/build}" && pwd)"
if [ -e "$build/tools/render/fervox-render.exe" ]; then
    export WINEDEBUG=-all
    render() { wine "$build/tools/render/fervox-render.exe" "$@"; }
    snapshot() { wine "$build/tools/snapshot/fervox-snapshot.exe" "$@"; }
else
    render() { "$build/tools/render/fervox-render" "$@"; }
    snapshot() { "$build/tools/snapshot/fervox-snapshot" "$@"; }
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

render --demo -o "$tmp/demo" -q
for f in "$tmp"/demo/*; do
    echo "$(sha256sum < "$f" | cut -c1-64)  demo/$(basename "$f")"
done

# Test signals: a swept sine with a loud burst, noise, clicks and silence,
# stereo, at 44.1, 48 and 96 kHz.
PYTHONPATH="$raiz/scripts" python3 - "$tmp" <<'PY'
import math, random, sys
import wav
for tasa in (44100, 48000, 96000):
    n = tasa * 3 // 2
    azar = random.Random(808)
    barre = (12000 - 30) / (2 * (n - 1) / tasa)
    muestras = []
    for i in range(n):
        t = i / tasa
        izq = 0.5 * math.sin(2 * math.pi * (30 * t + barre * t * t))
        if n // 3 <= i < n // 3 + tasa // 10:
            izq *= 3.5
        if i < n // 2:
            der = 0.25 * azar.gauss(0.0, 1.0)
        else:
            der = 0.9 if (i - n // 2) % (tasa // 20) == 0 else 0.0
        muestras += (izq, der)
    wav.escribir(f"{sys.argv[1]}/senal-{tasa}.wav", tasa, 2, muestras)
PY

casos=(
    ""
    "--drive 0" "--drive 30" "--drive 30 --caracter 0" "--drive 30 --caracter 100"
    "--caracter suave" "--caracter calido" "--caracter duro" "--caracter clip"
    "--mezcla 0" "--mezcla 37.5" "--salida -24" "--salida 12 --techo off" "--salida 12"
    "--compensar off" "--compensar off --drive 24 --mezcla 60" "--raw" "--fade-in" "--raw --fade-in --drive 27"
)
for tasa in 44100 48000 96000; do
    for caso in "${casos[@]}"; do
        # shellcheck disable=SC2086
        render "$tmp/senal-$tasa.wav" -o "$tmp/salida.wav" -q $caso
        echo "$(sha256sum < "$tmp/salida.wav" | cut -c1-64)  $tasa ${caso:-(defaults)}"
    done
done

for escala in 1 2; do
    snapshot "$tmp/v.png" --scale "$escala" --set drive=21.3 --set caracter=80 --set mezcla=70 \
        --peaks 0.5,1.2 --compensation -4.5 --time 1.25
    echo "$(sha256sum < "$tmp/v.png" | cut -c1-64)  window x$escala"
    snapshot "$tmp/v.png" --scale "$escala"
    echo "$(sha256sum < "$tmp/v.png" | cut -c1-64)  window x$escala (defaults)"
done
