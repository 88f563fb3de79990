#!/usr/bin/env bash
# Builds the Debian package fervox-808 with CPack from a Release build (the
# folder given, default build/ as probar.sh leaves it) and checks it as a
# distribution would: lintian, then installed on this machine with dpkg -i,
#  - the installed renderer renders the demo;
#  - the framework's VST3 and LV2 hosts find the plug-ins by scanning their
#    default folders, and lilv finds the LV2 one in /usr/lib/lv2;
#  - the desktop entry validates and its icons are the sizes they claim;
#  - the manual pages render without warnings and list every option;
#  - the bash completion offers every option and their values;
#  - scripts/instalar.sh warns about its per-user copies beside the package;
#  - dpkg -r leaves none of the package's files behind.
# The package is removed at the end whatever happens. Needs root (or sudo).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$raiz/build}")"
"$raiz/scripts/dependencias.sh" --pruebas lintian desktop-file-utils man-db groff-base lilv-utils bash-completion \
    dpkg-dev file binutils

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
paquete=fervox-808

paso() { echo "== $*"; }
fallo()
{
    echo "paquete.sh: FAILED: $*" >&2
    exit 1
}

# The package's state for dpkg: installed, not-installed, config-files... or
# nothing when dpkg has never heard of it.
estado() { dpkg-query -W -f='${db:Status-Status}' "$paquete" 2>/dev/null || true; }

tmp="$(mktemp -d)"
limpiar()
{
    local e
    e="$(estado)"
    if [ -n "$e" ] && [ "$e" != not-installed ]; then
        $sudo dpkg --purge "$paquete" >/dev/null || true
    fi
    rm -rf "$tmp"
}
trap limpiar EXIT

# A run that was killed before it could clean up leaves the package installed:
# this run installs and removes its own.
if [ -n "$(estado)" ] && [ "$(estado)" != not-installed ]; then
    echo "Removing the installed $paquete first; the check installs and removes its own."
    $sudo dpkg --purge "$paquete"
fi

paso "Build ($build)"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" || fallo "$build is not a Release build"
cmake --build "$build" --parallel "$(nproc)" --target Fervox808_VST3 Fervox808_LV2 Fervox808_Standalone \
    fervox-render fervox-paquete-datos fervox-anfitrion-sistema

paso "cpack -G DEB"
salida="$build/paquete"
rm -rf "$salida/_CPack_Packages" "$salida"/"$paquete"_*.deb
(cd "$build" && cpack -G DEB --config CPackConfig.cmake) >"$tmp/cpack.log" || {
    cat "$tmp/cpack.log"
    fallo "cpack"
}
debs=("$salida"/"$paquete"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fallo "cpack made no single .deb in $salida"
deb="${debs[0]}"
echo "$deb"

paso "Control fields"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
web="$(sed -n 's/^FERVOX_WEB_HOST:STRING=//p' "$build/CMakeCache.txt")"
uri="https://$web/plugins/fervox808"
campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = "$paquete" ] || fallo "Package is $(campo Package)"
[ "$(campo Version)" = "$version" ] || fallo "Version is $(campo Version), the project's is $version"
[ "$(campo Architecture)" = "$(dpkg --print-architecture)" ] || fallo "Architecture is $(campo Architecture)"
dpkg-deb -f "$deb" Package Version Architecture Depends

# Every library a binary of the package links must be named in Depends, by the
# package that holds it; dpkg-shlibdeps finds them, this checks it did. (Here and
# below, outputs are captured before they are searched: with pipefail, a reader
# that stops early, like grep -q, would fail the writer and so the check.)
dpkg-deb -x "$deb" "$tmp/contenido"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
depende="$(campo Depends | tr ',|' '\n\n' | awk '{ print $1 }')" # package names, one a line
while IFS= read -r -d '' elf; do
    tipo="$(file -b "$elf")"
    [[ $tipo == ELF* ]] || continue
    [[ $tipo == *", stripped"* ]] || fallo "${elf#"$tmp/contenido"} is not stripped"
    for so in $(objdump -p "$elf" | awk '$1 == "NEEDED" { print $2 }'); do
        ruta="$(ldconfig -p | awk -v so="$so" -v dir="/$multiarch/" \
            '$1 == so && index($NF, dir) && !visto { print $NF; visto = 1 }')"
        [ -n "$ruta" ] || fallo "${elf#"$tmp/contenido"} needs $so, which this machine does not have"
        duenno="$( (dpkg-query -S "$(realpath "$ruta")" || dpkg-query -S "$ruta") 2>/dev/null | sed -n '1s/:.*//p')"
        [ -n "$duenno" ] || fallo "no package holds $ruta"
        grep -qxF "$duenno" <<<"$depende" ||
            fallo "${elf#"$tmp/contenido"} links $so from $duenno, which Depends does not name"
    done
done < <(find "$tmp/contenido" -type f -print0)

paso "Contents"
esperados=(
    "usr/lib/vst3/Fervox 808.vst3/Contents/$(uname -m)-linux/Fervox 808.so"
    "usr/lib/lv2/Fervox 808.lv2/manifest.ttl"
    "usr/lib/lv2/Fervox 808.lv2/dsp.ttl"
    "usr/lib/lv2/Fervox 808.lv2/presets.ttl"
    "usr/lib/lv2/Fervox 808.lv2/ui.ttl"
    "usr/lib/lv2/Fervox 808.lv2/libFervox 808.so"
    usr/bin/fervox-808
    usr/bin/fervox-render
    usr/share/man/man1/fervox-render.1.gz
    usr/share/man/man1/fervox-808.1.gz
    usr/share/bash-completion/completions/fervox-render
    usr/share/applications/fervox-808.desktop
    usr/share/doc/fervox-808/copyright
    usr/share/doc/fervox-808/changelog.gz
)
for lado in 16 22 24 32 48 64 128 256; do
    esperados+=("usr/share/icons/hicolor/${lado}x${lado}/apps/fervox-808.png")
done
for f in "${esperados[@]}"; do
    [ -f "$tmp/contenido/$f" ] || fallo "the package has no /$f"
done
# The copyright file names each licence that the binaries carry, each with its text.
for licencia in GPL-3 OFL-1.1 BSD-3-clause ISC; do
    grep -qx "License: $licencia" "$tmp/contenido/usr/share/doc/fervox-808/copyright" ||
        fallo "the copyright file has no $licencia licence paragraph"
done

paso "lintian"
# Errors fail; warnings, if any, are listed.
lintian --fail-on error --display-level '>=warning' --tag-display-limit 0 "$deb" | tee "$tmp/lintian.log" ||
    fallo "lintian reports errors"

paso "Per-user copies from scripts/instalar.sh, before the package: no warning"
casa="$tmp/casa"
mkdir -p "$casa"
HOME="$casa" FERVOX_BUILD="$build" "$raiz/scripts/instalar.sh" >"$tmp/instalar-antes.log" 2>&1 || {
    cat "$tmp/instalar-antes.log"
    fallo "scripts/instalar.sh"
}
! grep -q "also installed system-wide" "$tmp/instalar-antes.log" ||
    fallo "scripts/instalar.sh warns about a system copy that is not there"

paso "dpkg -i"
# Where dpkg's configuration leaves manual pages and documents out (minimal
# images do), they are let in for this package, so that what is checked is there.
$sudo dpkg -i --path-include="/usr/share/man/man1/fervox-*" --path-include="/usr/share/doc/$paquete/*" "$deb"
dpkg-query -L "$paquete" >"$tmp/archivos"

paso "The installed renderer renders the demo"
vacia="$tmp/vacia" # a home with no per-user plug-ins or programs
mkdir -p "$vacia"
(cd "$tmp" && HOME="$vacia" /usr/bin/fervox-render --demo -o demo -q)
for nombre in entrada defecto suave calido duro clip; do
    [ -s "$tmp/demo/fervox-demo-$nombre.wav" ] || fallo "the demo wrote no fervox-demo-$nombre.wav"
done
[ -s "$tmp/demo/fervox-demo.png" ] || fallo "the demo drew no picture"

paso "Hosts scan the system folders"
HOME="$vacia" DISPLAY= "$build"/tests/paquete/fervox-anfitrion-sistema_artefacts/Release/fervox-anfitrion-sistema
env -u LV2_PATH HOME="$vacia" lv2ls >"$tmp/lv2ls"
grep -qxF "$uri" "$tmp/lv2ls" || fallo "lv2ls does not list $uri"
env -u LV2_PATH HOME="$vacia" lv2info "$uri" >"$tmp/lv2info"
grep -qF "file:///usr/lib/lv2/Fervox%20808.lv2/" "$tmp/lv2info" || {
    head -20 "$tmp/lv2info"
    fallo "lilv does not find $uri in /usr/lib/lv2"
}
grep -q "Name: *Fervox 808" "$tmp/lv2info" || fallo "lv2info shows no name Fervox 808"
grep -q "Class: *Distortion" "$tmp/lv2info" ||
    fallo "lv2info shows no class Distortion"
grep -q 'Symbol: *drive' "$tmp/lv2info" || fallo "lv2info lists no drive port"

paso "Desktop entry and icons"
escritorio=/usr/share/applications/fervox-808.desktop
desktop-file-validate "$escritorio"
programa="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$escritorio")"
[ "$(command -v "$programa")" = /usr/bin/fervox-808 ] || fallo "Exec=$programa is not the installed program"
icono="$(sed -n 's/^Icon=//p' "$escritorio")"
for lado in 16 22 24 32 48 64 128 256; do
    png="/usr/share/icons/hicolor/${lado}x${lado}/apps/$icono.png"
    [ "$(identify -format '%wx%h' "$png")" = "${lado}x${lado}" ] || fallo "$png is not ${lado}x${lado}"
done

paso "Manual pages"
# Every option the program's own help lists, as the page renders it.
opciones="$(/usr/bin/fervox-render --help | grep -oE '(^|[][ ,])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z-]+' | sort -u)"
[ -n "$opciones" ] || fallo "fervox-render --help lists no options"
for pagina in fervox-render fervox-808; do
    [ "$(man -w "$pagina")" = "/usr/share/man/man1/$pagina.1.gz" ] || fallo "man finds $pagina at $(man -w "$pagina")"
    LC_ALL=C MANWIDTH=80 man --warnings "$pagina" 2>"$tmp/man.err" | col -bx >"$tmp/$pagina.txt"
    [ ! -s "$tmp/man.err" ] || {
        cat "$tmp/man.err"
        fallo "man $pagina warns"
    }
done
for seccion in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
    grep -qx "$seccion" "$tmp/fervox-render.txt" || fallo "man fervox-render has no $seccion"
done
for o in $opciones --; do
    grep -qE -- "(^|[ ,])$o([ ,=]|$)" "$tmp/fervox-render.txt" || fallo "man fervox-render does not describe $o"
done

paso "bash completion"
completar() # words of the command line, the last one being completed
{
    HOME="$vacia" bash --norc --noprofile -c '
        source /usr/share/bash-completion/bash_completion
        __load_completion fervox-render || exit 3
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        "$(complete -p fervox-render | sed -n "s/.*-F \([^ ]*\).*/\1/p")" fervox-render "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort' completar "$@"
}
comprobarCompletado() # expected words (one line, sorted), then the command line
{
    local esperado="$1"
    shift
    local visto
    visto="$(completar "$@" | tr '\n' ' ' | sed 's/ $//')"
    [ "$visto" = "$esperado" ] || fallo "completing '$*' gives '$visto', not '$esperado'"
}
mkdir -p "$tmp/pistas"
touch "$tmp/pistas/bajo.mp3" "$tmp/pistas/bateria.wav" "$tmp/pistas/voz.flac"
comprobarCompletado "$(printf '%s\n' $opciones -- | sort | tr '\n' ' ' | sed 's/ $//')" fervox-render -
comprobarCompletado "calido clip duro suave" fervox-render --caracter ""
comprobarCompletado "off on" fervox-render --techo=""
comprobarCompletado "flac wav" fervox-render a.wav --format ""
comprobarCompletado "16 24 32" fervox-render --bits ""
comprobarCompletado "$tmp/pistas/bajo.mp3 $tmp/pistas/bateria.wav" fervox-render "$tmp/pistas/ba"
comprobarCompletado "$tmp/pistas/voz.flac" fervox-render -o "$tmp/pistas/v"

paso "scripts/instalar.sh beside the package: it says so"
HOME="$casa" FERVOX_BUILD="$build" "$raiz/scripts/instalar.sh" >"$tmp/instalar.log" 2>&1 || {
    cat "$tmp/instalar.log"
    fallo "scripts/instalar.sh"
}
for linea in "also installed system-wide by the fervox-808 package" "/usr/lib/vst3/Fervox 808.vst3" \
    "/usr/lib/lv2/Fervox 808.lv2" "/usr/bin/fervox-render" "sudo apt remove fervox-808" "$casa/.vst3/Fervox 808.vst3"; do
    grep -qF "$linea" "$tmp/instalar.log" || {
        tail -20 "$tmp/instalar.log"
        fallo "scripts/instalar.sh does not say '$linea'"
    }
done

paso "dpkg -r leaves nothing behind"
$sudo dpkg -r "$paquete"
case "$(estado)" in "" | not-installed) ;; *) fallo "dpkg -r leaves the package $(estado)" ;; esac
while IFS= read -r f; do
    [ "$f" = /. ] && continue
    if [ -L "$f" ] || [ -f "$f" ]; then
        fallo "dpkg -r left $f behind"
    elif [ -d "$f" ] && [ -z "$(ls -A "$f")" ] && ! dpkg-query -S "$f" >/dev/null 2>&1; then
        fallo "dpkg -r left the empty folder $f behind"
    fi
done <"$tmp/archivos"

paso "Package checks: all passed"
