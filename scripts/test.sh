#!/usr/bin/env bash
# Installs what is missing, builds Quandrix twice with clang 14 and runs every test:
#   build/release   the program as scripts/run.sh builds it (RelWithDebInfo), with
#                   the tests and the benchmarks; the whole suite runs here, so a
#                   fault that only shows in optimised code is caught;
#   build/sanitize  AddressSanitizer and UndefinedBehaviorSanitizer: the whole suite
#                   runs again, then each fuzz target briefly over its seed corpus.
# Both builds treat compiler warnings as errors (QUANDRIX_WERROR), so code that
# warns fails here. Exits non-zero when a build fails, when a suite finds no
# tests, or when any test or fuzz target fails.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)
FUZZ_SECONDS=${QUANDRIX_FUZZ_SECONDS:-20}

scripts/install-deps.sh --tests

export QT_QPA_PLATFORM=offscreen
export QT_MEDIA_BACKEND=gstreamer
status=0

echo "=== Build and test (RelWithDebInfo, build/release)"
# Every option is given, so a build folder configured otherwise before is set right.
# clang builds this code in about half the time gcc takes, and lld links in a third
# of the time ld takes; run.sh builds with the same.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
  -DQUANDRIX_TESTS=ON -DQUANDRIX_BENCH=ON -DQUANDRIX_SANITIZE=OFF -DQUANDRIX_FUZZ=OFF -DQUANDRIX_WERROR=ON
cmake --build build/release -j "$JOBS"
(cd build/release && ctest --output-on-failure --no-tests=error -j "$JOBS") || status=1

echo "=== Build and test with AddressSanitizer + UndefinedBehaviorSanitizer (build/sanitize)"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
  -DQUANDRIX_TESTS=ON -DQUANDRIX_BENCH=OFF -DQUANDRIX_SANITIZE=ON -DQUANDRIX_FUZZ=ON -DQUANDRIX_WERROR=ON
cmake --build build/sanitize -j "$JOBS"
# intercept_tls_get_addr=0: clang 14's leak checker takes a thread-local block of
# glibc 2.36 for an older layout now and then (when its address happens to fall at
# one offset in its page), reads a wrong range from it and crashes after the tests
# have passed ("Tracer caught signal 11"). Without the interception it finds those
# blocks as ordinary heap blocks and still reports every leak.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/sanitize && ctest --output-on-failure --no-tests=error -j "$JOBS") || status=1

echo "=== Fuzz targets (${FUZZ_SECONDS}s each over the seed corpus, ${JOBS} at a time)"
# Runs one target: its output goes to build/sanitize/<name>.log, its exit status to
# <name>.status, an input that made it fail to build/sanitize/<name>-crash-*.
fuzz_one() {
  local target=$1 name work rc=0
  name=$(basename "$target")
  work=$(mktemp -d)
  cp -r "tests/fuzz/corpus/${name#fuzz_}/." "$work/" 2>/dev/null || true
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "$target" -max_total_time="$FUZZ_SECONDS" -timeout=10 \
    -rss_limit_mb=4096 -artifact_prefix="build/sanitize/${name}-" "$work" \
    > "build/sanitize/${name}.log" 2>&1 || rc=$?
  rm -rf "$work"
  echo $rc > "build/sanitize/${name}.status"
}
targets=()
for target in build/sanitize/tests/fuzz/fuzz_*; do
  if [ -f "$target" ] && [ -x "$target" ]; then targets+=("$target"); fi
done
running=0
for target in "${targets[@]}"; do
  rm -f "build/sanitize/$(basename "$target").status"
  if [ $running -ge "$JOBS" ]; then wait -n || true; running=$((running - 1)); fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait
fuzz_passed=0; fuzz_failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  if [ "$(cat "build/sanitize/${name}.status" 2>/dev/null)" = 0 ]; then
    echo "fuzz ${name}: passed ($(grep -c '' "build/sanitize/${name}.log") log lines)"
    fuzz_passed=$((fuzz_passed + 1))
  else
    echo "fuzz ${name}: FAILED"; tail -40 "build/sanitize/${name}.log"
    fuzz_failed=$((fuzz_failed + 1)); status=1
  fi
done
if [ ${#targets[@]} -eq 0 ]; then echo "fuzz: no fuzz targets were built"; status=1; fi
echo "fuzz: ${fuzz_passed} passed, ${fuzz_failed} failed"

exit $status
