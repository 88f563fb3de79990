#!/usr/bin/env bash
# Installs the packages, builds in Release and installs for the current user:
# VST3 in ~/.vst3, LV2 in ~/.lv2, the standalone program as ~/.local/bin/fervox-808
# and the file renderer as ~/.local/bin/fervox-render; then renders the demo
# into ~/fervox-808-demo.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh"

build="$raiz/build"
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release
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
