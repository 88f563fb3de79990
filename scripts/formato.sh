#!/usr/bin/env bash
# Checks that every C++ file in the repository is laid out as .clang-format says;
# with --arreglar, lays them out so instead.
#
#   scripts/formato.sh [--arreglar]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh" --solo clang-format

cd "$raiz"
mapfile -t archivos < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--arreglar" ]; then
    clang-format -i "${archivos[@]}"
else
    clang-format --dry-run -Werror "${archivos[@]}"
fi
