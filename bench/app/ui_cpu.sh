#!/usr/bin/env bash
# Measures the CPU time of quivex's user-interface thread while the program runs on its own
# under Xvfb with a window manager, at start-up settings, logging off, on the emulated
# digitiser. Prints the UI thread's share of one core (utime + stime of the main thread from
# /proc/PID/task/PID/stat; the driver's timer thread has its own tid and is not counted), the
# whole process's share and the sweeps armed in the window. A measuring tool, not a test.
#
#   bench/app/ui_cpu.sh [-b BUILD_DIR] [-d DISPLAY] [-s SECONDS] [-p PERF_OUT]
#
#   -b  build tree holding app/quivex (default: /work/build-ui-rel)
#   -d  X display for Xvfb (default :61)
#   -s  seconds to sample (default 20), after a settling time of 3 s
#   -p  also record the UI thread with perf (DWARF call graphs) into PERF_OUT
set -euo pipefail

build=/work/build-ui-rel
display=:61
seconds=20
perf_out=
while getopts "b:d:s:p:" opt; do
    case $opt in
    b) build=$OPTARG ;;
    d) display=$OPTARG ;;
    s) seconds=$OPTARG ;;
    p) perf_out=$OPTARG ;;
    *) exit 2 ;;
    esac
done

program=$build/app/quivex
[[ -x $program ]] || { echo "no program at $program" >&2; exit 2; }
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

scratch=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

here=$(cd "$(dirname "$0")" && pwd)
cc -O2 -shared -fPIC -o "$scratch/sweep_counter.so" "$here/sweep_counter.c" -ldl

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# A fresh settings home, so no recent-file list or stored window state changes the run.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config
mkdir -p "$XDG_CONFIG_HOME"
(cd "$scratch" && DISPLAY=$display QT_QPA_PLATFORM=xcb QVAPORT_DEVICE=emulator \
    QUIVEX_SWEEP_COUNT_FILE=$scratch/sweeps LD_PRELOAD=$scratch/sweep_counter.so \
    exec "$program") >"$scratch/quivex.log" 2>&1 &
pid=$!
pids+=($pid)
window=
for _ in $(seq 100); do
    window=$(DISPLAY=$display xdotool search --pid "$pid" --onlyvisible --name QUIVEX 2>/dev/null | head -1) || true
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || { echo "no window appeared" >&2; cat "$scratch/quivex.log" >&2; exit 1; }

sleep 3

ticks() { # utime + stime of a stat file, in clock ticks
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$1"
}
hz=$(getconf CLK_TCK)
sweeps() { cat "$scratch/sweeps" 2>/dev/null || echo 0; }

ui0=$(ticks /proc/$pid/task/$pid/stat)
all0=$(ticks /proc/$pid/stat)
run0=$(awk '{print $1}' /proc/$pid/task/$pid/schedstat)
sw0=$(sweeps)
t0=$(date +%s.%N)
if [[ -n $perf_out ]]; then
    perf record --call-graph dwarf,16384 -t "$pid" -o "$perf_out" -- sleep "$seconds" >/dev/null 2>&1
else
    sleep "$seconds"
fi
t1=$(date +%s.%N)
ui1=$(ticks /proc/$pid/task/$pid/stat)
all1=$(ticks /proc/$pid/stat)
run1=$(awk '{print $1}' /proc/$pid/task/$pid/schedstat)
sw1=$(sweeps)
threads=$(ls /proc/$pid/task | wc -l)

awk -v ui=$((ui1 - ui0)) -v all=$((all1 - all0)) -v run=$((run1 - run0)) -v hz="$hz" \
    -v t0="$t0" -v t1="$t1" -v sw=$((sw1 - sw0)) -v threads="$threads" 'BEGIN {
    wall = t1 - t0
    printf "window            %.2f s, %d threads\n", wall, threads
    printf "UI thread         %.2f %% of a core (%d ticks; run time %.3f s)\n", 100 * ui / hz / wall, ui, run / 1e9
    printf "whole process     %.2f %% of a core (%d ticks)\n", 100 * all / hz / wall, all
    printf "sweeps armed      %d (%.2f per second)\n", sw, sw / wall
}'
