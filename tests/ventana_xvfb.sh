#!/usr/bin/env bash
# Opens the standalone program on a virtual X server and checks that its window
# appears, stays up and shows the yellow canvas.
#
#   ventana_xvfb.sh <standalone program> <screenshot.png>
set -euo pipefail

if [ -z "${FERVOX_EN_XVFB:-}" ]; then
    FERVOX_EN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

programa="$1"
captura="$2"

"$programa" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

timeout 30 xdotool search --sync --name "Fervox 808" >/dev/null
sleep 1
import -window root "$captura"
kill -0 "$pid" # still running

# The window's yellow is the palette's main yellow; 900 x 480 of the 1280 x 800 screen
# is about 0.42 of it, less what the knobs and switches cover.
amarillo=$(convert "$captura" -fill black +opaque '#FFE01A' -fill white -opaque '#FFE01A' -format '%[fx:mean]' info:)
echo "yellow part of the screen: $amarillo"
awk -v f="$amarillo" 'BEGIN { exit !(f > 0.25) }'
