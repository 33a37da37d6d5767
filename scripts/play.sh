#!/usr/bin/env bash
# Sets up, builds the game and its data folder (nothing else: the tests, tools
# and benchmarks are built by scripts/build.sh or scripts/test.sh) and starts
# it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh --target ombrel ombrel_data
exec ./"${BUILD_DIR:-build}"/ombrel "$@"
