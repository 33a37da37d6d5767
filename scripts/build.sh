#!/usr/bin/env bash
# Configures and builds into build/ (Release by default; BUILD_TYPE=Debug to change,
# SANITIZE=1 for AddressSanitizer + UndefinedBehaviorSanitizer; BENCH=0 leaves
# the benchmarks out; WERROR=1 makes every compiler warning an error, as CI
# builds; PCH=1 compiles the headers most sources include once, LINKER=lld
# links with that linker: CI's cold builds take both).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-Release}
SANITIZE=${SANITIZE:-0}
BENCH=${BENCH:-1}
WERROR=${WERROR:-0}
PCH=${PCH:-0}
LINKER=${LINKER:-}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
  -DOMBREL_SANITIZE=$([ "$SANITIZE" = 1 ] && echo ON || echo OFF) \
  -DOMBREL_BENCH=$([ "$BENCH" = 0 ] && echo OFF || echo ON) \
  -DOMBREL_WARNINGS_AS_ERRORS=$([ "$WERROR" = 1 ] && echo ON || echo OFF) \
  -DOMBREL_PRECOMPILED_HEADERS=$([ "$PCH" = 1 ] && echo ON || echo OFF) \
  -DCMAKE_EXE_LINKER_FLAGS="${LINKER:+-fuse-ld=$LINKER}" >/dev/null
cmake --build "$BUILD_DIR" "$@"
