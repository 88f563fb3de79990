#!/bin/sh
# Instructions per stereo frame of the audio core's path (bench/dsp/instrucciones.cpp)
# for every kernel set: x86-64 counted by callgrind, aarch64 by qemu's log of the
# translated blocks it runs. Counts, not seconds: the same on any machine that
# runs the same binary, and the figure a real arm64 processor is checked against
# (there, `perf stat -e instructions` on the same program).
#
#   bench/instrucciones.sh [NATIVE BUILD] [AARCH64 BUILD]
#
# Defaults: build and build-aarch64 (scripts/cruzado.sh makes it); a build that
# is missing is skipped. Each count is the difference between 5 blocks and 1,
# so that setting up is left out.
set -e
nativo=${1:-build}
cruzado=${2:-build-aarch64}
programa=bench/dsp/fervox-instrucciones-dsp
desde=1
hasta=5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

porTrama() { # COUNT_AT_desde COUNT_AT_hasta
    /usr/bin/python3 -c "import sys; print(f'{(int(sys.argv[2]) - int(sys.argv[1])) / (($hasta - $desde) * 512):.1f}')" "$1" "$2"
}

# Empty when the set does not run under valgrind (which offers no AVX-512).
callgrind() { # SET BLOCKS
    valgrind --tool=callgrind --callgrind-out-file=/dev/null --error-exitcode=3 "$nativo/$programa" "$1" "$2" \
        >/dev/null 2>"$tmp/vg" || return 0
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$tmp/vg"
}

# qemu logs every translated block's instructions (in_asm) and, without
# chaining, every block it runs (exec): their sum is the instructions run.
qemu() { # SET BLOCKS
    qemu-aarch64 -L /usr/aarch64-linux-gnu -d in_asm,exec,nochain -D "$tmp/log" "$cruzado/$programa" "$1" "$2" >/dev/null
    /usr/bin/python3 - "$tmp/log" <<'PY'
import re, sys
largo, total, pc, n = {}, 0, None, 0
instruccion = re.compile(r"^0x([0-9a-f]+):\s")
traza = re.compile(r"^Trace \d+: 0x[0-9a-f]+ \[[0-9a-f]+/([0-9a-f]+)/")
for linea in open(sys.argv[1], errors="replace"):
    if linea.startswith("IN:"):
        if pc is not None:
            largo[pc] = n
        pc, n = None, 0
        continue
    m = instruccion.match(linea)
    if m:
        if pc is None:
            pc = int(m.group(1), 16)
        n += 1
        continue
    m = traza.match(linea)
    if m:
        if pc is not None:
            largo[pc], pc, n = n, None, 0
        total += largo.get(int(m.group(1), 16), 0)
print(total)
PY
}

echo "| kernel set | architecture | instructions per stereo frame |"
echo "|---|---|---:|"
if [ -x "$nativo/$programa" ]; then
    for conjunto in escalar sse2 avx2 avx512; do
        a=$(callgrind $conjunto $desde)
        if [ -z "$a" ]; then
            echo "| $conjunto | x86-64 | not counted: not run under valgrind |"
            continue
        fi
        b=$(callgrind $conjunto $hasta)
        echo "| $conjunto | x86-64 | $(porTrama "$a" "$b") |"
    done
fi
if [ -x "$cruzado/$programa" ]; then
    for conjunto in escalar neon; do
        a=$(qemu $conjunto $desde)
        b=$(qemu $conjunto $hasta)
        echo "| $conjunto | aarch64 | $(porTrama "$a" "$b") |"
    done
fi
