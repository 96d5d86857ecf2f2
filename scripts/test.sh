#!/usr/bin/env bash
# Builds and runs every test: a plain build, then the whole suite under ASan+UBSan, then the
# threaded driver tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=$(nproc)
run_suite() { # build-dir ctest-args... , cmake options come from $options
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $options >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

options="" run_suite build/test
options="-DQUIVEX_ASAN=ON -DQUIVEX_BENCH=OFF" run_suite build/asan
options="-DQUIVEX_TSAN=ON -DQUIVEX_BENCH=OFF -DQUIVEX_GUI=OFF" run_suite build/tsan -L tsan
