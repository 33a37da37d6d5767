#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests need no display: sound goes to
# SDL's dummy driver and GL frames are drawn through the offscreen driver.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
export SDL_AUDIODRIVER=dummy
# Sanitizer builds check for leaks; only the GL driver's are ignored.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/leaks.supp}
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$jobs" --timeout 600
