#!/usr/bin/env bash
# The change of a run page of 200 and of 800 items (bench/runtime_bench,
# BM_SectionChange), beside the floor of the same widgets made, shown and
# deleted by Qt alone (BM_PlainWidgets):
#
#   bench/page_change.sh [rounds]     times, in rounds (5 unless given; at least 5)
#   bench/page_change.sh --model      counts of one change of each, under valgrind
#
# Times: each round runs the four benchmarks in one process, 5 repetitions each,
# and takes the median of each; the ratio of 800 items to 200 is that of the
# same round's medians, so that a change in the machine's load between rounds
# falls on both. Printed: every round, then over the rounds the min, median and
# max of the 200-item median (goal: under one frame, 16.7 ms) and of the ratio
# (goal: at most 4.5), for the program and for the floor. For steadier figures
# pin it to two cores: taskset -c 2,3 bench/page_change.sh.
#
# Model: one steady change of each (the page before it made and shown the same
# way) under callgrind, with a model of one core's second-level cache (this
# machine's, from getconf; 2 MiB, 16 ways, 64-byte lines unless it says).
# Printed: the instructions of a change, and the data reads and writes that miss
# that cache, with their ratios of 800 items to 200. Instructions say whether the
# work grows linearly with the page; the misses, where the time beyond that goes
# (a change whose widgets' memory no longer fits in the cache). Needs valgrind.
#
# Environment: QUANDRIX_BUILD, the build folder (default build/release; it must
# be configured with the benchmarks on); runtime_bench is built there first,
# unless QUANDRIX_PAGE_BUILD=0.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUANDRIX_BUILD:-$root/build/release}"
bench="$build/bench/runtime_bench"
mode=times
rounds=5
if [ "${1:-}" = "--model" ]; then mode=model; else rounds="${1:-5}"; fi
[ "$rounds" -ge 5 ] || { echo "at least 5 rounds" >&2; exit 1; }
if [ "${QUANDRIX_PAGE_BUILD:-1}" != 0 ]; then
  [ -f "$build/CMakeCache.txt" ] || { echo "no build folder at $build: configure it first" >&2; exit 1; }
  cmake --build "$build" --target runtime_bench >&2
fi
[ -x "$bench" ] || { echo "no runtime_bench at $bench (are the benchmarks on in $build?)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
names=(SectionChange PlainWidgets)
labels=(program floor)

# min median max of the numbers on standard input, one a line.
summary() {
  sort -g | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f %.2f %.2f\n", v[1], m, v[NR] }'
}

if [ "$mode" = model ]; then
  command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }
  size="$(getconf LEVEL2_CACHE_SIZE 2>/dev/null || true)"
  ways="$(getconf LEVEL2_CACHE_ASSOC 2>/dev/null || true)"
  line="$(getconf LEVEL2_CACHE_LINESIZE 2>/dev/null || true)"
  if ! [ "${size:-0}" -gt 0 ] 2>/dev/null || ! [ "${ways:-0}" -gt 0 ] 2>/dev/null || ! [ "${line:-0}" -gt 0 ] 2>/dev/null; then
    size=2097152 ways=16 line=64
  fi
  # valgrind reads no debugging information of this compiler's; the symbols stay.
  objcopy --strip-debug "$bench" "$work/runtime_bench"
  echo "one change of page; second-level cache modelled: $((size / 1024)) KiB, $ways ways, $line-byte lines"
  # callgrind matches a function by its whole name, as nm -C spells it.
  floor_change="$(nm -C "$work/runtime_bench" | sed -n 's/^[0-9a-f]* [tT] \(.*::ChangePlainPage(.*\)$/\1/p' | head -n 1)"
  [ -n "$floor_change" ] || { echo "no ChangePlainPage in $bench" >&2; exit 1; }
  functions=('wndQuestionnaire::BuildSection(int)' "$floor_change")
  for k in 0 1; do
    declare -A ir=() miss=()
    for n in 200 800; do
      out="$work/${names[$k]}-$n"
      # The first change counted is the one before the timing (the floor's
      # first, or the program's first page); the second is a steady one.
      (cd "$work" && valgrind --tool=callgrind --cache-sim=yes --LL="$size,$ways,$line" \
        --toggle-collect="${functions[$k]}" --dump-after="${functions[$k]}" --callgrind-out-file="$out" \
        ./runtime_bench --benchmark_filter="^BM_${names[$k]}/$n\$" --benchmark_min_time=0.01 >"$out.log" 2>&1) \
        || { echo "valgrind failed: $out.log" >&2; cat "$out.log" >&2; exit 1; }
      [ -f "$out.2" ] || { echo "no steady change counted for ${names[$k]}/$n" >&2; exit 1; }
      # summary: Ir Dr Dw I1mr D1mr D1mw ILmr DLmr DLmw
      read -r ir[$n] miss[$n] < <(awk '/^summary:/ { print $2, $9 + $10 }' "$out.2")
      printf '%-8s %3d items: %12d instructions %10d cache misses\n' "${labels[$k]}" "$n" "${ir[$n]}" "${miss[$n]}"
    done
    awk -v l="${labels[$k]}" -v a="${ir[200]}" -v b="${ir[800]}" -v c="${miss[200]}" -v d="${miss[800]}" \
      'BEGIN { printf "%-8s 800/200: instructions %.2fx, cache misses %.2fx\n", l, b / a, d / c }'
  done
  exit 0
fi

declare -A med
for r in $(seq 1 "$rounds"); do
  "$bench" --benchmark_filter='^BM_(SectionChange|PlainWidgets)/(200|800)$' --benchmark_repetitions=5 \
    --benchmark_format=csv >"$work/round.csv" 2>/dev/null
  line="round $r:"
  for k in 0 1; do
    for n in 200 800; do
      # The repetitions' lines, not the aggregates ("name_mean" and so on).
      med[$k,$n,$r]="$(awk -F, -v want="\"BM_${names[$k]}/$n\"" '$1 == want { print $3 }' "$work/round.csv" | summary \
        | awk '{ print $2 }')"
    done
    ratio="$(awk -v a="${med[$k,200,$r]}" -v b="${med[$k,800,$r]}" 'BEGIN { printf "%.2f", b / a }')"
    med[$k,ratio,$r]="$ratio"
    line+=" ${labels[$k]} ${med[$k,200,$r]} / ${med[$k,800,$r]} ms (${ratio}x)"
  done
  echo "$line"
done
for k in 0 1; do
  read -r a b c < <(for r in $(seq 1 "$rounds"); do echo "${med[$k,200,$r]}"; done | summary)
  read -r d e f < <(for r in $(seq 1 "$rounds"); do echo "${med[$k,800,$r]}"; done | summary)
  read -r g h i < <(for r in $(seq 1 "$rounds"); do echo "${med[$k,ratio,$r]}"; done | summary)
  printf '%-8s 200 items: min %s median %s max %s ms; 800 items: min %s median %s max %s ms; 800/200: min %s median %s max %s\n' \
    "${labels[$k]}:" "$a" "$b" "$c" "$d" "$e" "$f" "$g" "$h" "$i"
  if [ "$k" = 0 ]; then
    awk -v t="$b" -v q="$h" 'BEGIN {
      printf "goals: 200 items under 16.7 ms (median of the rounds: %s); 800/200 at most 4.5 (median: %s)\n",
        (t < 16.7) ? "met" : "not met", (q <= 4.5) ? "met" : "not met" }'
  fi
done
