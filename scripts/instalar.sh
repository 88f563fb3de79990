#!/usr/bin/env bash
# Installs the packages the build needs (scripts/dependencias.sh), builds in
# Release and installs for the current user:
# VST3 in ~/.vst3, LV2 in ~/.lv2, the standalone program as ~/.local/bin/fervox-808
# and the file renderer as ~/.local/bin/fervox-render; then renders the demo
# into ~/fervox-808-demo. Says so when the fervox-808 package (or any copy in
# the system folders) is installed too, since hosts would then find both.
# FERVOX_BUILD names another build folder than build/.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh"

build="${FERVOX_BUILD:-$raiz/build}"
# A new build folder leaves out the tests, whose packages are the test
# command's; one that exists keeps its settings (scripts/probar.sh's, say).
sinPruebas=()
[ -f "$build/CMakeCache.txt" ] || sinPruebas=(-DFERVOX_BUILD_TESTS=OFF)
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release "${sinPruebas[@]}"
cmake --build "$build" --parallel "$(nproc)" --target Fervox808_VST3 Fervox808_LV2 Fervox808_Standalone fervox-render

artefactos="$build/Fervox808_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.local/bin"
rm -rf "$HOME/.vst3/Fervox 808.vst3" "$HOME/.lv2/Fervox 808.lv2"
cp -r "$artefactos/VST3/Fervox 808.vst3" "$HOME/.vst3/"
cp -r "$artefactos/LV2/Fervox 808.lv2" "$HOME/.lv2/"
install -m 755 "$artefactos/Standalone/Fervox 808" "$HOME/.local/bin/fervox-808"
install -m 755 "$build/tools/render/fervox-render" "$HOME/.local/bin/fervox-render"

echo "Installed:"
echo "  VST3        $HOME/.vst3/Fervox 808.vst3"
echo "  LV2         $HOME/.lv2/Fervox 808.lv2"
echo "  Standalone  $HOME/.local/bin/fervox-808"
echo "  Renderer    $HOME/.local/bin/fervox-render"

# The demonstration: a drums-and-bass loop, rendered at the defaults and at the
# four characters, with a picture of the curves, waveforms and spectra.
demo="$HOME/fervox-808-demo"
echo
"$HOME/.local/bin/fervox-render" --demo -o "$demo"
echo
echo "Listen to the demo's sounds in $demo (fervox-demo-entrada.wav is the dry loop,"
echo "fervox-demo-defecto.wav the default settings, then suave, calido, duro and clip)"
echo "and look at the picture $demo/fervox-demo.png"

# Copies in the system folders, from the fervox-808 package or by hand: the same
# plug-ins under the same identity, and the same program names.
sistema=()
for f in "/usr/lib/vst3/Fervox 808.vst3" "/usr/lib/lv2/Fervox 808.lv2" /usr/bin/fervox-808 /usr/bin/fervox-render; do
    [ -e "$f" ] && sistema+=("$f")
done
if [ ${#sistema[@]} -gt 0 ]; then
    origen="installed system-wide"
    dpkg-query -W -f='${Status}' fervox-808 2>/dev/null | grep -q "install ok installed" &&
        origen="installed system-wide by the fervox-808 package"
    echo
    echo "Warning: Fervox 808 is also ${origen}:"
    printf '  %s\n' "${sistema[@]}"
    echo "Hosts will find two copies of the plug-in under the same identity and may load"
    echo "either. The shell runs whichever fervox-render and fervox-808 come first in PATH;"
    echo "now: $(command -v fervox-render || echo "none in PATH")."
    echo "Keep one: remove the per-user copies with"
    echo "  rm -r \"$HOME/.vst3/Fervox 808.vst3\" \"$HOME/.lv2/Fervox 808.lv2\" $HOME/.local/bin/fervox-808 $HOME/.local/bin/fervox-render"
    echo "or the package with"
    echo "  sudo apt remove fervox-808"
fi
