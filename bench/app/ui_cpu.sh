#!/usr/bin/env bash
# Measures the CPU time of quivex's user-interface thread while the program runs on its own
# under Xvfb with a window manager, on the emulated digitiser: at start-up settings with
# logging off, or with a configuration file opened and logging switched on. Prints the UI
# thread's share of one core (utime + stime of the main thread from /proc/PID/task/PID/stat;
# the driver's timer thread has its own tid and is not counted), the whole process's share,
# the sweeps armed in the window, the log files written and the machine. A measuring tool, not
# a test.
#
#   bench/app/ui_cpu.sh [-b BUILD_DIR] [-d DISPLAY] [-s SECONDS] [-p PERF_OUT] [-c CFG] [-l]
#                       [-w WORK_DIR] [-o SCREENSHOT]
#
#   -b  build tree holding app/quivex (default: /work/build-ui-rel)
#   -d  X display for Xvfb (default :61)
#   -s  seconds to sample (default 20), after a settling time of 3 s
#   -p  also record the UI thread with perf (DWARF call graphs) into PERF_OUT
#   -c  open the configuration file CFG through File > Open CFG before settling; the script
#       then saves the settings through File > Save CFG As and stops unless they read back
#       the same as CFG
#   -l  switch logging on (the Log button) before settling; the log files go to the program's
#       working folder
#   -w  the program's working folder (default: a scratch folder removed at the end)
#   -o  a screenshot of the screen once the settings are in, to see that they took
set -euo pipefail

build=/work/build-ui-rel
display=:61
seconds=20
perf_out=
config=
logging=0
workdir=
screenshot=
while getopts "b:d:s:p:c:lw:o:" opt; do
    case $opt in
    b) build=$OPTARG ;;
    d) display=$OPTARG ;;
    s) seconds=$OPTARG ;;
    p) perf_out=$OPTARG ;;
    c) config=$(realpath "$OPTARG") ;;
    l) logging=1 ;;
    w) workdir=$(realpath "$OPTARG") ;;
    o) screenshot=$(realpath -m "$OPTARG") ;;
    *) exit 2 ;;
    esac
done
[[ -z $config || -f $config ]] || { echo "no configuration file $config" >&2; exit 2; }

program=$build/app/quivex
[[ -x $program ]] || { echo "no program at $program" >&2; exit 2; }
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done
[[ -z $screenshot ]] || command -v import >/dev/null ||
    { echo "import (ImageMagick) is needed for -o" >&2; exit 2; }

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
workdir=${workdir:-$scratch/work}
mkdir -p "$workdir"
(cd "$workdir" && DISPLAY=$display QT_QPA_PLATFORM=xcb QVAPORT_DEVICE=emulator \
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
export DISPLAY=$display

# The visible file dialogs ("Open" for both commands); the search also lists the main window.
dialogs() {
    xdotool search --pid "$pid" --onlyvisible --name '^Open$' 2>/dev/null | grep -vx "$window" || true
}

# A File menu command by its mnemonic ("o" Open CFG, "a" Save CFG As), then PATH typed into
# the file dialog it opens.
file_command() {
    local key=$1 path=$2 dialog=
    xdotool windowactivate --sync "$window"
    xdotool key --window "$window" alt+f
    sleep 0.5
    xdotool key "$key"
    for _ in $(seq 50); do
        dialog=$(dialogs | head -1)
        [[ -n $dialog ]] && break
        sleep 0.1
    done
    [[ -n $dialog ]] || { echo "no file dialog appeared" >&2; exit 1; }
    xdotool type --delay 5 "$path"
    sleep 0.3
    # The first Return may only take the completer's suggestion; the next one accepts.
    for _ in 1 2 3; do
        xdotool key Return
        for _ in $(seq 20); do
            [[ -n $(dialogs) ]] || return 0
            sleep 0.1
        done
    done
    [[ -z $screenshot ]] || import -window root "$screenshot"
    echo "the file dialog did not close" >&2
    exit 1
}

logfiles() { find "$workdir" -maxdepth 1 -name 'log*.[0-9][0-9][0-9]' | wc -l; }

if [[ -n $config ]]; then
    file_command o "$config"
    sleep 1
    file_command a "$scratch/read-back.cfg"
    for _ in $(seq 30); do [[ -s $scratch/read-back.cfg ]] && break; sleep 0.1; done
    cmp -s "$config" "$scratch/read-back.cfg" ||
        { echo "the settings read back differ from $config:" >&2
          diff "$config" "$scratch/read-back.cfg" >&2 || true; exit 1; }
fi
if ((logging)); then
    # The Log button at the right end of the sweep bar, above the status bar.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    logs0=$(logfiles)
    xdotool mousemove --window "$window" $((WIDTH - 48)) $((HEIGHT - 45)) click 1
    for _ in $(seq 50); do (($(logfiles) > logs0)) && break; sleep 0.1; done
    (($(logfiles) > logs0)) || { echo "logging did not start" >&2; exit 1; }
fi
[[ -z $screenshot ]] || import -window root "$screenshot"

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
logs0=$(logfiles)
load0=$(cut -d' ' -f1 /proc/loadavg)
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
logs1=$(logfiles)
load1=$(cut -d' ' -f1 /proc/loadavg)
threads=$(ls /proc/$pid/task | wc -l)
model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)

awk -v ui=$((ui1 - ui0)) -v all=$((all1 - all0)) -v run=$((run1 - run0)) -v hz="$hz" \
    -v t0="$t0" -v t1="$t1" -v sw=$((sw1 - sw0)) -v threads="$threads" \
    -v logs=$((logs1 - logs0)) -v cores="$(nproc)" -v model="$model" -v load0="$load0" \
    -v load1="$load1" -v config="${config:-start-up settings}" -v logging="$logging" 'BEGIN {
    wall = t1 - t0
    printf "window            %.2f s, %d threads\n", wall, threads
    printf "UI thread         %.2f %% of a core (%d ticks; run time %.3f s)\n", 100 * ui / hz / wall, ui, run / 1e9
    printf "whole process     %.2f %% of a core (%d ticks)\n", 100 * all / hz / wall, all
    printf "sweeps armed      %d (%.2f per second)\n", sw, sw / wall
    printf "log files         %d (logging %s)\n", logs, logging ? "on" : "off"
    printf "settings          %s\n", config
    printf "machine           %d cores, %s; load average %s at the start, %s at the end\n", cores, model, load0, load1
}'
