#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need; skips apt when all are present.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config clang libclang-rt-dev clang-format
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfluidsynth-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libcairo2-dev libfontconfig-dev libpng-dev zlib1g-dev
  fonts-ipafont-gothic fonts-vlgothic timgm6mb-soundfont
  libgl-dev libgl1-mesa-dri libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xfonts-base x11-utils xdotool sox imagemagick
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
