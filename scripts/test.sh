#!/usr/bin/env bash
# Installs what is missing, builds Quandrix and runs every test: the suite in a
# normal build, the suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and each fuzz target briefly over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)
FUZZ_SECONDS=${QUANDRIX_FUZZ_SECONDS:-20}

scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export QT_MEDIA_BACKEND=gstreamer
status=0

echo "=== Build and test (RelWithDebInfo)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$JOBS"
(cd build/release && ctest --output-on-failure -j "$JOBS") || status=1

echo "=== Build and test with AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUANDRIX_SANITIZE=ON -DQUANDRIX_BENCH=OFF
cmake --build build/asan -j "$JOBS"
(cd build/asan && \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$JOBS") || status=1

echo "=== Fuzz targets (${FUZZ_SECONDS}s each over the seed corpus)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DQUANDRIX_FUZZ=ON
cmake --build build/fuzz -j "$JOBS"
fuzz_passed=0; fuzz_failed=0
for target in build/fuzz/tests/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  cp -r "tests/fuzz/corpus/${name#fuzz_}/." "$work/" 2>/dev/null || true
  if ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=4096 \
       -artifact_prefix="build/fuzz/${name}-" "$work" > "build/fuzz/${name}.log" 2>&1; then
    echo "fuzz ${name}: passed ($(grep -c '' "build/fuzz/${name}.log") log lines)"
    fuzz_passed=$((fuzz_passed + 1))
  else
    echo "fuzz ${name}: FAILED"; tail -40 "build/fuzz/${name}.log"
    fuzz_failed=$((fuzz_failed + 1)); status=1
  fi
  rm -rf "$work"
done
echo "fuzz: ${fuzz_passed} passed, ${fuzz_failed} failed"

exit $status
