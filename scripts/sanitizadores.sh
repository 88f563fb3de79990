#!/usr/bin/env bash
# Reliability run: builds with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the whole test suite and the four fuzzers
# there (state restore, the state reader against expat, the renderer's audio
# file reading, and the whole processor driven as a hostile host; each from a
# fixed seed for a fixed number of runs, so that every run explores the same
# inputs: FERVOX_FUZZ_EJECUCIONES, default 60000,
# FERVOX_FUZZ_EJECUCIONES_ARCHIVO, default 100000, and
# FERVOX_FUZZ_EJECUCIONES_PROCESADOR, default 3000, each at most
# FERVOX_FUZZ_SEGUNDOS, default 120), then builds under ThreadSanitizer and
# runs the concurrency tests. Build folders: build-asan/ and build-tsan/.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh" --pruebas clang-14 libclang-rt-14-dev llvm-14

segundos="${FERVOX_FUZZ_SEGUNDOS:-120}"
ejecuciones="${FERVOX_FUZZ_EJECUCIONES:-60000}"
ejecucionesProcesador="${FERVOX_FUZZ_EJECUCIONES_PROCESADOR:-3000}"
ejecucionesArchivo="${FERVOX_FUZZ_EJECUCIONES_ARCHIVO:-100000}"
clang=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)

configurar() # carpeta, flags de compilación, flags de enlace, opciones extra...
{
    local carpeta="$1" compilar="$2" enlazar="$3"
    shift 3
    cmake -S "$raiz" -B "$carpeta" "${clang[@]}" \
        -DCMAKE_C_FLAGS="$compilar" -DCMAKE_CXX_FLAGS="$compilar" \
        -DCMAKE_EXE_LINKER_FLAGS="$enlazar" -DCMAKE_SHARED_LINKER_FLAGS="$enlazar" \
        -DCMAKE_MODULE_LINKER_FLAGS="$enlazar" -DFERVOX_SANITIZADO=ON "$@"
}

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: the whole suite"
asan="$raiz/build-asan"
configurar "$asan" \
    "-fsanitize=address,undefined -fno-omit-frame-pointer -fsanitize=fuzzer-no-link" \
    "-fsanitize=address,undefined" -DFERVOX_FUZZ=ON
# The build runs a helper that loads the LV2 module to write its description.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$asan" --parallel "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$raiz/scripts/lsan.supp:print_suppressions=0"
# Every report stops the run, except the suppressed ones inside bundled third-party code.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$raiz/scripts/ubsan.supp"
ctest --test-dir "$asan" --output-on-failure

# Each fuzzer runs on a copy of its corpus, so the inputs it adds stay out of
# the repository; every input that once failed is kept there by hand.
fuzzear() # nombre, corpus, ejecuciones, opciones extra...
{
    local nombre="$1" semillas="$2" veces="$3"
    shift 3
    local copia
    copia="$(mktemp -d)"
    cp "$semillas"/* "$copia"/
    "$asan/fuzz/$nombre" -seed=1 -runs="$veces" -max_total_time="$segundos" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 "$@" "$copia"
    rm -rf "$copia"
}

echo "== State fuzzer, ${ejecuciones} runs, inputs up to 1 MB"
fuzzear fervox-fuzz-estado "$raiz/fuzz/corpus/estado" "$ejecuciones" -max_len=1048576

echo "== State reader against expat, ${ejecuciones} runs, inputs up to 1 MB"
fuzzear fervox-fuzz-lector "$raiz/fuzz/corpus/estado" "$ejecuciones" -max_len=1048576

echo "== Audio file fuzzer, ${ejecucionesArchivo} runs, inputs up to 64 kB"
fuzzear fervox-fuzz-archivo "$raiz/fuzz/corpus/archivos" "$ejecucionesArchivo" -max_len=65536 -malloc_limit_mb=1024

echo "== Processor fuzzer, ${ejecucionesProcesador} runs"
fuzzear fervox-fuzz-procesador "$raiz/fuzz/corpus/procesador" "$ejecucionesProcesador" -max_len=4096

echo "== ThreadSanitizer: concurrency tests"
tsan="$raiz/build-tsan"
configurar "$tsan" "-fsanitize=thread -fno-omit-frame-pointer" "-fsanitize=thread"
cmake --build "$tsan" --parallel "$(nproc)" --target fervox-tests
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" "$tsan/tests/fervox-tests" --gtest_filter='Concurrencia.*'

echo "== Sanitizers: all clean"
