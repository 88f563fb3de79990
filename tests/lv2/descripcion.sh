#!/usr/bin/env bash
# The bundle's Turtle as Debian's LV2 tools read it: lv2_validate finds no error
# in it, lilv loads it without a warning, and lv2info lists the plug-in's ports
# with their symbols, ranges, designations and units (puertos.py holds the list);
# in what lilv reads, the values of integer and toggled ports are integers, the
# ports' comments are the parameter table's help texts (fervox-lv2-ayudas prints
# them), the presets are the factory presets' table's, and the plug-in has a
# short description and a release's version.
#
#   descripcion.sh BUILD_FOLDER
set -euo pipefail
# shellcheck source=tests/lv2/comun.sh
source "$(dirname "$0")/comun.sh"
preparar "$1"
fabrica

# lv2_validate splits its arguments at spaces: it is given the copy, whose path has none.
# Debian's lv2-dev names a file it does not ship (lv2core.doap.ttl); that line is not ours.
echo "== lv2_validate"
estado=0
lv2_validate "$LV2_PATH"/fervox808.lv2/*.ttl >"$tmp/validar.txt" 2>&1 || estado=$?
grep -v '^Skipping file /usr/lib/lv2/core.lv2/lv2core.doap.ttl$' "$tmp/validar.txt" >"$tmp/avisos.txt" || true
cat "$tmp/avisos.txt"
grep -q '^Found 0 errors' "$tmp/avisos.txt"
[ "$estado" -eq 0 ]
if grep -qiE '^(error|warning)' "$tmp/avisos.txt"; then exit 1; fi

echo "== lv2info"
lv2info "$uri" >"$tmp/lv2info.txt" 2>"$tmp/lv2info.err"
lv2info -p "$tmp/descripcion.ttl" "$uri" >/dev/null 2>>"$tmp/lv2info.err"
sordi -o ntriples "$tmp/descripcion.ttl" >"$tmp/descripcion.nt" 2>>"$tmp/lv2info.err"
if [ -s "$tmp/lv2info.err" ]; then
    echo "lilv or sordi complained:" >&2
    cat "$tmp/lv2info.err" >&2
    exit 1
fi
ayudas="$build/tests/lv2/fervox-lv2-ayudas"
test -x "$ayudas" || { echo "no fervox-lv2-ayudas at $ayudas" >&2; exit 1; }
"$ayudas" >"$tmp/ayudas.txt"
"$python" "$aqui/puertos.py" "$tmp/lv2info.txt" "$tmp/descripcion.nt" "$tmp/ayudas.txt" "$tmp/fabrica.txt"
