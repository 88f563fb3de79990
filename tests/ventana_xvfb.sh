#!/usr/bin/env bash
# Opens the standalone program on a virtual X server and checks that its window
# appears, stays up and shows the painted window: the yellow backdrop and the dark screens.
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

# The backdrop runs from light to deep yellow under glows, glass and noise: count the
# pixels that are plainly yellow. 900 x 480 of the 1280 x 800 screen is about 0.42 of
# it, less the knob, the cards' glass, the screens and the texts: about 0.26. The first
# paint can take a while on a loaded machine or a sanitizer build: look for up to 30 s.
for intento in $(seq 30); do
    sleep 1
    kill -0 "$pid" # still running
    import -window root "$captura"
    amarillo=$(convert "$captura" -fx 'r > 0.8 && g > 0.6 && b < 0.6' -format '%[fx:mean]' info:)
    awk -v f="$amarillo" 'BEGIN { exit !(f > 0.18) }' && break
done
echo "yellow part of the screen: $amarillo (after $intento s)"
awk -v f="$amarillo" 'BEGIN { exit !(f > 0.18) }'

# The two dark screens and the drive knob's body, near black, inside the window's area.
oscuro=$(convert "$captura" -fx 'r < 0.15 && g < 0.15 && b < 0.15 && r > 0.03' -format '%[fx:mean]' info:)
echo "dark part of the screen: $oscuro"
awk -v f="$oscuro" 'BEGIN { exit !(f > 0.05 && f < 0.2) }'
