#!/usr/bin/env bash
# Start-up time: from starting the program to its first window on screen, beside
# the same for a floor program (bench/startup_floor: a minimal Qt Widgets program
# that shows one window of the launcher's size with a menu bar), under a virtual
# X server (Xvfb):
#
#   bench/startup_time.sh [runs]        (10 unless given; at least 5)
#
# Environment: QUANDRIX_BUILD, the build folder (default build/release; it must
# be configured with the benchmarks on); the floor and the program are built
# there first, unless QUANDRIX_STARTUP_BUILD=0. QUANDRIX_PROGRAM names the
# program (default: the build folder's src/app/quandrix). QUANDRIX_COMPARE may
# name another build of the program (one from before a change, say), which is
# then timed in the same rounds as "compared". QUANDRIX_DISPLAY, the X display
# to start Xvfb on (default: the first free one from :90 up).
#
# Each run starts a program with QUANDRIX_REPORT_FIRST_WINDOW set, so that it
# writes the moment its first window is exposed; the time counts from just
# before it is started. The window must then be mapped and visible (checked
# with xdotool). The programs take turns, the one that goes first changing from
# round to round, so that a change in the machine's load falls on each.
# Printed: every round, then for each program the min, median and max, and for
# each program but the floor the ratio to the floor of the medians and, over
# the rounds, the min, median and max of each round's ratio; last whether the
# goal (a ratio of the medians of at most 1.3) is met. Needs Xvfb and xdotool
# (scripts/install-deps.sh --gui). For steadier figures pin it to two cores:
# taskset -c 2,3 bench/startup_time.sh.
set -euo pipefail

runs="${1:-10}"
[ "$runs" -ge 5 ] || { echo "at least 5 runs" >&2; exit 1; }
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUANDRIX_BUILD:-$root/build/release}"
program="${QUANDRIX_PROGRAM:-$build/src/app/quandrix}"
floor="$build/bench/startup_floor/startup_floor"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null \
  || { echo "needs Xvfb and xdotool: scripts/install-deps.sh --gui" >&2; exit 1; }
if [ "${QUANDRIX_STARTUP_BUILD:-1}" != 0 ]; then
  [ -f "$build/CMakeCache.txt" ] || { echo "no build folder at $build: configure it first" >&2; exit 1; }
  targets=(startup_floor)
  [ -n "${QUANDRIX_PROGRAM:-}" ] || targets+=(quandrix)
  cmake --build "$build" --target "${targets[@]}" >&2
fi
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
[ -x "$floor" ] || { echo "no floor program at $floor (are the benchmarks on in $build?)" >&2; exit 1; }
compare="${QUANDRIX_COMPARE:-}"
[ -z "$compare" ] || [ -x "$compare" ] || { echo "no program to compare at $compare" >&2; exit 1; }

work="$(mktemp -d)"
xvfb=""
app=""
# Each program runs in a session of its own, so that it ends with whatever it
# started (the program's check of the media engine).
stop_app() {
  if [ -n "$app" ]; then
    kill -- "-$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
  fi
}
cleanup() {
  stop_app
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display="${QUANDRIX_DISPLAY:-}"
if [ -z "$display" ]; then
  for n in $(seq 90 119); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
fi
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do
  DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.05
done

export DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer QUANDRIX_REPORT_FIRST_WINDOW=1

# One run of the program at $1 whose window is titled $2: prints the
# milliseconds from start to its first window.
one_run() {
  local path="$1" title="$2" log="$work/run.log" start shown
  : >"$log"
  start=$EPOCHREALTIME
  setsid "$path" 2>"$log" >/dev/null &
  app=$!
  for _ in $(seq 1 1000); do
    grep -q '^first window shown at ' "$log" && break
    sleep 0.01
  done
  shown="$(sed -n 's/^first window shown at //p' "$log" | head -n 1)"
  [ -n "$shown" ] || { echo "$path showed no window" >&2; exit 1; }
  xdotool search --onlyvisible --name "^$title\$" >/dev/null \
    || { echo "the window of $path is not mapped" >&2; exit 1; }
  stop_app
  sleep 0.1
  awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

# The programs timed: a name, the path and its window's title.
names=(floor program)
paths=("$floor" "$program")
titles=("Start-up floor" "Quandrix")
if [ -n "$compare" ]; then
  names+=(compared)
  paths+=("$compare")
  titles+=("Quandrix")
fi
count=${#names[@]}

# min median max of the numbers on standard input, one a line.
summary() {
  sort -g | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f %.2f %.2f\n", v[1], m, v[NR] }'
}

# Warms the file cache for each.
for k in $(seq 0 $((count - 1))); do one_run "${paths[$k]}" "${titles[$k]}" >/dev/null; done
declare -A times
for i in $(seq 1 "$runs"); do
  line="round $i:"
  for j in $(seq 0 $((count - 1))); do
    k=$(((i - 1 + j) % count))
    times[$k,$i]="$(one_run "${paths[$k]}" "${titles[$k]}")"
  done
  for k in $(seq 0 $((count - 1))); do line+=" ${names[$k]} ${times[$k,$i]} ms"; done
  echo "$line"
done
medians=()
for k in $(seq 0 $((count - 1))); do
  read -r tmin tmed tmax < <(for i in $(seq 1 "$runs"); do echo "${times[$k,$i]}"; done | summary)
  medians+=("$tmed")
  printf '%-9s min %s  median %s  max %s ms from start to the first window (%s runs)\n' \
    "${names[$k]}:" "$tmin" "$tmed" "$tmax" "$runs"
done
goal=met
for k in $(seq 1 $((count - 1))); do
  ratio="$(awk -v p="${medians[$k]}" -v f="${medians[0]}" 'BEGIN { printf "%.2f", p / f }')"
  read -r rmin rmed rmax < <(for i in $(seq 1 "$runs"); do
    awk -v p="${times[$k,$i]}" -v f="${times[0,$i]}" 'BEGIN { printf "%.3f\n", p / f }'
  done | summary)
  echo "${names[$k]} / floor: ratio of the medians $ratio; per round min $rmin  median $rmed  max $rmax"
  if [ "$k" -eq 1 ] && awk -v r="$ratio" 'BEGIN { exit !(r > 1.3) }'; then goal="not met"; fi
done
echo "goal (program within 1.3x the floor, ratio of the medians): $goal"
