#!/usr/bin/env bash
# Installs what is missing, builds Quandrix in build/app and starts it. The build
# folder is its own: scripts/test.sh builds and tests in build/release and
# build/sanitize, which this script leaves alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The same compiler and build type as the tested build in build/release.
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
  -DQUANDRIX_TESTS=OFF -DQUANDRIX_BENCH=OFF -DQUANDRIX_SANITIZE=OFF -DQUANDRIX_FUZZ=OFF
cmake --build build/app --target quandrix
# Qt Multimedia plays through its GStreamer back end.
export QT_MEDIA_BACKEND=gstreamer
exec build/app/src/app/quandrix "$@"
