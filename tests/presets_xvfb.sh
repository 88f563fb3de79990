#!/usr/bin/env bash
# The presets and A/B in the standalone program's window, on a virtual X server,
# played as a user plays them: the pointer on the header's arrows, its name and
# its A/B pair, the keys in the preset menu and in the field for a name, and
# Ctrl+Z. What each step leaves is read from a preset saved through the window
# right after it: a preset is the state block as the plug-in saves it.
#
#   presets_xvfb.sh <standalone program> <fervox-render> <scratch folder>
set -euo pipefail

if [ -z "${FERVOX_EN_XVFB:-}" ]; then
    FERVOX_EN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

programa="$1"
render="$2"
trabajo="$3"
rm -rf "$trabajo"
mkdir -p "$trabajo"

# The user's settings and presets in folders of the run's own.
export XDG_CONFIG_HOME="$trabajo/ajustes" XDG_DATA_HOME="$trabajo/datos"
presets="$XDG_DATA_HOME/Fervox 808/Presets"
mkdir -p "$presets/Grupo"
# A preset shared by someone else, in a group of the user's: a render's state.
"$render" --drive 25 --state-out "$presets/Grupo/Uno.fervox"

"$programa" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
ventana=$(timeout 30 xdotool search --sync --name "Fervox 808" | head -1)

# The canvas inside the program's window: the window's border on either side
# and at the bottom, its title and banner above.
eval "$(xdotool getwindowgeometry --shell "$ventana")"
borde=$(((WIDTH - 900) / 2))
x0=$((X + borde))
y0=$((Y + HEIGHT - 480 - borde))

# Points of the canvas: the selector's arrows and name, the A/B pair, and the
# footer (the background, where a click gives the window the keys).
anterior="317 46"
nombre="416 46"
siguiente="515 46"
ab="569 46"
fondo="450 440"

# The first paint can take a while on a loaded machine or a sanitizer build.
for _ in $(seq 30); do
    sleep 1
    kill -0 "$pid"
    color=$(import -window root -crop "1x1+$((x0 + 450))+$((y0 + 460))" txt:- | grep -o '#[0-9A-F]\{6\}' | head -1)
    [ "${color:1:2}" \> "C0" ] && break
done

# A click at a point of the canvas; the pointer stays there, where the keys go.
clic() {
    # shellcheck disable=SC2086
    set -- $1
    xdotool mousemove $((x0 + $1)) $((y0 + $2)) click 1
    sleep 0.6
}

# Saves the setting in force as NAME through the name's menu ("Guardar
# preset…", the fourth item from the end) and the field it opens.
guardar() {
    clic "$nombre"
    xdotool key Up Up Up Up Return
    sleep 0.6
    xdotool type --delay 20 "$1"
    xdotool key Return
    # A sanitizer build on a loaded machine can take seconds to write it.
    for _ in $(seq 40); do
        [ -f "$presets/$1.fervox" ] && break
        sleep 0.25
    done
    test -f "$presets/$1.fervox" || { echo "no preset $1 saved" >&2; exit 1; }
    sleep 0.3
}

# The value PARAMETER holds in a preset file: the first of the block's values
# named so is the one in force.
valor() {
    tr '\0' '\n' <"$presets/$1.fervox" | grep -o "id=\"$2\" value=\"[^\"]*\"" | head -1 | sed 's/.*value="//; s/"$//'
}

# Each step, then what the preset saved after it holds.
esperar() {
    local preset="$1" parametro="$2" esperado="$3" visto
    visto=$(valor "$preset" "$parametro")
    awk -v a="$visto" -v b="$esperado" 'BEGIN { exit !(a - b < 1e-4 && b - a < 1e-4) }' ||
        { echo "$preset: $parametro is $visto, not $esperado" >&2; exit 1; }
    echo "$preset: $parametro $visto"
}

# From the list's first (Defecto), Anterior goes round to its last: the group's preset.
clic "$anterior"
guardar "Uno bis"
esperar "Uno bis" drive 25
# The renderer reads a preset saved in the window and writes it back byte for byte.
"$render" --state-in "$presets/Uno bis.fervox" --state-out "$trabajo/de-nuevo.fervox"
cmp "$presets/Uno bis.fervox" "$trabajo/de-nuevo.fervox"

# The list is now the factory's, "Uno bis", "Grupo/Uno": two on is round to Defecto.
clic "$siguiente"
clic "$siguiente"
guardar "Defecto bis"
esperar "Defecto bis" drive 12
# The one before the user's first is the factory's last, "Al límite".
clic "$anterior"
guardar "Limite bis"
esperar "Limite bis" drive 30

# B starts at the defaults; A holds what it held.
clic "$ab"
guardar "En B"
esperar "En B" drive 12
clic "$ab"
guardar "En A"
esperar "En A" drive 30

# Ctrl+Z takes back the last step, the switch to A (saving is no step).
clic "$fondo"
xdotool key ctrl+z
sleep 0.6
guardar "Deshecho"
esperar "Deshecho" drive 12

kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "the program did not quit" >&2; exit 1; fi
trap - EXIT
echo "presets saved, stepped through, loaded, switched and undone in the window"
