#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when they are missing.
# As root it installs them; otherwise it uses sudo when it can, or prints the exact command.
set -euo pipefail

PACKAGES=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libvorbis-dev libx11-dev
  libpng-dev libdeflate-dev libfontconfig-dev libjsoncpp-dev libcurl4-openssl-dev libpugixml-dev
  libcpp-httplib-dev openssl
  libgtest-dev libbenchmark-dev libcli11-dev libenet-dev libhiredis-dev redis-server
  clang libclang-rt-14-dev
  xvfb xauth xdotool appstream desktop-file-utils dpkg-dev
  openjdk-17-jdk-headless
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "Please install the missing packages first:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
