#!/usr/bin/env bash
# The plug-in's window as an LV2 X11 UI in the test's own host
# (fervox-ventana-lv2), on a virtual X server of its own: its pixels against
# tests/ventana's reference pictures and fervox-snapshot's, the drive knob
# dragged with XTest, controls changed by the host, the window resized by the
# host to every zoom's size and zoomed from its own menu, its presets and A/B
# used from its header (a preset of the user's written by fervox-render), and
# the window opened and closed while the audio runs. The captures are left in
# capturas/ beside the host program, with the snapshots they were compared with.
#
# With --servidor-desnudo the host is a plain Xlib program that keeps Xlib's
# own error handler, on a server where no window manager has run (xvfb-run
# starts none): the window opens, paints, has its drive knob dragged, follows
# its parent resized, and closes, and the first X error of the window's
# framework would end the host. Its captures go to capturas-servidor-desnudo/.
#
#   ventana_lv2.sh BUILD_FOLDER [HOST_PROGRAM] [--servidor-desnudo]
#
# The bundle is the one of configuration FERVOX_CONFIGURACION (default: the
# build folder's CMAKE_BUILD_TYPE, or Release).
set -euo pipefail

if [ -z "${FERVOX_EN_XVFB:-}" ]; then
    # Room for the window at scale 2 (1800 x 960) and for drags past its edges.
    FERVOX_EN_XVFB=1 exec xvfb-run -a -s "-screen 0 2000x1200x24" "$0" "$@"
fi

aqui="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
programa="$build/tests/ventana_lv2/fervox-ventana-lv2"
if [ $# -ge 2 ] && [ "$2" != --servidor-desnudo ]; then programa="$2"; fi
tipo="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
bundle="$build/Fervox808_artefacts/${FERVOX_CONFIGURACION:-${tipo:-Release}}/LV2/Fervox 808.lv2"
instantanea="$build/tools/snapshot/fervox-snapshot"
render="$build/tools/render/fervox-render"
capturas="$(dirname "$programa")/capturas"
modo=()
if [ "${*: -1}" = --servidor-desnudo ]; then
    capturas+=-servidor-desnudo
    modo=(--servidor-desnudo
        --gtest_filter='Escalas/PrimeraPintura.*/Scale1:Arrastres/ArrastreDrive.*/Up:Zooms/RedimensionDelAnfitrion.*/Parent_150')
fi

test -x "$programa" || { echo "no host program at $programa" >&2; exit 1; }
test -f "$bundle/manifest.ttl" || { echo "no LV2 bundle at $bundle" >&2; exit 1; }
test -x "$instantanea" || { echo "no fervox-snapshot at $instantanea" >&2; exit 1; }
test -x "$render" || { echo "no fervox-render at $render" >&2; exit 1; }

rm -rf "$capturas"
exec "$programa" --bundle "$bundle" --instantanea "$instantanea" --render "$render" \
    --referencias "$aqui/../ventana" --capturas "$capturas" "${modo[@]}"
