#!/usr/bin/env bash
# Installs Debian 12 packages (skips what is there):
#
#   scripts/dependencias.sh [--pruebas | --solo] [PACKAGE...]
#
# By default what building the plug-ins and the programs needs, which is all
# that scripts/instalar.sh installs; with --pruebas also what the test suite
# needs, the test hosts among them; with --solo only the packages named. Any
# packages named are added (the sanitizer builds add clang and its runtimes).
set -euo pipefail

# The build: compiler and tools, the framework, the codec and image libraries
# it links, libsndfile and mpg123 (the renderer's files), and the headers of the X11 window, the sound card, JACK (the
# framework opens libjack itself when it runs) and LV2.
construir=(
    cmake make g++ pkg-config ccache patch
    juce-modules-source juce-tools
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev libsndfile1-dev libmpg123-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    lv2-dev
)
# The tests: their frameworks and libraries, a virtual X server and its tools,
# the LV2 hosts and the DAW the bundles are run in, and what their checks use.
pruebas=(
    libgtest-dev libbenchmark-dev liblilv-dev libexpat1-dev libxtst-dev lame sox sndfile-programs
    xvfb xauth xdotool imagemagick x11-utils
    lilv-utils sordi lv2file lv2proc jalv jackd2 python3-jack-client python3-numpy ardour
)

paquetes=("${construir[@]}")
case "${1:-}" in
    --pruebas)
        paquetes+=("${pruebas[@]}")
        shift
        ;;
    --solo)
        paquetes=()
        shift
        ;;
esac
paquetes+=("$@")

faltan=()
for p in "${paquetes[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
[ ${#faltan[@]} -eq 0 ] && exit 0

echo "Installing: ${faltan[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltan[@]}"
