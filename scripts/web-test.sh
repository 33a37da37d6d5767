#!/usr/bin/env bash
# The web build's tests, after a native build in BUILD_DIR (build) with its
# tools:
#   1. set-up (scripts/web-setup.sh: the toolchain, the web libraries, built
#      once and kept in the web cache between runs);
#   2. the unit tests built for WebAssembly and run by node (ctest in
#      WEB_BUILD_DIR, build-web; those needing a GL context, sockets,
#      another process or a sound device are listed there as not run);
#   3. the automated player's plays on levels 1 to 6, both routes, replayed
#      natively and in WebAssembly to the same state hash
#      (scripts/web-replays.sh);
#   4. the page in headless Chromium (tests/web, node's test runner).
# PCH=1 compiles the headers most sources include once in the web build
# (never in the native one, which is built as scripts/build.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
WEB_BUILD_DIR=${WEB_BUILD_DIR:-build-web}
jobs=$(nproc 2>/dev/null || echo 2)
./scripts/web-setup.sh
eval "$(./scripts/web-setup.sh --env)"
# What the web tests compare with: the native program, the automated
# player and the data folder (nothing to do after the release stage).
BUILD_DIR="$BUILD_DIR" PCH=0 ./scripts/build.sh --target ombrel bot ombrel_data >/dev/null
emcmake cmake -S . -B "$WEB_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DOMBREL_NATIVE_DATA="$PWD/$BUILD_DIR/data" -DOMBREL_TESTS=ON \
  -DOMBREL_PRECOMPILED_HEADERS=$([ "${PCH:-0}" = 1 ] && echo ON || echo OFF) >/dev/null
cmake --build "$WEB_BUILD_DIR" -j "$jobs"

failed=()
ctest --test-dir "$WEB_BUILD_DIR" --output-on-failure -j "$jobs" --timeout 900 || failed+=("web unit tests")
./scripts/web-replays.sh 1 2 3 4 5 6 || failed+=("web replays")
NODE_PATH="$OMBREL_WEB_NODE_MODULES" OMBREL_SITE="$WEB_BUILD_DIR/site" OMBREL_NATIVE="$BUILD_DIR" \
  OMBREL_SHOTS="$WEB_BUILD_DIR/browser-shots" node --test tests/web/ || failed+=("browser tests")
if ((${#failed[@]})); then
  printf 'web: failed: %s\n' "${failed[@]}"
  exit 1
fi
echo "web: every test passed"
