#!/usr/bin/env bash
# Builds and starts the program on the emulated digitiser (or the device QVAPORT_DEVICE names).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIVEX_BENCH=OFF >/dev/null
cmake --build build/run -j "$(nproc)" --target quivex
# The windowed program; its arguments choose the port (/1, /2, /3).
exec build/run/app/quivex "$@"
