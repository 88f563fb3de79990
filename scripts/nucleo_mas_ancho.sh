#!/usr/bin/env bash
# Prints the name of the widest set of audio kernels this x86-64 processor
# can run (avx512, avx2 or sse2), as the core names them. The test scripts
# hand it to the core's tests in FERVOX_NUCLEO_MAS_ANCHO, which then check
# that the audio path runs on it.
set -euo pipefail
banderas="$(grep -m1 '^flags' /proc/cpuinfo)"
tiene() { grep -qw "$1" <<<"$banderas"; }
if tiene avx512f && tiene avx2 && tiene fma; then
    echo avx512
elif tiene avx2 && tiene fma; then
    echo avx2
else
    echo sse2
fi
