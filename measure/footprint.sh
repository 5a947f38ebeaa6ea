#!/usr/bin/env bash
# The game's footprint by the operating system's own accounting (/proc): resident memory at the
# start and after a play has made all 32,767 drops, the CPU used per second of play at the
# fastest level, and the wake-ups (context switches of all threads) while playing, paused and
# over. The long play is lapkor-long-play: the same window and rules, fast-forwarded.
#
#     measure/footprint.sh BUILD_DIR [SECONDS]     (each figure taken over 20 s unless given)
set -euo pipefail
build=${1:?usage: footprint.sh BUILD_DIR [SECONDS]}
seconds=${2:-20}
game=$build/app/lapkor
long_play=$build/measure/long-play/lapkor-long-play
for program in "$game" "$long_play"; do
    [ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }
done

scratch=$(mktemp -d)
pid=
# Whatever ended the script, the game gone already or not, the X server goes too.
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
    fi
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" 2>/dev/null &
xvfb=$!
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
DISPLAY=":$(cat "$scratch/display")"
export DISPLAY QT_QPA_PLATFORM=xcb

# find_window SEARCH_ARGS...: the first visible window of the game that matches.
find_window() {
    local _ found
    for _ in $(seq 3000); do
        kill -0 "$pid" 2>/dev/null || { echo "the game ended early" >&2; exit 1; }
        found=$(xdotool search --onlyvisible --pid "$pid" "$@" 2>/dev/null | head -1)
        [ -n "$found" ] && echo "$found" && return
        sleep 0.1
    done
    echo "no window matching '$*'" >&2
    exit 1
}
# start COMMAND...: starts the game, answers its message box and waits for the play window.
start() {
    "$@" >"$scratch/out" 2>&1 &
    pid=$!
    xdotool windowfocus --sync "$(find_window)" key Return
    window=$(find_window --name '^Form1$')
}
stop() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
}
resident_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"; }
# The time all threads of the game (or of process $1) have run, in nanoseconds, by the
# scheduler's own clock (the first field of schedstat). utime + stime in /proc/PID/stat are
# not used: the kernel charges a whole tick (4 ms at 250 Hz) to whatever runs when the tick
# comes, and a game that wakes every 30 ms meets the ticks at the same few points of its step
# again and again, so that those figures moved by a fifth between runs of one build.
cpu_ns() { cat "/proc/${1:-$pid}"/task/*/schedstat | awk '{ n += $1 } END { printf "%.0f", n }'; }
switches() { cat "/proc/$pid"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
# cpu_and_wakeups LABEL: CPU in per cent of one core and wake-ups per second over $seconds, and
# the X server's CPU meanwhile (drawing what the game sends).
cpu_and_wakeups() {
    local cpu0 switches0 server0 cpu1 switches1 server1
    cpu0=$(cpu_ns) switches0=$(switches) server0=$(cpu_ns "$xvfb")
    sleep "$seconds"
    cpu1=$(cpu_ns) switches1=$(switches) server1=$(cpu_ns "$xvfb")
    awk -v label="$1" -v t="$((cpu1 - cpu0))" -v s="$((switches1 - switches0))" \
        -v x="$((server1 - server0))" -v secs="$seconds" 'BEGIN {
            printf "%-44s CPU %5.2f %% of a core, %6.1f wake-ups/s (%d in %d s); Xvfb %5.2f %%\n",
                label, 100 * t / 1e9 / secs, s / secs, s, secs, 100 * x / 1e9 / secs }'
}
# Waits until a second passes with at most two wake-ups: the play is over.
wait_until_quiet() {
    local _ before
    for _ in $(seq 120); do
        before=$(switches)
        sleep 1
        [ $(($(switches) - before)) -le 2 ] && return
    done
    echo "the play never stopped" >&2
    exit 1
}

echo "== $(nproc) x $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"

start "$game"
sleep 2
start_kb=$(resident_kb)
echo "lapkor at the start:                         resident $start_kb kB"
cpu_and_wakeups "lapkor playing, 130 ms level, first drops:"
xdotool windowfocus --sync "$window" key p
sleep 1
cpu_and_wakeups "lapkor paused:"
xdotool windowfocus --sync "$window" key o
# Nobody steers: the first drop that is not caught ends the play.
wait_until_quiet
cpu_and_wakeups "lapkor over:"
stop

start "$long_play" 0
sleep 2
base_kb=$(resident_kb)
echo "lapkor-long-play 0 at the start:             resident $base_kb kB"
stop

# The play is let pass up to a little short of the last drop, so that the CPU is measured while
# drops are still made and falling, the player steering; the memory once all have been made.
spare=$((seconds + 10))
start "$long_play" $((32767 - spare))
grep '^made' "$scratch/out"
cpu_and_wakeups "about 32767 drops made, 30 ms level:"
sleep $((spare - seconds + 5))
long_kb=$(resident_kb)
awk -v long="$long_kb" -v base="$base_kb" 'BEGIN {
    printf "lapkor-long-play after 32767 drops:          resident %d kB (%.1f MB), %.1f bytes a drop above the start\n",
        long, long / 1024, (long - base) * 1024 / 32767 }'
xdotool windowfocus --sync "$window" key p
sleep 1
cpu_and_wakeups "32767 drops made, paused:"
stop
