#!/usr/bin/env bash
# Installs the Debian 12 packages Quandrix needs to build, run and test, when missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-image-formats-plugins qt6-svg-dev
  libqt6svg6 qt6-qpa-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  fonts-dejavu-core
  libxcb1-dev libxcb-xinput-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev lld-14
  # A test holds a key down on an X server of its own.
  xvfb xdotool
)
for option in "$@"; do
  case "$option" in
    --gui) PACKAGES+=(xauth x11-apps imagemagick) ;;
    # The folder lock is tested on a FUSE mount of a folder.
    --tests) PACKAGES+=(bindfs) ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
