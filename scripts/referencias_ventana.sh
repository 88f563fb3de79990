#!/usr/bin/env bash
# Renews reference pictures of the window (tests/ventana/, and tests/ventana/windows/
# for the Windows build), painted as the tests paint them, for the rows of
# tests/ventana_referencia_test.cpp that FILTER names (a GoogleTest filter on the
# case names, e.g. '*zoom*'). Only for a change meant to change the picture: the
# rest are the window as it was before its layers were reworked for speed.
#
#   scripts/referencias_ventana.sh FILTER [BUILD] [WINDOWS_BUILD] [AREA]
#
# BUILD defaults to build/; WINDOWS_BUILD, when given, is a Windows build with its
# tests (scripts/windows.sh --tests), run under Wine for the pictures GDI draws
# ("" for none). AREA, X,Y,W,H on the 900 x 480 canvas, renews only that part of
# each picture, the part the change meant to change, and keeps the rest of the
# stored picture as it was. The pictures are written into the source folder each
# build was made from.
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
filtro="Estados/VentanaReferenciaTest.TheWindowLooksAsItsReferencePicture/$1"
build="${2:-$raiz/build}"
windows="${3:-}"
area="${4:-}"
fuentes() { sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt"; }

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

# Only AREA of each renewed picture: the new picture's, scaled as the picture
# is, over the stored one.
solo_area() {
    local arbol="$1" archivo antes factor x y w h
    IFS=, read -r x y w h <<<"$area"
    git -C "$arbol" diff --name-only -- tests/ventana | while read -r archivo; do
        antes="$(mktemp --suffix=.png)"
        git -C "$arbol" show "HEAD:$archivo" >"$antes"
        factor=$(identify -format '%[fx:w/900]' "$arbol/$archivo")
        geometria=$(awk -v f="$factor" -v x="$x" -v y="$y" -v w="$w" -v h="$h" \
            'BEGIN { printf "%dx%d+%d+%d", w * f, h * f, x * f, y * f }')
        convert "$antes" \( "$arbol/$archivo" -crop "$geometria" \) -geometry "+${geometria#*+}" -composite \
            "$arbol/$archivo"
        # The same pixels written again are no change.
        if [ "$(compare -metric AE "$antes" "$arbol/$archivo" null: 2>&1)" = 0 ]; then
            git -C "$arbol" checkout -- "$archivo"
        fi
        rm -f "$antes"
    done
}
for arbol in "$(fuentes "$build")" ${windows:+"$(fuentes "$windows")"}; do
    [ -n "$area" ] && solo_area "$arbol"
    git -C "$arbol" status --short tests/ventana
done
