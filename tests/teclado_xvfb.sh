#!/usr/bin/env bash
# The window's keyboard, screen-reader and menu tests of fervox-tests, on a
# virtual X server. No window manager runs there, so the atoms one would have made, which
# the framework (7.0.5) looks up and then names in its requests (WM_PROTOCOLS,
# WM_STATE), are made first, on a server that keeps them when their maker leaves.
#
#   tests/teclado_xvfb.sh <fervox-tests>
set -euo pipefail

programa="$1"
if [ -z "${FERVOX_EN_XVFB:-}" ]; then
    FERVOX_EN_XVFB=1 exec xvfb-run -a -s "-noreset" "$0" "$@"
fi
xprop -root -f WM_PROTOCOLS 32a -set WM_PROTOCOLS WM_DELETE_WINDOW
xprop -root -f WM_STATE 32c -set WM_STATE 1
exec "$programa" --gtest_brief=1 --gtest_filter='TecladoTest.*:PresetsVentanaXvfb.*'
