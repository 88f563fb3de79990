#!/usr/bin/env bash
# A window of the Windows build under Wine, on the X server in DISPLAY, against
# the Windows reference picture of the defaults at a display scale:
#
#   ventana.sh standalone STANDALONE.exe SNAPSHOT.exe SCALE CAPTURES_DIR
#   ventana.sh vst3 HOST_TESTS.exe SNAPSHOT.exe SCALE CAPTURES_DIR
#
# standalone: the program opened at that scale (Wine's display resolution),
# its window captured from the X server once it has painted. vst3: the host
# tests' window test, which opens the plug-in's window in the framework's VST3
# host and captures it. Either capture must look as tests/ventana/windows/
# defecto-SCALE.png where the window holds still (comparar_ventana.py), the
# still part found against pictures of the defaults at other clocks.
set -euo pipefail

aqui="$(cd "$(dirname "$0")" && pwd)"
modo="$1" programa="$2" instantanea="$3" escala="$4" capturas="$5"
referencia="$aqui/../ventana/windows/defecto-$escala.png"
mkdir -p "$capturas"

fallo() {
    echo "FAILED: $*" >&2
    exit 1
}

# Wine's display resolution: 96 dots per inch is a scale of 1.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * escala)) /f >/dev/null
wineserver -w

# The defaults at other clocks of the backdrop, which tell its moving pixels.
otras=()
for reloj in 3.7 11.3 29.9; do
    wine "$instantanea" "$capturas/reloj-$reloj-$escala.png" --scale "$escala" --time "$reloj" >/dev/null
    otras+=("$capturas/reloj-$reloj-$escala.png")
done

captura="$capturas/$modo-$escala.png"
case "$modo" in
standalone)
    wine "$programa" >/dev/null 2>&1 &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT
    # The first paint can take a while on a loaded machine: up to 60 s. Wine
    # may show and drop windows of the same name while it starts.
    for intento in $(seq 60); do
        sleep 1
        kill -0 "$pid" || fallo "the program ended"
        ventana="$(xdotool search --onlyvisible --name '^Fervox 808$' 2>/dev/null | tail -1 || true)"
        [ -n "$ventana" ] && import -window "$ventana" "$captura" 2>/dev/null || continue
        # Around the window's content: the frame, which a resizable window has a scale's
        # worth of on each side, and above it the title bar and the notice that the
        # input is muted.
        if "$aqui/comparar_ventana.py" "$captura" "$referencia" "${otras[@]}" --margen $((4 * escala)),$((60 * escala)) \
            >"$capturas/comparacion.txt" 2>&1; then
            echo "$(cat "$capturas/comparacion.txt") (painted after $intento s)"
            exit 0
        fi
    done
    cat "$capturas/comparacion.txt" >&2
    fallo "the standalone program's window does not look as $referencia"
    ;;
vst3)
    FERVOX_CAPTURAS="$capturas" wine "$programa" --gtest_filter=Vst3.TheWindowOpensInTheHostAndPaints --gtest_brief=1
    mv "$capturas/vst3-ventana.png" "$captura"
    "$aqui/comparar_ventana.py" "$captura" "$referencia" "${otras[@]}"
    ;;
*) fallo "unknown mode $modo" ;;
esac
