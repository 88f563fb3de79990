#!/usr/bin/env bash
# Cross-builds the plug-in for 64-bit Windows with Debian's mingw-w64 and
# leaves what a Windows user installs in BUILD/dist/:
#
#   Fervox 808.vst3/Contents/x86_64-win/Fervox 808.vst3   the VST3 bundle
#   Fervox 808.exe, fervox-render.exe                      the two programs
#   Fervox-808-<version>-windows-x64.exe                   the installer (NSIS)
#   Fervox-808-<version>-windows-x64.zip                   the same files, to copy by hand
#
#   scripts/windows.sh [--tests] [BUILD]
#
# BUILD defaults to build-windows. --tests also builds the test programs for
# Windows (scripts/probar_windows.sh runs them under Wine). Installs what it
# needs with apt-get; the codec libraries are built from Debian's sources once
# per machine (scripts/bibliotecas_windows.sh).
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"

pruebas=OFF
if [ "${1:-}" = --tests ]; then
    pruebas=ON
    shift
fi
dir="$(realpath -m "${1:-build-windows}")"
dist="$dir/dist"

paso() { echo "== $*"; }
fallo() {
    echo "FAILED: $*" >&2
    exit 1
}

paso "Installing the Windows toolchain, Wine and the installer's tools"
# Wine's X11 driver loads the X extensions' libraries and its fonts only when
# they are there (they are recommended, not required): named here, so the
# tests run as they were made.
./scripts/dependencias.sh g++-mingw-w64-x86-64-posix mingw-w64 binutils-mingw-w64 libz-mingw-w64-dev \
    nasm dpkg-dev googletest wine wine64 nsis zip autoconf automake libtool \
    libxrender1 libxcursor1 libxi6 libxinerama1 libxrandr2 libxcomposite1 libxfixes3 libxxf86vm1 libgl1 fonts-wine fonts-liberation

paso "The codec and image libraries for Windows"
prefijo="$(./scripts/bibliotecas_windows.sh | tail -1)"
echo "in $prefijo"

# The Windows program's icon is drawn by the logo tool, which the cross build
# cannot run: a copy built for this machine, beside the cross build, draws it.
paso "The logo tool for this machine, in $dir/logo-nativo"
nativo="$dir/logo-nativo"
cmake -S . -B "$nativo" -DCMAKE_BUILD_TYPE=Release -DFERVOX_BUILD_TESTS=OFF >/dev/null
cmake --build "$nativo" -j"$(nproc)" --target fervox-logo

paso "Cross-building in $dir"
objetivos=(Fervox808_VST3 Fervox808_Standalone fervox-render)
[ "$pruebas" = ON ] && objetivos+=(fervox-dsp-tests fervox-tests fervox-render-tests fervox-host-tests fervox-snapshot)
export FERVOX_PREFIJO_WINDOWS="$prefijo"
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$raiz/cmake/x86_64-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DJUCE_DIR="$(dirname "$(find /usr/lib -path '*/cmake/JUCE-*/JUCEConfig.cmake' -print -quit)")" \
    -DFERVOX_LOGO_NATIVO="$nativo/tools/fervox-logo" -DFERVOX_BUILD_TESTS="$pruebas" >/dev/null
cmake --build "$dir" -j"$(nproc)" --target "${objetivos[@]}"

# GCC cannot realign the stack beyond 16 bytes on Windows x64: an aligned move
# of a spilled 32- or 64-byte vector could fault. The toolchain file has the
# assembler make every vector move unaligned; the wide kernels are checked.
paso "The AVX2 and AVX-512 kernels hold no aligned vector move to or from memory"
for o in "$dir"/source/dsp/CMakeFiles/FervoxDsp.dir/NucleosAvx*.obj; do
    codigo="$(x86_64-w64-mingw32-objdump -d "$o")"
    alineados="$(grep -E '\svmov(aps|apd|dqa|dqa32|dqa64)\s' <<<"$codigo" | grep '(' || true)"
    [ -z "$alineados" ] || fallo "$(basename "$o") has aligned vector moves: $alineados"
    echo "$(basename "$o"): $(grep -cE '\svmovu' <<<"$codigo") unaligned moves, no aligned ones"
done

paso "The files to ship, in $dist"
artefactos="$dir/Fervox808_artefacts/Release"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")"
rm -rf "$dist"
mkdir -p "$dist"
cp -r "$artefactos/VST3/Fervox 808.vst3" "$dist/"
cp "$artefactos/Standalone/Fervox 808.exe" "$dir/tools/render/fervox-render.exe" "$dist/"
cp LICENSE "$dist/LICENSE.txt"
cp resources/OFL.txt "$dist/" # the embedded fonts' licence
binarios=("$dist/Fervox 808.vst3/Contents/x86_64-win/Fervox 808.vst3" "$dist/Fervox 808.exe" "$dist/fervox-render.exe")

# Every DLL a binary imports must be one of Windows' own: the compiler's
# runtimes are linked in, and nothing else travels beside the programs.
propias='^(advapi32|comctl32|comdlg32|crypt32|dwmapi|dxgi|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|opengl32|rpcrt4|setupapi|shell32|shlwapi|user32|userenv|uuid|version|winhttp|wininet|winmm|ws2_32|wsock32|api-ms-win-[a-z0-9-]+)\.dll$'
for b in "${binarios[@]}"; do
    importadas="$(x86_64-w64-mingw32-objdump -p "$b" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)"
    ajenas="$(grep -Ev "$propias" <<<"$importadas" || true)"
    [ -z "$ajenas" ] || fallo "$(basename "$b") imports DLLs that are not Windows' own: $ajenas"
    echo "$(basename "$b"): imports $(tr '\n' ' ' <<<"$importadas")"
done

paso "The installer and the zip"
nombre="Fervox-808-$version-windows-x64"
makensis -V2 -WX -DVERSION="$version" -DDIST="$dist" -DSALIDA="$dist/$nombre.exe" paquete/windows/fervox-808.nsi
(cd "$dist" && rm -f "$nombre.zip" && zip -qr "$nombre.zip" "Fervox 808.vst3" "Fervox 808.exe" fervox-render.exe LICENSE.txt OFL.txt)

echo "Built for Windows in $dist:"
(cd "$dist" && ls -1)
