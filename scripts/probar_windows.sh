#!/usr/bin/env bash
# Builds for Windows with the test programs (scripts/windows.sh --tests) and
# tests what it built under Wine, in a fresh Wine prefix on a virtual X server:
#
#   - the test programs that mean the same on Windows, each run once;
#   - fervox-render.exe against the Linux build's renderer (scripts/huellas.sh);
#   - state blocks saved by the Linux build restored in the Windows build and
#     the other way round, through both VST3 hosts and both renderers;
#   - the standalone program's and the hosted VST3's windows against their
#     reference pictures;
#   - the installer: a silent install, the installed programs (the standalone
#     one with its icon, as its Start-menu entry shows it) and VST3, and
#     the uninstaller.
#
#   scripts/probar_windows.sh [BUILD] [LINUX_BUILD]
#
# BUILD defaults to build-windows, LINUX_BUILD to build (scripts/probar.sh
# makes it), both relative to the project's folder.
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
dir="$(realpath -m "${1:-build-windows}")"
linux="$(realpath -m "${2:-build}")"

paso() { echo "== $*"; }
fallo() {
    echo "FAILED: $*" >&2
    exit 1
}

if [ -z "${FERVOX_EN_XVFB:-}" ]; then
    ./scripts/windows.sh --tests "$dir"
    ./scripts/dependencias.sh xvfb xauth xdotool imagemagick
    # One virtual X server for the whole run, big enough for a window at scale 2.
    FERVOX_EN_XVFB=1 exec xvfb-run -a -s "-screen 0 2048x1200x24" "$0" "$@"
fi

tmp="$(mktemp -d)"
export WINEPREFIX="$tmp/wine" WINEARCH=win64 WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$tmp"' EXIT

paso "A fresh Wine prefix"
wineboot --init >/dev/null 2>&1
wineserver -w

programa() { find "$1" -name "$2" -type f -print -quit; }
anfitrionWindows="$(programa "$dir/tests" fervox-host-tests.exe)"
anfitrionLinux="$(programa "$linux/tests" fervox-host-tests)"
[ -n "$anfitrionWindows" ] || fallo "no fervox-host-tests.exe in $dir"
[ -n "$anfitrionLinux" ] || fallo "no fervox-host-tests in $linux (run scripts/probar.sh first)"

paso "The test programs under Wine, each once"
# The core's tests must see the widest vector set this processor has.
FERVOX_NUCLEO_MAS_ANCHO="$(./scripts/nucleo_mas_ancho.sh)"
export FERVOX_NUCLEO_MAS_ANCHO
echo "widest vector set here: $FERVOX_NUCLEO_MAS_ANCHO"
(cd "$dir" && ctest --output-on-failure)

paso "fervox-render.exe against the Linux build's fervox-render"
# The window's snapshots and the demo's picture are left out: their text is
# drawn by GDI on Windows (the window has reference pictures of its own there).
huellas() { ./scripts/huellas.sh "$1" | grep -v -e ' window x' -e ' demo/fervox-demo.png$'; }
huellas "$linux" >"$tmp/linux.huellas"
huellas "$dir" >"$tmp/windows.huellas"
diff "$tmp/linux.huellas" "$tmp/windows.huellas" || fallo "the Windows renderer's files differ from the Linux one's"
echo "$(wc -l <"$tmp/windows.huellas") files byte-identical"

paso "State blocks between the Linux and the Windows builds"
filtro=--gtest_filter=Vst3.StateFromAnotherSystemsBuildComesBack
FERVOX_ESTADO_SALIDA="$tmp/linux.state" "$anfitrionLinux" "$filtro" --gtest_brief=1
FERVOX_ESTADO_ENTRADA="$tmp/linux.state" FERVOX_ESTADO_SALIDA="$tmp/windows.state" \
    wine "$anfitrionWindows" "$filtro" --gtest_brief=1
FERVOX_ESTADO_ENTRADA="$tmp/windows.state" "$anfitrionLinux" "$filtro" --gtest_brief=1
cmp "$tmp/linux.state" "$tmp/windows.state" || fallo "the two VST3 builds save different blocks"
renderLinux="$linux/tools/render/fervox-render"
renderWindows="$dir/tools/render/fervox-render.exe"
"$renderLinux" --drive 23.4 --caracter duro --mezcla 71 --techo off -q --state-out "$tmp/r-linux.state"
wine "$renderWindows" --state-in "$tmp/r-linux.state" --salida -2.5 -q --state-out "$tmp/r-windows.state"
"$renderLinux" --state-in "$tmp/r-windows.state" -q --state-out "$tmp/r-vuelta.state"
"$renderLinux" --drive 23.4 --caracter duro --mezcla 71 --techo off --salida -2.5 -q --state-out "$tmp/r-esperado.state"
cmp "$tmp/r-vuelta.state" "$tmp/r-esperado.state" || fallo "a renderer state did not survive the trip"
echo "both ways, through the VST3 hosts and the renderers"

dist="$dir/dist"
paso "The windows under Wine against their reference pictures"
instantanea="$dir/tools/snapshot/fervox-snapshot.exe"
capturas="$dir/capturas" # left for a look after a failure
rm -rf "$capturas"
for escala in 1 2; do
    tests/windows/ventana.sh standalone "$dist/Fervox 808.exe" "$instantanea" "$escala" "$capturas"
done
# The framework's host for Windows is not aware of the display's scale under Wine.
tests/windows/ventana.sh vst3 "$anfitrionWindows" "$instantanea" 1 "$capturas"

paso "The installer"
tests/windows/instalador.sh "$(ls "$dist"/Fervox-808-*-windows-x64.exe)" "$anfitrionWindows"

echo "The Windows build passes its tests under Wine."
