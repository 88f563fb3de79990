#!/usr/bin/env bash
# Installs the packages, the test hosts among them, checks the layout of the
# code, builds everything and runs the whole test suite.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh" --pruebas
"$raiz/scripts/formato.sh"

build="$raiz/build"
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFERVOX_BUILD_TESTS=ON
cmake --build "$build" --parallel "$(nproc)"
# The core's tests check that the audio path takes the widest vector set here.
FERVOX_NUCLEO_MAS_ANCHO="$("$raiz/scripts/nucleo_mas_ancho.sh")" ctest --test-dir "$build" --output-on-failure
