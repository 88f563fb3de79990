#!/usr/bin/env bash
# A short health report of the code: lines per folder, the functions longer
# than 80 lines, and the pairs of places that repeat each other.
#   scripts/informe.sh [TREE]   (default: this checkout)
# Needs universal-ctags; `duplicates` is used when it is on the PATH.
set -euo pipefail
arbol="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$arbol"

echo "## Lines per folder (C++, CMake, shell, Python; tracked files)"
for carpeta in source/processor source/conduccion source/dsp source/editor source/lv2 source/au tools tests bench fuzz scripts; do
    [ -d "$carpeta" ] || continue
    lineas=$(git ls-files -- "$carpeta" | grep -E '\.(cpp|h|cmake|sh|py|bash)$|CMakeLists\.txt$' |
        xargs -r cat | wc -l)
    printf '%-18s %6d\n' "$carpeta" "$lineas"
done

echo
echo "## Functions over 80 lines"
ctags -R --languages=C++ --kinds-C++=f --fields=+ne -x --_xformat='%{end} %n %N %F' \
    source tools tests bench fuzz 2>/dev/null |
    awk '$1 != "" { n = $1 - $2 + 1; if (n > 80) print n, $3, $4 ":" $2 }' | sort -rn

if command -v duplicates > /dev/null; then
    echo
    echo "## Repeated places"
    duplicates --most 40 --seconds 120
fi
