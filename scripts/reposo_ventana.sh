#!/usr/bin/env bash
# What the standalone program costs at rest with its window open: the whole
# process's processor time over a stretch of seconds, as a share of one core,
# on a virtual X server (scale 1, no audio device), once the window is up and
# has settled.
#
#   scripts/reposo_ventana.sh [PROGRAM] [SECONDS]
#
# PROGRAM defaults to build/Fervox808_artefacts/Release/Standalone/Fervox 808,
# SECONDS to 10. Prints "share of a core: P %".
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
programa="${1:-$raiz/build/Fervox808_artefacts/Release/Standalone/Fervox 808}"
segundos="${2:-10}"
asentar=3 # seconds after the window appears, so that opening is not counted

if [ -z "${FERVOX_EN_XVFB:-}" ]; then
    "$raiz/scripts/dependencias.sh"
    FERVOX_EN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$programa" "$segundos"
fi

"$programa" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
timeout 30 xdotool search --sync --name "Fervox 808" >/dev/null
sleep "$asentar"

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
