#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, ASan, UBSan; no Qt) and runs each for
# a short time on a copy of its seed corpus. Fails when a target cannot be built or run, or when
# one finds a fault: its input is then kept in the build directory and its path printed.
#
#   QUIVEX_FUZZ_SECONDS   seconds per target (default 20)
#   QUIVEX_FUZZ_SEED      libFuzzer's seed (default 1): with a fixed seed a run explores the
#                         same inputs in the same order on every machine, so a slower machine
#                         runs a prefix of what a longer run here has already checked
#   QUIVEX_FUZZ_BUILD     build directory (default build/fuzz)
#   QUIVEX_FUZZ_JOBS      parallel compile jobs (default: the number of processors)
#   CC, CXX               the compilers (default clang-14, clang++-14)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

seconds=${QUIVEX_FUZZ_SECONDS:-20}
seed=${QUIVEX_FUZZ_SEED:-1}
build=${QUIVEX_FUZZ_BUILD:-build/fuzz}
jobs=${QUIVEX_FUZZ_JOBS:-$(nproc)}
cc=${CC:-clang-14}
cxx=${CXX:-clang++-14}
case $seconds in '' | *[!0-9]* | 0)
    echo "fuzz.sh: QUIVEX_FUZZ_SECONDS must be a whole number of seconds above 0" >&2
    exit 2 ;;
esac
for compiler in "$cc" "$cxx"; do
    if ! command -v "$compiler" >/dev/null; then
        echo "fuzz.sh: $compiler is not installed (Debian: clang-14 libclang-rt-14-dev)" >&2
        exit 1
    fi
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DQUIVEX_FUZZ=ON -DQUIVEX_GUI=OFF -DQUIVEX_BENCH=OFF -DBUILD_TESTING=OFF \
    "-DQUIVEX_FOLDERS=digitiser;driver;framework;core;logging;config" >/dev/null
cmake --build "$build" -j "$jobs" --target quivex_fuzzers

mapfile -t targets < "$build/fuzz/fuzzers.txt"
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz.sh: no fuzz targets listed in $build/fuzz/fuzzers.txt" >&2
    exit 1
fi

# Every finding stops its target at once (the build makes every sanitizer report fatal); so
# does an input that runs longer than 25 s.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
failed=()
for target in "${targets[@]}"; do
    binary=$build/fuzz/$target
    seeds=$repo/fuzz/corpus/$target
    run=$build/fuzz/run/$target
    if [ ! -x "$binary" ] || [ ! -d "$seeds" ]; then
        echo "fuzz.sh: $target: no program $binary or no seed corpus $seeds" >&2
        failed+=("$target")
        continue
    fi
    rm -rf "$run"
    mkdir -p "$run/corpus" "$run/findings"
    cp -R "$seeds/." "$run/corpus/"
    echo "== $target: ${seconds} s"
    if "$binary" -seed="$seed" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$run/findings/" "$run/corpus" > "$run/log" 2>&1; then
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$run/log" || true
        for slow in "$run"/findings/slow-unit-*; do
            [ -e "$slow" ] && echo "fuzz.sh: $target: an input ran over 10 s: $slow" >&2
        done
    else
        status=$?
        tail -n 60 "$run/log" >&2
        echo "fuzz.sh: $target failed (exit status $status); the whole output is in $run/log" >&2
        for finding in "$run"/findings/*; do
            [ -e "$finding" ] && echo "fuzz.sh: $target: the input is kept in $finding" >&2
        done
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz.sh: failed: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz.sh: ${#targets[@]} targets ran ${seconds} s each without a finding"
