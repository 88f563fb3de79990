#!/usr/bin/env bash
# Renews reference pictures of the window (tests/ventana/, and tests/ventana/windows/
# for the Windows build), painted as the tests paint them, for the rows of
# tests/ventana_referencia_test.cpp that FILTER names (a GoogleTest filter on the
# case names, e.g. '*zoom*'). Only for a change meant to change the picture: the
# rest are the window as it was before its layers were reworked for speed.
#
#   scripts/referencias_ventana.sh FILTER [BUILD] [WINDOWS_BUILD]
#
# BUILD defaults to build/; WINDOWS_BUILD, when given, is a Windows build with its
# tests (scripts/windows.sh --tests), run under Wine for the pictures GDI draws.
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
filtro="Estados/VentanaReferenciaTest.TheWindowLooksAsItsReferencePicture/$1"
build="${2:-$raiz/build}"
windows="${3:-}"

FERVOX_RENOVAR_REFERENCIAS=1 "$build/tests/fervox-tests" --gtest_brief=1 --gtest_filter="$filtro"
if [ -n "$windows" ]; then
    # In a fresh Wine prefix, as scripts/probar_windows.sh runs the tests: its fonts draw the text.
    programa="$(find "$windows" -name fervox-tests.exe -type f -print -quit)"
    tmp="$(mktemp -d)"
    trap 'WINEPREFIX="$tmp/wine" wineserver -k 2>/dev/null || true; rm -rf "$tmp"' EXIT
    export WINEPREFIX="$tmp/wine" WINEARCH=win64 WINEDEBUG=-all
    xvfb-run -a sh -c 'wineboot --init >/dev/null 2>&1 && wineserver -w &&
        FERVOX_RENOVAR_REFERENCIAS=1 wine "$0" --gtest_brief=1 --gtest_filter="$1"' "$programa" "$filtro"
fi
git -C "$raiz" status --short tests/ventana
