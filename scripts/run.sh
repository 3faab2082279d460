#!/usr/bin/env bash
# Installs what is missing, builds Quandrix and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUANDRIX_TESTS=OFF -DQUANDRIX_BENCH=OFF
cmake --build build/release --target quandrix
# Qt Multimedia plays through its GStreamer back end.
export QT_MEDIA_BACKEND=gstreamer
exec build/release/src/app/quandrix "$@"
