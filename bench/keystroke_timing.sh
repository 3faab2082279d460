#!/usr/bin/env bash
# Keystroke timing: how exactly a Keystroke Response item records when keys were
# pressed. Run by hand (not part of the test suite):
#
#   bench/keystroke_timing.sh [presses]         (default 1000)
#
# Environment: QUANDRIX_BUILD, the build folder to build the helpers in (default
# build/release; configured with the benchmarks on when it is not yet);
# KEYS_SEED (default 1), KEYS_MIN_MS and KEYS_MAX_MS (default 20 and 50), the
# gaps between presses; KEYS_ROUNDS (default 4); KEYS_OUTPUT, a folder to keep
# the raw logs and the data files in; KEYS_BUILD=0 takes the helpers as they
# were last built in the build folder (default 1: builds them first);
# KEYS_STOP_TIMERS=1 stops the run window's timers while the keys come (to see
# what their work costs the keys' times; they run otherwise); KEYS_LISTENER=0
# keeps the program's key listener thread off (the main thread then stamps
# every key), for comparison. Installs with apt-get what it lacks: xvfb,
# libx11-dev, libxtst-dev (and python3 for the figures). Ends with status 0 when
# every goal below is met.
#
# What runs, under a virtual X server (Xvfb) of its own, in rounds that take
# turns so that a change in the machine's load falls on both:
#  1. keystroke_xclient, a minimal X client: a plain window that reads the
#     monotonic clock as soon as XNextEvent hands it a key press.
#  2. keystroke_driver: the program's run window, started as the program starts
#     it, on a questionnaire of one page with a Keystroke Response item that
#     accepts the keys a to j, and one more that continues on "0" (which ends
#     the run and writes the session data file).
# Into each, keystroke_inject presses the same keys at the same scheduled times
# (gaps drawn evenly from KEYS_MIN_MS to KEYS_MAX_MS from the round's seed,
# each key released 8 ms later) through the XTEST extension, notes the
# monotonic clock just before each press is made, and reads back through the
# RECORD extension the X server's own time of each press (XKeyEvent.time).
# Before the first measured key it presses Shift once: the first key from the
# XTEST device makes the server announce a keyboard change, upon which Qt
# fetches the key map again (about 4 ms) before it hands on that key. A
# participant's keyboard does not change between presses, so that cost is kept
# out of the figures (a second keyboard, such as a response box, would bring it
# back on its first key after the other was used).
#
# How the times are compared:
#  - The data file records seconds since the page was complete, six decimals,
#    from the program's microsecond clock. The driver prints that clock's
#    reading at that moment and the offset between it and CLOCK_MONOTONIC
#    (bracketed by two monotonic readings, within a microsecond or two); both
#    count the same monotonic time, so every record becomes a monotonic time.
#  - The X server stamps events with CLOCK_MONOTONIC in whole milliseconds
#    (Xvfb does so here; "X stamp after injection" checks that the stamps fall
#    in the millisecond of the injection). Because the stamp is truncated, the
#    true moment of the event lies up to 1 ms after it: "X event (ms stamp) to
#    record" overstates the delay by 0 to 1 ms (0.5 ms on average) and carries
#    that rounding's spread (about 0.29 ms SD). "Injection to record" counts
#    from the injector's clock reading just before the press was made, so it
#    also holds the injector's request and the server's work: the event comes
#    after that reading, so this bounds the true delay from above, to the
#    microsecond. The goals on the delay are judged on this bound.
#  - The driver also notes when Qt's event reader thread takes each X key press
#    from the connection (it wraps the xcb calls the reader makes) and when the
#    press reaches the program's main thread (a native event filter, after the
#    program's own), which splits the delay into the X server and the reader
#    thread, the hand-over from the reader thread to the main thread, and what
#    follows until the key is recorded (the program notes a key where it reaches
#    the main thread, so the last is about 0). Where the program's listener
#    thread runs (its own connection to the X server, woken once per press
#    by the input extension's raw key press, which the server sends before the
#    press to the window, or by the window's press where the server has no
#    such extension),
#    the time it took each press from its connection is given too, and the
#    program records that moment: "main thread to record" is then below 0.
#    A press whose earlier reading came after the end of the millisecond the
#    X server stamped on it is recorded at that end instead (the server stamps
#    with the clock the program reads): "listener thread to record" is then
#    below 0 too.
#    The hand-over is split once more
#    by the main thread's processor time: the work it did between the reader
#    taking the press and the press reaching it (the rest of its events, a
#    timer's action, say) and the rest, the time it waited to be woken and
#    given a processor.
#  - Interval error: for each two consecutive presses, the interval between
#    their recorded times minus the interval between their injections. The
#    minimal client's error is computed the same way from its receive times;
#    the two take turns on the same schedules, not at the same moment. Against
#    X stamps the error is also given, but that reference is quantised to a
#    millisecond.
#  - Lost and doubled keys: the recorded key sequence aligned with the injected
#    one; keys recorded that were never pressed, or twice, count as doubled.
# Limits: Xvfb has no real input devices or display, so this measures the way
# from the X server to the recorded time (event delivery, Qt's event reader
# thread and its hand-over to the main thread, where the program notes the
# press), not keyboard hardware or USB polling. Figures
# move with the machine's load (other programs taking the processors show as
# runs of delays of a few milliseconds); run it on an idle machine.
set -euo pipefail

presses="${1:-1000}"
seed="${KEYS_SEED:-1}"
min_ms="${KEYS_MIN_MS:-20}"
max_ms="${KEYS_MAX_MS:-50}"
rounds="${KEYS_ROUNDS:-4}"
keys="abcdefghij"
end_key="0"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUANDRIX_BUILD:-$root/build/release}"

# ---- what it needs ----------------------------------------------------------------
missing=()
for package in xvfb libx11-dev libxtst-dev; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
command -v python3 >/dev/null || missing+=(python3)
if [ "${#missing[@]}" -gt 0 ]; then
  echo "installing ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi

# The helpers are built with the benchmarks; a new build folder is configured
# first, an existing one again, so that X libraries installed since are found.
if [ "${KEYS_BUILD:-1}" != 0 ]; then
  if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DQUANDRIX_BENCH=ON >/dev/null
  else
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUANDRIX_BENCH=ON >/dev/null
  fi
  cmake --build "$build" --target keystroke_driver keystroke_inject keystroke_xclient -j4 >&2
fi
helpers="$build/bench/keystroke_timing"

# ---- a display of our own ---------------------------------------------------------
work="$(mktemp -d)"
xvfb=""
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=""
for n in $(seq 90 119); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.05
done

# Waits until file holds a line "ready" (the window of pid stands); fails when
# pid ends first or after 30 seconds.
await_ready() {
  local file="$1" pid="$2"
  for _ in $(seq 1 600); do
    grep -qx ready "$file" && return 0
    kill -0 "$pid" 2>/dev/null || { echo "$3 ended before its window stood:" >&2; cat "$file" >&2; return 1; }
    sleep 0.05
  done
  echo "$3 showed no window" >&2
  return 1
}

# Presses n keys with seed into the window named in file; the log goes to out.
inject() {
  local window
  window="$(sed -n 's/^window //p' "$1")"
  timeout $(($3 * max_ms / 1000 + 30)) \
    "$helpers/keystroke_inject" "$window" "$3" "$4" "$min_ms" "$max_ms" "$keys" "$end_key" >"$2"
}

# Waits for pid to end by itself (30 seconds at most).
await_end() {
  local pid="$1"
  for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; return $?; }
    sleep 0.05
  done
  echo "$2 did not end" >&2
  return 1
}

echo "pressing $presses keys every $min_ms to $max_ms ms (seed $seed) into each, in $rounds rounds:" \
  "about $((presses * (min_ms + max_ms) / 1000 + rounds * 6)) s" >&2

# The minimal client and the program take turns, each round on the same keys
# at the same gaps, so that a change in the machine's load falls on both.
for round in $(seq 1 "$rounds"); do
  n=$((presses / rounds))
  [ "$round" -lt "$rounds" ] || n=$((presses - n * (rounds - 1)))
  round_seed=$((seed + round - 1))

  "$helpers/keystroke_xclient" "$end_key" >"$work/client_$round.out" 2>"$work/client_$round.err" &
  pids+=($!)
  await_ready "$work/client_$round.out" "${pids[-1]}" "the minimal client"
  inject "$work/client_$round.out" "$work/client_inject_$round.out" "$n" "$round_seed"
  await_end "${pids[-1]}" "the minimal client"

  "$helpers/keystroke_driver" "$work/questionnaire_$round" "$keys" "$end_key" \
    >"$work/program_$round.out" 2>"$work/program_$round.err" &
  pids+=($!)
  await_ready "$work/program_$round.out" "${pids[-1]}" "the program"
  inject "$work/program_$round.out" "$work/program_inject_$round.out" "$n" "$round_seed"
  await_end "${pids[-1]}" "the program" || { cat "$work/program_$round.err" >&2; exit 1; }
  data="$(sed -n 's/^data //p' "$work/program_$round.out")"
  [ -f "$data" ] || { echo "the program wrote no data file" >&2; exit 1; }
  cp "$data" "$work/data_$round.txt"
  echo "round $round of $rounds done" >&2
done

if [ -n "${KEYS_OUTPUT:-}" ]; then
  mkdir -p "$KEYS_OUTPUT"
  cp "$work"/*.out "$work"/data_*.txt "$KEYS_OUTPUT"/
fi

# ---- the figures ------------------------------------------------------------------
python3 - "$presses" "$rounds" "$work" <<'PYTHON'
import difflib
import statistics
import sys

presses, rounds, work = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]


def read_injection(path):
    """Keys pressed, the injector's clock before each, the server's stamps (us), the key codes used."""
    sent, xtimes, keycodes = [], [], set()
    for line in open(path):
        f = line.split()
        if f[0] == "press":
            sent.append((f[2], int(f[3])))
        elif f[0] == "xtime":
            xtimes.append(int(f[3]))
            keycodes.add(int(f[2]))
    if len(xtimes) != len(sent) + 1:
        sys.exit(f"{path}: the server reported {len(xtimes)} key presses for {len(sent)} + the end key")
    # The server's 32-bit millisecond stamp, unwrapped near the injection time.
    wrap = 1 << 32
    stamps = [(ms + (before // 1000 - ms + wrap // 2) // wrap * wrap) * 1000 for (_, before), ms in zip(sent, xtimes)]
    return [k for k, _ in sent], [b for _, b in sent], stamps, keycodes


def align(injected, recorded):
    """Pairs (injected index, recorded index), and the lost and doubled counts."""
    pairs, lost, doubled = [], 0, 0
    matcher = difflib.SequenceMatcher(None, injected, recorded, autojunk=False)
    for tag, i1, i2, j1, j2 in matcher.get_opcodes():
        if tag == "equal":
            pairs += zip(range(i1, i2), range(j1, j2))
        else:
            lost += i2 - i1
            doubled += j2 - j1
    return pairs, lost, doubled


def add_round(total, injection, recorded_keys, recorded_us, native=None, reader=None, listen=None):
    injected, before, stamp, _ = injection
    pairs, lost, doubled = align(injected, recorded_keys)
    total["pressed"] += len(injected)
    total["recorded"] += len(recorded_keys)
    total["lost"] += lost
    total["doubled"] += doubled
    total["out_of_order"] += sum(1 for a, b in zip(recorded_us, recorded_us[1:]) if b < a)
    for i, j in pairs:
        total["from_x"].append((recorded_us[j] - stamp[i]) / 1000)
        total["from_inj"].append((recorded_us[j] - before[i]) / 1000)
        total["x_after_inj"].append((stamp[i] - before[i]) / 1000)
        if native is not None and len(native) == len(injected) + 1:
            total["x_to_main"].append((native[i][0] - stamp[i]) / 1000)
            total["main_to_rec"].append((recorded_us[j] - native[i][0]) / 1000)
            if listen and len(listen) == len(native):
                total["x_to_listener"].append((listen[i][0] - stamp[i]) / 1000)
                total["listener_to_rec"].append((recorded_us[j] - listen[i][0]) / 1000)
            if reader is not None and len(reader) == len(native):
                total["x_to_reader"].append((reader[i][0] - stamp[i]) / 1000)
                total["reader_to_main"].append((native[i][0] - reader[i][0]) / 1000)
                work = native[i][1] - reader[i][1]
                total["handover_work"].append(work / 1000)
                total["handover_wait"].append((native[i][0] - reader[i][0] - work) / 1000)
    for (i0, j0), (i1, j1) in zip(pairs, pairs[1:]):
        if i1 != i0 + 1:
            continue
        recorded = recorded_us[j1] - recorded_us[j0]
        total["err_inj"].append((recorded - (before[i1] - before[i0])) / 1000)
        total["err_x"].append((recorded - (stamp[i1] - stamp[i0])) / 1000)


def new_total(name):
    total = {"name": name, "pressed": 0, "recorded": 0, "lost": 0, "doubled": 0, "out_of_order": 0}
    for key in ("from_x", "from_inj", "x_after_inj", "x_to_listener", "listener_to_rec", "x_to_main", "x_to_reader", "reader_to_main", "handover_work",
                "handover_wait", "main_to_rec",
                "err_inj", "err_x"):
        total[key] = []
    return total


client, program = new_total("minimal X client"), new_total("program (data file)")
for r in range(1, rounds + 1):
    # The minimal client: its receive times.
    received = [line.split() for line in open(f"{work}/client_{r}.out") if line.startswith("key ")]
    add_round(client, read_injection(f"{work}/client_inject_{r}.out"),
              [f[1] for f in received], [int(f[2]) for f in received])

    # The program: the data file's records made monotonic.
    injection = read_injection(f"{work}/program_inject_{r}.out")
    out = open(f"{work}/program_{r}.out").read().split("\n")
    fields = dict(line.split(" ", 1) for line in out if " " in line)
    offset, section = int(fields["offset_us"]), int(fields["section_us"])
    # The presses' arrival on the main thread, without the Shift that went first.
    native, reader, listen = ([(int(f[2]), int(f[3])) for f in (line.split() for line in out if line.startswith(kind + " "))
                               if int(f[1]) in injection[3]] for kind in ("native", "reader", "listen"))
    lines = open(f"{work}/data_{r}.txt", encoding="utf-8", newline="").read().split("\r")
    columns, values = lines[0].split("\t")[1:], lines[2].split("\t")[1:]
    entry = values[columns.index("k")] if "k" in columns else ""
    records = [record.split(":") for record in entry.split(";") if record]
    add_round(program, injection, [k for k, _ in records],
              [offset + section + round(float(seconds) * 1e6) for _, seconds in records], native, reader, listen)


def stats(values):
    ordered = sorted(values)
    return (statistics.median(values), statistics.pstdev(values), ordered[0],
            ordered[int(0.99 * (len(ordered) - 1))], ordered[-1])


print(f"{presses} presses each in {rounds} rounds; times in ms: median, SD, min, 99th percentile, max")
for t in (program, client):
    print(f"\n{t['name']}: {t['pressed']} pressed, {t['recorded']} recorded, {t['lost']} lost, {t['doubled']} doubled"
          + (f", {t['out_of_order']} out of order" if t["out_of_order"] else ""))
    for label, key in (("X event (ms stamp) to record", "from_x"), ("injection to record", "from_inj"),
                       ("  X event to listener thread", "x_to_listener"), ("  listener thread to record", "listener_to_rec"),
                       ("  X event to main thread", "x_to_main"), ("    X event to reader thread", "x_to_reader"),
                       ("    reader to main thread", "reader_to_main"),
                       ("      main thread working", "handover_work"), ("      waking, waiting for a CPU", "handover_wait"),
                       ("  main thread to record", "main_to_rec"),
                       ("interval error vs injection", "err_inj"), ("interval error vs X stamps", "err_x"),
                       ("X stamp after injection (check)", "x_after_inj")):
        if t[key]:
            m, sd, lo, p99, hi = stats(t[key])
            print(f"  {label:33s} {m:8.3f} {sd:7.3f} {lo:8.3f} {p99:8.3f} {hi:8.3f}")

# The X event happens after the injector read its clock, so "injection to
# record" bounds the true delay from above; the millisecond stamp puts the event
# up to 1 ms early and adds its rounding to the figures.
median_inj, sd_inj = statistics.median(program["from_inj"]), statistics.pstdev(program["from_inj"])
median_x, sd_x = statistics.median(program["from_x"]), statistics.pstdev(program["from_x"])
sd_prog, sd_client = statistics.pstdev(program["err_inj"]), statistics.pstdev(client["err_inj"])
goals = [
    ("X event to record: median <= 1 ms", median_inj <= 1.0,
     f"at most {median_inj:.3f} ms (from the ms stamp: {median_x:.3f} ms)"),
    ("X event to record: SD <= 0.5 ms", sd_inj <= 0.5, f"{sd_inj:.3f} ms (from the ms stamp: {sd_x:.3f} ms)"),
    ("interval error SD no worse than the minimal client's", sd_prog <= sd_client,
     f"{sd_prog:.3f} ms vs {sd_client:.3f} ms"),
    ("no key lost or doubled", program["lost"] == 0 and program["doubled"] == 0 and not program["out_of_order"]
     and program["pressed"] == presses, f"{program['lost']} lost, {program['doubled']} doubled"),
]
print()
for text, met, figure in goals:
    print(f"{'met    ' if met else 'NOT MET'}  {text}: {figure}")
sys.exit(0 if all(met for _, met, _ in goals) else 1)
PYTHON
