#!/usr/bin/env bash
# Builds the codec and image libraries that the framework links (FLAC, Ogg,
# Vorbis, libpng, libjpeg), expat (the tests hold the state reader to it) and
# libsndfile with what it reads and writes through (FLAC, Ogg Vorbis, Opus, and
# MP3 through mpg123 and LAME) as static libraries for 64-bit Windows, from
# Debian's own source packages. zlib comes built from Debian
# (libz-mingw-w64-dev). LAME has no CMake build: autoconf, automake and libtool
# are installed for it when missing.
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

fuentes=(flac libogg libvorbis opus mpg123 lame libsndfile libpng1.6 libjpeg-turbo expat)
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
# Upstream's signatures are not checked here (dpkg-source --no-check below), and
# the archive has answered 404 for one (mpg123's .orig.tar.bz2.asc) while
# serving the tarball it signs: apt-get then fails with every file that is
# unpacked in place. A missing signature is forgiven, nothing else is.
if ! (cd "$trabajo" && apt-get -qq "${opcionesApt[@]}" source --download-only "${fuentes[@]}" \
    >/dev/null 2>"$apt/errores"); then
    faltan=()
    for f in "${fuentes[@]}"; do
        ls "$trabajo/$f"_*.dsc >/dev/null 2>&1 || faltan+=("$f.dsc")
    done
    for f in $(awk '/^Files:/ { e = 1; next } !/^ / { e = 0 } e { print $3 }' "$trabajo"/*.dsc); do
        case "$f" in *.asc) ;; *) [ -f "$trabajo/$f" ] || faltan+=("$f") ;; esac
    done
    if [ ${#faltan[@]} -gt 0 ]; then
        cat "$apt/errores" >&2
        echo "apt-get source: missing ${faltan[*]}" >&2
        exit 1
    fi
fi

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
    echo "== ${fuente#"$trabajo"/src-}"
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

# For a package with no CMake build: regenerated first, as debhelper does, so
# that Debian's patches to configure.in and Makefile.am take effect, then
# configured for the target with the toolchain file's compiler and flags.
# libtool's .la files go, as Debian's packages leave them out: they would name
# this build's folders to whatever links through libtool.
configurar() { # FOLDER [CONFIGURE OPTIONS...]
    local fuente="$1"
    shift
    echo "== ${fuente#"$trabajo"/src-}"
    (cd "$fuente" && autoreconf -fi &&
        ./configure --host=x86_64-w64-mingw32 --prefix="$prefijo" --disable-shared --enable-static \
            CC=x86_64-w64-mingw32-gcc-posix CFLAGS="-O2 -Wa,-muse-unaligned-vector-move" "$@" &&
        make -j"$(nproc)" && make install && rm -f "$prefijo"/lib/*.la) >"$fuente/registro.log" 2>&1 || {
        tail -40 "$fuente/registro.log" >&2
        return 1
    }
}
"$raiz/scripts/dependencias.sh" --solo autoconf automake libtool

construir "$(desempaquetar libogg)" -DINSTALL_DOCS=OFF
construir "$(desempaquetar libvorbis)"
# A static libFLAC: FLAC__NO_DLL keeps its headers from asking for DLL imports.
# Given through CFLAGS, which CMake adds to the toolchain file's flags; a
# CMAKE_C_FLAGS of our own would replace them, and libFLAC's AVX2 code would
# lose the assembler's unaligned moves.
CFLAGS="-DFLAC__NO_DLL" construir "$(desempaquetar flac)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOCS=OFF -DBUILD_CXXLIBS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON
# libFLAC keeps its stack protector (it reads untrusted files); its checks live in libssp.
sed -i 's/^Libs: \(.*\)-lFLAC$/Libs: \1-lFLAC -lssp/' "$prefijo/lib/pkgconfig/flac.pc"
grep -q -- '-lFLAC -lssp' "$prefijo/lib/pkgconfig/flac.pc" || {
    echo "flac.pc: no Libs line to add libssp to" >&2
    exit 1
}
# Opus 1.3.1's tarball lacks a file its own CMake build includes
# (opus_buildtype.cmake); Debian builds it with autotools, and so does this.
configurar "$(desempaquetar opus)" --disable-doc --disable-extra-programs
# Its hardening stays (it decodes untrusted streams); under mingw the fortified
# memcpy and memset live in libssp.
sed -i 's/^Libs.private: \(.*\)$/Libs.private: \1 -lssp/' "$prefijo/lib/pkgconfig/opus.pc"
grep -q -- '^Libs.private: .*-lssp$' "$prefijo/lib/pkgconfig/opus.pc" || {
    echo "opus.pc: no Libs.private line to add libssp to" >&2
    exit 1
}
construir "$(desempaquetar mpg123)/ports/cmake" -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF
# libmpg123 handles Windows paths (UTF-16, long and UNC names) with shlwapi,
# which its CMake build links but leaves out of libmpg123.pc.
sed -i 's/^Libs.private: *$/Libs.private: -lshlwapi/' "$prefijo/lib/pkgconfig/libmpg123.pc"
grep -q -- '^Libs.private: -lshlwapi$' "$prefijo/lib/pkgconfig/libmpg123.pc" || {
    echo "libmpg123.pc: no empty Libs.private line to add shlwapi to" >&2
    exit 1
}
# libsndfile writes MP3 with LAME, and will not read it through mpg123 without.
configurar "$(desempaquetar lame)" --disable-frontend
# libsndfile turns a codec off when it does not find its library: the check
# after the build holds it to all of them. Its FLAC module does not carry
# libFLAC's FLAC__NO_DLL, so it is given here too.
CFLAGS="-DFLAC__NO_DLL" construir "$(desempaquetar libsndfile)" -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF \
    -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON
for f in HAVE_EXTERNAL_XIPH_LIBS HAVE_MPEG; do
    grep -q "^#define $f 1$" "$trabajo/src-libsndfile/build/src/config.h" || {
        echo "libsndfile: built without $f" >&2
        exit 1
    }
done
rm -rf "$prefijo/share/doc/libsndfile"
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
