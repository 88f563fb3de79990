#!/usr/bin/env bash
# Installs the packages, builds in Release and installs for the current user:
# VST3 in ~/.vst3, LV2 in ~/.lv2, the standalone program as ~/.local/bin/fervox-808.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh"

build="$raiz/build"
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)" --target Fervox808_VST3 Fervox808_LV2 Fervox808_Standalone

artefactos="$build/Fervox808_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.local/bin"
rm -rf "$HOME/.vst3/Fervox 808.vst3" "$HOME/.lv2/Fervox 808.lv2"
cp -r "$artefactos/VST3/Fervox 808.vst3" "$HOME/.vst3/"
cp -r "$artefactos/LV2/Fervox 808.lv2" "$HOME/.lv2/"
install -m 755 "$artefactos/Standalone/Fervox 808" "$HOME/.local/bin/fervox-808"

echo "Installed:"
echo "  VST3        $HOME/.vst3/Fervox 808.vst3"
echo "  LV2         $HOME/.lv2/Fervox 808.lv2"
echo "  Standalone  $HOME/.local/bin/fervox-808"
