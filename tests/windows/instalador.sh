#!/usr/bin/env bash
# The Windows installer under Wine, on a machine of its own (a fresh prefix):
# a silent install puts every file, the Start-menu entry (with the program's
# icon, which the program holds) and the uninstall entry in place, the
# installed renderer renders, the installed VST3 loads in the host tests, and
# the silent uninstall leaves the machine as it found it, another vendor's
# plug-in in the shared VST3 folder included.
#
#   instalador.sh <Fervox-808-VERSION-windows-x64.exe> <host tests .exe>
#
# FILTRO_VST3 picks the host tests that load the plug-in (not the window's:
# this prefix has no display).
set -euo pipefail

FILTRO_VST3="${FILTRO_VST3:-Vst3.*:-Vst3.TheWindow*}"
limite=300 # seconds for any one Windows program: a dialog nobody sees would hang

fallo() {
    echo "FAILED: $*" >&2
    exit 1
}

paso() {
    echo "== $*"
}

[[ $# -eq 2 ]] || fallo "usage: $0 INSTALLER HOST_TESTS_EXE"
test -f "$1" || fallo "no installer at '$1'"
test -f "$2" || fallo "no host tests at '$2'"
for programa in wine wineboot wineserver winepath; do
    command -v "$programa" >/dev/null || fallo "no $programa: Wine is not installed"
done
aqui="$(cd "$(dirname "$0")" && pwd)"
instalador="$(realpath "$1")"
pruebas="$(realpath "$2")"
[[ $(basename "$instalador") =~ ^Fervox-808-(.+)-windows-x64\.exe$ ]] ||
    fallo "the installer is not named Fervox-808-VERSION-windows-x64.exe"
version="${BASH_REMATCH[1]}"

tmp="$(mktemp -d)"
export WINEPREFIX="$tmp/prefijo" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko to install, and no menu entries on the Linux desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=d;winemenubuilder.exe=d"
limpiar() {
    wineserver -k 2>/dev/null || true
    rm -rf "$tmp"
}
trap limpiar EXIT
trap 'exit 1' INT TERM # through the EXIT trap

c="$WINEPREFIX/drive_c"
clave='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Fervox 808'
programas="Program Files/Fervox 808"
vst3="Program Files/Common Files/VST3/Fervox 808.vst3"
dll="$vst3/Contents/x86_64-win/Fervox 808.vst3"
lnk="ProgramData/Microsoft/Windows/Start Menu/Programs/Fervox 808.lnk"
desinstalador='C:\Program Files\Fervox 808\Uninstall.exe'
# The sizes of the program's icon, as the logo tool draws them for Windows.
lados_icono="16 24 32 48 64 128 256"

# Everything the installer puts outside the bundle, and the bundle's module.
instalados=(
    "$dll"
    "$programas/Fervox 808.exe"
    "$programas/fervox-render.exe"
    "$programas/LICENSE.txt"
    "$programas/OFL.txt"
    "$programas/Uninstall.exe"
    "$lnk"
)

# The uninstall entry: value name, type and data as `reg query` prints them.
entrada=(
    "DisplayName|REG_SZ|Fervox 808"
    "DisplayVersion|REG_SZ|$version"
    "Publisher|REG_SZ|Tremalith Studios"
    'InstallLocation|REG_SZ|C:\Program Files\Fervox 808'
    'DisplayIcon|REG_SZ|C:\Program Files\Fervox 808\Fervox 808.exe,0'
    "UninstallString|REG_SZ|\"$desinstalador\""
    "QuietUninstallString|REG_SZ|\"$desinstalador\" /S"
    "NoModify|REG_DWORD|0x1"
    "NoRepair|REG_DWORD|0x1"
)

# What the demo writes, and how each file starts.
demo=(
    "fervox-demo-entrada.wav RIFF"
    "fervox-demo-defecto.wav RIFF"
    "fervox-demo-suave.wav RIFF"
    "fervox-demo-calido.wav RIFF"
    "fervox-demo-duro.wav RIFF"
    "fervox-demo-clip.wav RIFF"
    "fervox-demo.png PNG"
)

en_wine() {
    timeout "$limite" wine "$@"
}

# Waits for every Windows process to end; Wine then writes the registry out.
esperar() {
    wineserver -w
}

preparar_prefijo() {
    wineboot --init >"$tmp/wineboot.log" 2>&1 || { cat "$tmp/wineboot.log" >&2; fallo "wineboot"; }
    # Wine's display driver without a display: windows exist but show nowhere.
    en_wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
    esperar
}

# foto NAME: the files and folders under C:\ and HKLM\Software, less the
# timestamps Wine writes into the registry. Temp is left out: the uninstaller
# runs from a copy there that Windows deletes at the next restart. So is the
# rest of HKLM, and the network cards, which Wine rewrites as programs start.
foto() {
    esperar
    (cd "$c" && find . -mindepth 1 -printf '%y %P\n') | grep -v -E '^. users/[^/]+/Temp/' |
        sort >"$tmp/$1.archivos"
    awk '/^\[/ { dentro = /^\[Software\\\\/ && !/NetworkCards/; sub(/\] [0-9]+$/, "]") }
        dentro && !/^#time=/' "$WINEPREFIX/system.reg" >"$tmp/$1.registro"
}

# igual_que NAME: the machine now is as foto NAME found it.
declare -A partes=([archivos]="the files under C:\\" [registro]='HKLM\Software')
igual_que() {
    foto ahora
    local parte
    for parte in archivos registro; do
        diff "$tmp/$1.$parte" "$tmp/ahora.$parte" >"$tmp/diferencias" ||
            fallo "install and uninstall changed ${partes[$parte]} (< before, > after):"$'\n'"$(head -20 "$tmp/diferencias")"
    done
}

instalar() {
    en_wine "$instalador" /S || fallo "the installer exited with $?"
}

# leer_entrada: the uninstall entry's values into $valores, "TYPE|data" by name.
declare -A valores
leer_entrada() {
    local linea
    valores=()
    en_wine reg query "$clave" /reg:64 >"$tmp/entrada" 2>&1 || fallo "no uninstall entry ($clave)"
    while IFS= read -r linea; do
        linea="${linea%$'\r'}"
        if [[ $linea =~ ^\ {4}([^ ]+)\ {4}(REG_[A-Z_]+)\ {4}(.*)$ ]]; then
            valores[${BASH_REMATCH[1]}]="${BASH_REMATCH[2]}|${BASH_REMATCH[3]}"
        fi
    done <"$tmp/entrada"
}

# Uninstalls as Windows' list of programs does, silently.
desinstalar() {
    leer_entrada
    [[ ${valores[QuietUninstallString]:-} =~ ^REG_SZ\|\"([^\"]+)\"\ (.*)$ ]] ||
        fallo "QuietUninstallString is ${valores[QuietUninstallString]:-missing}"
    # shellcheck disable=SC2086 # the arguments, split as Windows would
    en_wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} || fallo "the uninstaller exited with $?"
    # It hands over to a copy of itself in Temp and exits at once.
    esperar
}

comprobar_archivos() {
    local f sobrantes lados icono
    for f in "${instalados[@]}"; do
        test -s "$c/$f" || fallo "missing: C:/$f"
    done
    grep -aqF 'C:\Program Files\Fervox 808\Fervox 808.exe' "$c/$lnk" ||
        fallo "the Start-menu entry does not start C:\\Program Files\\Fervox 808\\Fervox 808.exe"
    lados="$(python3 "$aqui/iconos.py" "$c/$programas/Fervox 808.exe")" || fallo "the installed program has no icon"
    [[ $lados == "$lados_icono" ]] || fallo "the installed program's icon has the sizes $lados, not $lados_icono"
    icono="$(python3 "$aqui/acceso.py" "$c/$lnk")" || fallo "the Start-menu entry names no icon"
    [[ $icono == 'C:\Program Files\Fervox 808\Fervox 808.exe,0' ]] ||
        fallo "the Start-menu entry takes its icon from '$icono', not from the program"
    # Nothing new outside the bundle but what belongs there.
    foto instalado
    sobrantes="$(comm -13 "$tmp/antes.archivos" "$tmp/instalado.archivos" | sed -n 's/^f //p' |
        grep -v -x -F -f <(printf '%s\n' "${instalados[@]}") | grep -v -F "$vst3/" || true)"
    [[ -z $sobrantes ]] || fallo "installed where nothing belongs: $sobrantes"
}

comprobar_entrada() {
    local fila nombre esperado bytes kib
    leer_entrada
    for fila in "${entrada[@]}"; do
        nombre="${fila%%|*}"
        esperado="${fila#*|}"
        [[ ${valores[$nombre]:-} == "$esperado" ]] ||
            fallo "$nombre is '${valores[$nombre]:-missing}', not '$esperado'"
    done
    # EstimatedSize is in KiB: within a tenth of what was installed.
    [[ ${valores[EstimatedSize]:-} =~ ^REG_DWORD\|(0x[0-9a-f]+)$ ]] ||
        fallo "EstimatedSize is ${valores[EstimatedSize]:-missing}"
    kib=$((BASH_REMATCH[1]))
    bytes="$(cd "$c" && find "$programas" "$vst3" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')"
    ((kib * 1024 * 10 > bytes * 9 && kib * 1024 * 10 < bytes * 11)) ||
        fallo "EstimatedSize is $kib KiB for $bytes bytes installed"
}

renderizar() {
    local fila nombre firma
    mkdir "$tmp/demo"
    en_wine 'C:\Program Files\Fervox 808\fervox-render.exe' --demo -o "$(winepath -w "$tmp/demo")" -q ||
        fallo "the installed fervox-render.exe exited with $?"
    for fila in "${demo[@]}"; do
        read -r nombre firma <<<"$fila"
        test -s "$tmp/demo/$nombre" || fallo "the demo wrote no $nombre"
        [[ $(head -c 4 "$tmp/demo/$nombre" | tr -dc '[:upper:]') == "$firma" ]] || fallo "$nombre is no $firma file"
    done
}

# anfitrion: runs the host tests on the installed module; they pass when at
# least one ran and none failed.
anfitrion() {
    FERVOX_VST3="$(winepath -w "$c/$dll")" en_wine "$pruebas" --gtest_filter="$FILTRO_VST3" \
        >"$tmp/anfitrion.log" 2>&1 &&
        grep -q '^\[  PASSED  \] [1-9]' "$tmp/anfitrion.log"
}

paso "a fresh Wine prefix"
preparar_prefijo
foto antes

paso "silent install of $(basename "$instalador")"
instalar
comprobar_archivos
comprobar_entrada

paso "a reinstall replaces the bundle whole"
echo viejo >"$c/$vst3/Contents/sobra.txt"
instalar
test ! -e "$c/$vst3/Contents/sobra.txt" || fallo "a file of the earlier bundle outlived the reinstall"
comprobar_archivos

paso "the installed renderer renders the demo"
renderizar

paso "the host tests load the installed VST3 ($FILTRO_VST3)"
anfitrion || { cat "$tmp/anfitrion.log" >&2; fallo "the host tests ($FILTRO_VST3) failed or ran none on the installed VST3"; }

paso "silent uninstall leaves the machine as it was"
desinstalar
igual_que antes
# Without the module the same tests must fail, or they never loaded it.
! anfitrion || fallo "the host tests passed with the plug-in uninstalled: FERVOX_VST3 is not used"

paso "another plug-in in the VST3 folder outlives an install and uninstall"
mkdir -p "$c/Program Files/Common Files/VST3/Otro.vst3/Contents/x86_64-win"
echo otro >"$c/Program Files/Common Files/VST3/Otro.vst3/Contents/x86_64-win/Otro.vst3"
foto otro
instalar
desinstalar
igual_que otro

echo "== passed in ${SECONDS}s"
