#!/usr/bin/env bash
# Builds and starts the program on the emulated digitiser (or the device QVAPORT_DEVICE names).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIVEX_BENCH=OFF >/dev/null
cmake --build build/run -j "$(nproc)"
# Until the windowed program lands, the capture tool shows one sweep of the digitiser.
exec build/run/driver/qvaport-capture "$@"
