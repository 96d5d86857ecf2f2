#!/usr/bin/env bash
# Builds and runs every test: a plain build, then the whole suite under ASan+UBSan, then the
# driver tests that run its threads under ThreadSanitizer, then the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=$(nproc)
# run_suite build-dir ctest-args...: cmake options come from $options, and $targets, when set,
# limits the build to the test programs that ctest-args select.
run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $options >/dev/null
    cmake --build "$dir" -j "$jobs" ${targets:+--target $targets}
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

targets="" options="" run_suite build/test
targets="" options="-DQUIVEX_ASAN=ON -DQUIVEX_BENCH=OFF" run_suite build/asan
tsan_tests="driver_threads_test driver_capture_test driver_lifecycle_test"
targets="$tsan_tests" options="-DQUIVEX_TSAN=ON -DQUIVEX_BENCH=OFF -DQUIVEX_GUI=OFF" \
    run_suite build/tsan -L tsan

# The fuzz targets, built with clang, each for a short time from its seed corpus.
QUIVEX_FUZZ_JOBS=$jobs scripts/fuzz.sh
