#!/usr/bin/env bash
# What the standalone program costs at rest with its window open: the whole
# process's processor time over a stretch of seconds, as a share of one core,
# on a virtual X server (no audio device), once the window is up and has
# settled, with the pointer off the window.
#
#   scripts/reposo_ventana.sh [PROGRAM] [SECONDS] [SCALE] [ZOOM]
#
# PROGRAM defaults to build/Fervox808_artefacts/Release/Standalone/Fervox 808,
# SECONDS to 10, SCALE (the display scale, 1 or 2) to 1, ZOOM (the window's, in
# percent) to 100. Prints "share of a core: P %". The window reads its zoom from a
# settings folder of the run's own, never the user's.
#
# Scale 2 uses xsettingsd (installed with the rest): the framework takes the
# scale from the XSETTINGS value Gdk/WindowScalingFactor, which xsettingsd serves,
# but reads it only for screens listed through RandR, which it does only when the
# root window carries _NET_WORKAREA (set by a window manager; set here by hand).
# The screen's DPI alone does not change the scale without that property either.
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
programa="${1:-$raiz/build/Fervox808_artefacts/Release/Standalone/Fervox 808}"
segundos="${2:-10}"
escala="${3:-1}"
zoom="${4:-100}"
asentar=3 # seconds after the window appears, so that opening is not counted
# Room for the window at the largest zoom.
ancho=$((1920 * escala))
alto=$((1080 * escala))

if [ -z "${FERVOX_EN_XVFB:-}" ]; then
    # xsettingsd serves the display scale and xprop (x11-utils) marks the work area.
    "$raiz/scripts/dependencias.sh" --pruebas xsettingsd x11-utils
    FERVOX_EN_XVFB=1 exec xvfb-run -a -s "-screen 0 ${ancho}x${alto}x24" "$0" "$programa" "$segundos" "$escala" "$zoom"
fi

procesos=()
XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME
trap 'kill "${procesos[@]}" 2>/dev/null || true; rm -rf "$XDG_CONFIG_HOME"' EXIT
mkdir -p "$XDG_CONFIG_HOME/Fervox 808"
echo "zoom=$zoom" >"$XDG_CONFIG_HOME/Fervox 808/ventana.settings"

if [ "$escala" != 1 ]; then
    ajustes="$(mktemp)"
    echo "Gdk/WindowScalingFactor $escala" >"$ajustes"
    xsettingsd -c "$ajustes" >/dev/null 2>&1 &
    procesos+=($!)
    # Once xsettingsd holds its connection: the server resets, root properties and
    # all, whenever its last client leaves, as xprop does right after setting one.
    sleep 1
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, $ancho, $alto"
fi

"$programa" >/dev/null 2>&1 &
pid=$!
procesos+=("$pid")
ventana=$(timeout 30 xdotool search --sync --name "Fervox 808" | head -n 1)
xdotool mousemove 0 0 # no help text up over a knob
sleep "$asentar"

# The window's size tells the scale and zoom it was opened at (the canvas is 900 wide).
anchoVentana=$(xdotool getwindowgeometry "$ventana" | awk '/Geometry/ { split($2, t, "x"); print t[1] }')
if [ "$anchoVentana" -lt $((9 * zoom * escala)) ]; then
    echo "the window opened $anchoVentana wide, not at scale $escala and zoom $zoom %" >&2
    exit 1
fi

# utime and stime, fields 14 and 15 of /proc/PID/stat, in clock ticks (all threads).
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
antes=$(ticks)
inicio=$(date +%s.%N)
sleep "$segundos"
despues=$(ticks)
fin=$(date +%s.%N)
kill -0 "$pid" # still running

awk -v t=$((despues - antes)) -v hz="$(getconf CLK_TCK)" -v a="$inicio" -v b="$fin" \
    'BEGIN { printf "share of a core: %.1f %%\n", 100 * t / hz / (b - a) }'
