#!/usr/bin/env bash
# Installs the build and test dependencies that are missing (Debian 12).
set -eu
pkgs="build-essential cmake ninja-build pkg-config zlib1g-dev liballegro4-dev libx11-dev
libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev
binutils-m68k-linux-gnu gcc-m68k-linux-gnu z80asm zip unzip pngcheck libpng-dev imagemagick
xvfb xdotool x11-apps python3 python3-png python3-pil"
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
