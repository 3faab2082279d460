#!/usr/bin/env bash
# Start-up time: from starting the program to its first window on screen, the
# median of several runs (10 unless given) under a virtual X server (Xvfb), with
# a program that is already built:
#
#   bench/startup_time.sh [runs]
#
# QUANDRIX_PROGRAM names the program (default: build/release/src/app/quandrix).
# Each run starts the program with QUANDRIX_REPORT_FIRST_WINDOW set, so that it
# writes the moment its first window is exposed; the time counts from just
# before the program is started. The window must then be mapped and visible
# (checked with xdotool). Needs Xvfb and xdotool (scripts/install-deps.sh --gui).
set -euo pipefail

runs="${1:-10}"
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${QUANDRIX_PROGRAM:-$root/build/release/src/app/quandrix}"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null \
  || { echo "needs Xvfb and xdotool: scripts/install-deps.sh --gui" >&2; exit 1; }

work="$(mktemp -d)"
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: the first free one from :90 up.
display=""
for n in $(seq 90 119); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do
  DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.05
done

export DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer QUANDRIX_REPORT_FIRST_WINDOW=1

# One run: prints the milliseconds from start to the first window.
one_run() {
  local log="$work/run.log" start shown
  : >"$log"
  start=$EPOCHREALTIME
  "$program" 2>"$log" >/dev/null &
  app=$!
  for _ in $(seq 1 1000); do
    grep -q '^first window shown at ' "$log" && break
    sleep 0.01
  done
  shown="$(sed -n 's/^first window shown at //p' "$log" | head -n 1)"
  [ -n "$shown" ] || { echo "the program showed no window" >&2; exit 1; }
  xdotool search --onlyvisible --name '^Quandrix$' >/dev/null \
    || { echo "the window is not mapped" >&2; exit 1; }
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""
  # Lets the multimedia check's child end before the next run.
  sleep 0.3
  awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

one_run >/dev/null # warms the file cache
times=()
for i in $(seq 1 "$runs"); do
  t="$(one_run)"
  times+=("$t")
  echo "run $i: $t ms"
done
median="$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
echo "median of $runs runs: $median ms from start to the first window"
