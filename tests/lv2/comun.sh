# shellcheck shell=bash disable=SC2034
# What the LV2 host tests share; sourced by each of them, never run.
#
# preparar BUILD: finds the built bundle and the renderer in the build folder,
# makes a scratch folder ($tmp, removed on exit) and copies the bundle into a
# folder of its own there, which LV2_PATH then names alone, so every host sees
# this bundle and nothing else.

uri="${FERVOX_LV2_URI:-https://tremalith.studio/plugins/fervox808}"
aqui="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
python=/usr/bin/python3 # Debian's, with numpy

# The six parameters at values other than their defaults, and their defaults:
# symbol, value on the port, value for fervox-render. The salida and drive
# values push the peaks past 0 dBFS, so that techo changes the sound too.
ajustes=(
    "drive 21.5 21.5"
    "caracter 80 80"
    "mezcla 70 70"
    "salida 4.5 4.5"
    "compensar 0 off"
    "techo 0 off"
)
defectos=(
    "drive 12 12"
    "caracter 55 55"
    "mezcla 100 100"
    "salida 0 0"
    "compensar 1 on"
    "techo 1 on"
)

preparar() {
    build="$(cd "$1" && pwd)"
    render="$build/tools/render/fervox-render"
    local tipo
    tipo="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
    bundle="$build/Fervox808_artefacts/${tipo:-Release}/LV2/Fervox 808.lv2"
    test -x "$render" || { echo "no renderer at $render" >&2; exit 1; }
    test -f "$bundle/manifest.ttl" || { echo "no LV2 bundle at $bundle" >&2; exit 1; }

    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' EXIT
    trap 'exit 1' INT TERM # through the EXIT trap
    mkdir "$tmp/lv2"
    cp -r "$bundle" "$tmp/lv2/fervox808.lv2"
    export LV2_PATH="$tmp/lv2"
}

# demo: writes the demo loop and sets $entrada to its dry input (48 kHz stereo).
demo() {
    "$render" --demo -o "$tmp/demo" -q >/dev/null
    entrada="$tmp/demo/fervox-demo-entrada.wav"
}

# opciones TABLE...: fervox-render's options for table rows "symbol port renderer".
opciones() {
    local fila simbolo puerto valor
    for fila in "$@"; do
        read -r simbolo puerto valor <<<"$fila"
        printf -- '--%s\n%s\n' "$simbolo" "$valor"
    done
}

# controles FORMAT TABLE...: a host's control arguments, FORMAT a printf pattern
# taking the symbol and the port value (e.g. '-p\n%s:%s\n').
controles() {
    local formato="$1" fila simbolo puerto valor
    shift
    for fila in "$@"; do
        read -r simbolo puerto valor <<<"$fila"
        # shellcheck disable=SC2059
        printf -- "$formato" "$simbolo" "$puerto"
    done
}

# fabrica: reads the factory presets from the table the bundle's presets are
# written from (fervox-presets-fabrica, built with the tests) into $presets,
# one row each: "fragment<TAB>label<TAB>ID=VALUE ..." with every sound
# parameter in its own units (not the two oversampling settings, which no
# preset sets).
fabrica() {
    local herramienta="$build/tests/apoyo/fervox-presets-fabrica"
    test -x "$herramienta" || { echo "no fervox-presets-fabrica at $herramienta" >&2; exit 1; }
    "$herramienta" >"$tmp/fabrica.txt"
    mapfile -t presets <"$tmp/fabrica.txt"
    [ ${#presets[@]} -gt 0 ] || { echo "fervox-presets-fabrica lists no preset" >&2; exit 1; }
}

comparar() {
    "$python" "$aqui/comparar.py" "$@"
}
