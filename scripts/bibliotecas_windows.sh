#!/usr/bin/env bash
# Builds the codec and image libraries that the framework links (FLAC, Ogg,
# Vorbis, libpng, libjpeg) and expat (the tests hold the state reader to it)
# as static libraries for 64-bit Windows, from Debian's own source packages.
# zlib comes built from Debian (libz-mingw-w64-dev).
#
#   scripts/bibliotecas_windows.sh [PREFIX]
#
# PREFIX defaults to a folder of this user's cache named after this script's
# contents, so the libraries are built once per machine and rebuilt only when
# the recipe changes. Prints the prefix on its last line.
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
huella="$(cat "$0" "$raiz/cmake/x86_64-w64-mingw32.cmake" | sha256sum | cut -c1-12)"
prefijo="${1:-${XDG_CACHE_HOME:-${HOME:-$raiz}/.cache}/fervox-808/windows-$huella}"

if [ -f "$prefijo/.completo" ]; then
    echo "$prefijo"
    exit 0
fi

fuentes=(flac libogg libvorbis libpng1.6 libjpeg-turbo expat)
trabajo="$(mktemp -d)"
trap 'rm -rf "$trabajo"' EXIT
rm -rf "$prefijo"
mkdir -p "$prefijo"

# Only the sources of Debian 12's main archive, through lists of this script's
# own: the machine's apt configuration is left as it is.
apt="$trabajo/apt"
mkdir -p "$apt/listas/partial" "$apt/cache/archives/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt/fuentes.list"
opcionesApt=(-o "Dir::Etc::SourceList=$apt/fuentes.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt/listas" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
apt-get -qq "${opcionesApt[@]}" update
(cd "$trabajo" && apt-get -qq "${opcionesApt[@]}" source --download-only "${fuentes[@]}" >/dev/null)

# Unpacked with Debian's patches applied, as Debian builds them.
desempaquetar() { # SOURCE-PACKAGE -> prints the folder
    local dsc
    dsc="$(ls "$trabajo/$1"_*.dsc)"
    (cd "$trabajo" && dpkg-source --no-check -x "$dsc" "$trabajo/src-$1" >/dev/null)
    echo "$trabajo/src-$1"
}

construir() { # FOLDER [CMAKE OPTIONS...]
    local fuente="$1"
    shift
    echo "== $(basename "$fuente")"
    FERVOX_PREFIJO_WINDOWS="$prefijo" cmake -S "$fuente" -B "$fuente/build" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$raiz/cmake/x86_64-w64-mingw32.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefijo" -DCMAKE_PREFIX_PATH="$prefijo" \
        -DBUILD_SHARED_LIBS=OFF -Wno-dev "$@" >"$fuente/registro.log" 2>&1 &&
        cmake --build "$fuente/build" -j"$(nproc)" >>"$fuente/registro.log" 2>&1 &&
        cmake --install "$fuente/build" >>"$fuente/registro.log" 2>&1 || {
        tail -40 "$fuente/registro.log" >&2
        return 1
    }
}

construir "$(desempaquetar libogg)" -DINSTALL_DOCS=OFF
construir "$(desempaquetar libvorbis)"
# A static libFLAC: FLAC__NO_DLL keeps its headers from asking for DLL imports.
construir "$(desempaquetar flac)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF \
    -DBUILD_CXXLIBS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DCMAKE_C_FLAGS="-DFLAC__NO_DLL"
# libFLAC keeps its stack protector (it reads untrusted files); its checks live in libssp.
sed -i 's/^Libs: \(.*\)-lFLAC$/Libs: \1-lFLAC -lssp/' "$prefijo/lib/pkgconfig/flac.pc"
grep -q -- '-lFLAC -lssp' "$prefijo/lib/pkgconfig/flac.pc" || {
    echo "flac.pc: no Libs line to add libssp to" >&2
    exit 1
}
construir "$(desempaquetar libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
construir "$(desempaquetar libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
# Debian's patches test `XML_DTD == 1`, as its autotools build defines it; the
# CMake build's header defines it empty.
expat="$(desempaquetar expat)/expat"
sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$expat/expat_config.h.cmake"
construir "$expat" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF

# The framework reads libjpeg's internals (JPEG_INTERNALS), and includes it
# inside a namespace after windows.h has declared its own `boolean`: libjpeg's
# type must be declared there too, so the guard lets C++ through.
cp "$trabajo/src-libjpeg-turbo/jpegint.h" "$prefijo/include/"
sed -i 's|^#ifndef __RPCNDR_H__ .*|#if !defined(__RPCNDR_H__) \|\| defined(__cplusplus)|' "$prefijo/include/jconfig.h"
grep -q 'defined(__cplusplus)' "$prefijo/include/jconfig.h" || {
    echo "jconfig.h: the boolean guard was not found" >&2
    exit 1
}

touch "$prefijo/.completo"
echo "$prefijo"
