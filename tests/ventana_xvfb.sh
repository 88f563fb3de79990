#!/usr/bin/env bash
# Opens the standalone program on a virtual X server and checks that its window
# appears, stays up and shows the painted window: the yellow backdrop and the dark
# screens. Then resizes the program's window by its edge (xdotool windowsize, as
# a window manager does for the user) to each zoom's size and checks that the
# window takes it, that the plug-in's window fills it with no black margin, and
# that what it shows is the window's picture at that zoom (fervox-snapshot's).
#
#   ventana_xvfb.sh <standalone program> <screenshot.png> <fervox-snapshot>
set -euo pipefail

if [ -z "${FERVOX_EN_XVFB:-}" ]; then
    # Room for the window at 200 % with the program's title bar and banner.
    FERVOX_EN_XVFB=1 exec xvfb-run -a -s "-screen 0 2000x1200x24" "$0" "$@"
fi

programa="$1"
captura="$2"
instantanea="$3"
trabajo="$(dirname "$captura")/ventana-zoom"
rm -rf "$trabajo"
mkdir -p "$trabajo"

# The window remembers the user's zoom: here in a folder of the run's own, so
# that it opens at 100 % and the user's own file is never touched.
export XDG_CONFIG_HOME="$trabajo/ajustes"

"$programa" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

ventana=$(timeout 30 xdotool search --sync --name "Fervox 808" | head -1)
# The pointer starts at the screen's centre, over the drive knob: away, or its help text shows.
xdotool mousemove 0 0

# The screen around the window, as a 1280 x 800 screen shows it: the program
# centres its window on the screen.
alrededor() {
    import -window root "$1"
    convert "$1" -gravity center -crop 1280x800+0+0 +repage "$1"
}

# The backdrop runs from light to deep yellow under glows, glass and noise: count the
# pixels that are plainly yellow. 900 x 480 of the 1280 x 800 screen is about 0.42 of
# it, less the knob, the cards' glass, the screens and the texts: about 0.26. The first
# paint can take a while on a loaded machine or a sanitizer build: look for up to 30 s.
for intento in $(seq 30); do
    sleep 1
    kill -0 "$pid" # still running
    alrededor "$captura"
    amarillo=$(convert "$captura" -fx 'r > 0.8 && g > 0.6 && b < 0.6' -format '%[fx:mean]' info:)
    awk -v f="$amarillo" 'BEGIN { exit !(f > 0.18) }' && break
done
echo "yellow part of the screen: $amarillo (after $intento s)"
awk -v f="$amarillo" 'BEGIN { exit !(f > 0.18) }'

# The two dark screens and the drive knob's body, near black, inside the window's area.
oscuro=$(convert "$captura" -fx 'r < 0.15 && g < 0.15 && b < 0.15 && r > 0.03' -format '%[fx:mean]' info:)
echo "dark part of the screen: $oscuro"
awk -v f="$oscuro" 'BEGIN { exit !(f > 0.05 && f < 0.2) }'

# The program's window, as the X server has it: "X Y WIDTH HEIGHT".
geometria() {
    xwininfo -id "$ventana" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# Around the plug-in's window at 100 %: the program's frame on each side, and its
# title bar and the muted-input banner above.
read -r _ _ ancho alto < <(geometria)
marcoX=$(((ancho - 900) / 2))
encima=$((alto - 480 - marcoX))
echo "the program's window at 100 %: $ancho x $alto (frame $marcoX, $encima above)"

# The plug-in's window at ZOOM percent, WIDTH x HEIGHT, against fervox-snapshot's
# picture at that zoom. Its backdrop is animated: at other clocks the picture stays
# within 0.05 RMSE of the one at clock 0, where a window left at another size or
# position, or a stale part of one, is 0.4 or more away.
comprobar() {
    local zoom="$1" w="$2" h="$3" x y
    local referencia="$trabajo/instantanea-$zoom.png" recorte="$trabajo/ventana-$zoom.png"
    [ -f "$referencia" ] || "$instantanea" "$referencia" --zoom "$zoom" >/dev/null
    read -r x y _ _ < <(geometria)
    import -window root "$trabajo/pantalla.png"
    convert "$trabajo/pantalla.png" -crop "${w}x${h}+$((x + marcoX))+$((y + encima))" +repage "$recorte"
    # No black margin: every column and every row of the plug-in's window has its picture in it.
    columnas=$(convert "$recorte" -colorspace gray -filter box -resize "${w}x1!" -format '%[fx:minima]' info:)
    filas=$(convert "$recorte" -colorspace gray -filter box -resize "1x${h}!" -format '%[fx:minima]' info:)
    # compare's status says only that the pictures differ.
    distancia=$({ compare -metric RMSE "$recorte" "$referencia" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/')
    echo "  darkest column $columnas, darkest row $filas, $distancia RMSE from the picture at $zoom %"
    awk -v c="$columnas" -v f="$filas" -v d="$distancia" 'BEGIN { exit !(c > 0.1 && f > 0.1 && d < 0.08) }'
}

echo "at 100 %:"
comprobar 100 900 480

# To the screen's corner, where it has room to grow.
xdotool windowmove "$ventana" 0 0

for fila in "200 1800 960" "75 675 360" "125 1125 600" "150 1350 720" "100 900 480"; do
    read -r zoom w h <<<"$fila"
    anchoObjetivo=$((w + 2 * marcoX))
    altoObjetivo=$((h + encima + marcoX))
    objetivo="$anchoObjetivo $altoObjetivo"
    xdotool windowsize "$ventana" "$anchoObjetivo" "$altoObjetivo"
    # The program's window settles at the size given (it fits the zoomed window exactly).
    for intento in $(seq 40); do
        sleep 0.25
        kill -0 "$pid"
        read -r _ _ ancho alto < <(geometria)
        [ "$ancho $alto" = "$objetivo" ] && break
    done
    echo "resized to $objetivo for $zoom %: the program's window is $ancho x $alto"
    [ "$ancho $alto" = "$objetivo" ]
    # Its first paint at the new size may take a moment: look for up to 10 s.
    visto=
    for intento in $(seq 20); do
        sleep 0.5
        if comprobar "$zoom" "$w" "$h"; then
            visto=1
            break
        fi
    done
    [ -n "$visto" ]
done
kill -0 "$pid"
