#!/usr/bin/env bash
# Builds for 64-bit ARM (aarch64) on this x86-64 machine with Debian's cross
# compiler, and runs what it built under qemu-aarch64.
#
#   scripts/cruzado.sh nucleo [BUILD]   the audio core and its tests only: no
#                                       framework, no multiarch packages
#   scripts/cruzado.sh [BUILD]          everything: the core's tests, the
#                                       processor's audio tests, the VST3 and
#                                       LV2 bundles and fervox-render, checked
#                                       and compared with the native renderer
#
# BUILD defaults to build-aarch64-nucleo or build-aarch64. The whole build uses
# Debian's :arm64 development packages (the architecture is added to dpkg if
# it is not there yet) and the native renderer in build/ (scripts/probar.sh
# makes it).
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"

modo=todo
if [ "${1:-}" = nucleo ]; then
    modo=nucleo
    shift
fi
porDefecto=build-aarch64
[ "$modo" = nucleo ] && porDefecto=build-aarch64-nucleo
dir="${1:-$porDefecto}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

paso() { echo "== $*"; }
fallo() {
    echo "FAILED: $*" >&2
    exit 1
}

# What the processor's tests cover of the audio path (the window's tests stay native).
suitesAudio='Parametros.*:Procesador.*:Audio.*:Telemetria.*:Estado.*:TiempoReal.*:Hostil.*:Sobremuestreador.*:Referencia.*:Invariancia.*'
multiarch=(
    libasound2-dev:arm64 libfreetype-dev:arm64 libfontconfig1-dev:arm64
    libx11-dev:arm64 libxrandr-dev:arm64 libxinerama-dev:arm64 libxcursor-dev:arm64 libxext-dev:arm64
    libflac-dev:arm64 libvorbis-dev:arm64 libogg-dev:arm64 libpng-dev:arm64 libjpeg-dev:arm64 zlib1g-dev:arm64
    libsndfile1-dev:arm64 libmpg123-dev:arm64
    libgtest-dev:arm64 libstdc++6:arm64 libexpat1-dev:arm64 lv2-dev:arm64
)

paso "Installing the cross compiler, qemu and the arm64 packages"
if [ "$modo" = todo ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo dpkg --add-architecture arm64
    $sudo apt-get update -qq
fi
if [ "$modo" = todo ]; then
    ./scripts/dependencias.sh --pruebas g++-aarch64-linux-gnu qemu-user "${multiarch[@]}"
else
    # The core's tests build their own copy of the test framework's sources.
    ./scripts/dependencias.sh g++-aarch64-linux-gnu qemu-user googletest
fi

configuracion=(-DCMAKE_TOOLCHAIN_FILE="$raiz/cmake/aarch64-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=Release)
if [ "$modo" = nucleo ]; then
    paso "Cross-building the audio core and its tests in $dir"
    cmake -S . -B "$dir" "${configuracion[@]}" -DFERVOX_SOLO_DSP=ON >/dev/null
    cmake --build "$dir" -j"$(nproc)" --target fervox-dsp-tests fervox-instrucciones-dsp
    paso "Running the core's tests under qemu-aarch64"
    (cd "$dir" && ctest --output-on-failure)
    echo "The audio core builds and passes its tests on aarch64."
    exit 0
fi

paso "Cross-building the plug-in, the renderer and the tests in $dir"
cmake -S . -B "$dir" "${configuracion[@]}" \
    -DJUCE_DIR="$(dirname "$(find /usr/lib -path '*/cmake/JUCE-*/JUCEConfig.cmake' -print -quit)")" >/dev/null
cmake --build "$dir" -j"$(nproc)" --target Fervox808_VST3 Fervox808_LV2 fervox-render fervox-tests fervox-dsp-tests \
    fervox-instrucciones-dsp

# With the multiarch runtimes, as on an arm64 machine (see cmake/aarch64-linux-gnu.cmake).
emular() { qemu-aarch64 "$@"; }
binario() { find "$dir" -path "*$1" -type f -print -quit; }

paso "Running the core's and the processor's audio tests under qemu-aarch64"
emular "$(binario tests/dsp/fervox-dsp-tests)" --gtest_brief=1
DISPLAY= emular "$(binario tests/fervox-tests)" --gtest_brief=1 --gtest_filter="$suitesAudio"

paso "The bundles are aarch64 objects that export their entry points"
vst3="$(binario 'VST3/Fervox 808.vst3/Contents/aarch64-linux/Fervox 808.so')"
lv2="$(binario 'LV2/Fervox 808.lv2/libFervox 808.so')"
[ -n "$vst3" ] || fallo "no VST3 module under $dir/**/Contents/aarch64-linux"
[ -n "$lv2" ] || fallo "no LV2 module in $dir"
comprobarModulo() { # FILE SYMBOL...
    local f="$1"
    shift
    readelf -h "$f" | grep -q 'Machine: *AArch64' || fallo "$f is not an aarch64 object"
    local exportados
    exportados="$(aarch64-linux-gnu-nm -D --defined-only "$f" | awk '{ print $3 }')"
    for s in "$@"; do
        grep -qx "$s" <<<"$exportados" || fallo "$f does not export $s"
    done
    echo "$(basename "$(dirname "$f")")/$(basename "$f"): AArch64, exports $*"
}
comprobarModulo "$vst3" GetPluginFactory ModuleEntry ModuleExit
comprobarModulo "$lv2" lv2_descriptor lv2ui_descriptor
# The description, written by the cross-built tool under qemu, is the native build's.
for ttl in manifest.ttl dsp.ttl presets.ttl ui.ttl; do
    cmp -s "$(dirname "$lv2")/$ttl" "build/Fervox808_artefacts/Release/LV2/Fervox 808.lv2/$ttl" ||
        fallo "the aarch64 bundle's $ttl is not the native build's"
done

paso "The demo rendered under qemu-aarch64 against the native renderer"
nativo="$(find build -path '*fervox-render' -type f -perm -u+x -print -quit 2>/dev/null || true)"
[ -n "$nativo" ] || fallo "no native fervox-render in build/ (run scripts/probar.sh first)"
"$nativo" --demo -o "$tmp/x86_64" -q
emular "$(binario tools/render/fervox-render)" --demo -o "$tmp/aarch64" -q
/usr/bin/python3 "$raiz/scripts/comparar_wav.py" "$tmp/x86_64" "$tmp/aarch64" -100
echo "The plug-in builds for aarch64, and its audio there is the native audio."
