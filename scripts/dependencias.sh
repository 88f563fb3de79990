#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, plus any named
# as arguments (skips what is there).
set -euo pipefail

paquetes=(
    cmake g++ pkg-config ccache patch
    juce-modules-source juce-tools
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxtst-dev
    libgtest-dev libbenchmark-dev liblilv-dev libexpat1-dev lv2-dev lame
    xvfb xauth xdotool imagemagick
    # The LV2 hosts the tests run the bundle in, and what their checks use.
    lilv-utils sordi lv2file lv2proc jalv jackd2 python3-numpy ardour
)
# Callers may ask for more (the sanitizer builds add clang and its runtimes).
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
