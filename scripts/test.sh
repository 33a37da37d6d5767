#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests need no display: sound goes to
# SDL's dummy driver and GL frames are drawn through the offscreen driver.
# After ctest (one process per test), each test program runs whole and then
# shuffled three times over, so no test can depend on what another left.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
export SDL_AUDIODRIVER=dummy
# Sanitizer builds check for leaks; only the GL driver's are ignored.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/leaks.supp}
OMBREL_DATA="$(cd "$BUILD_DIR" && pwd)/data"
export OMBREL_DATA
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" --timeout 600

failed=()
for program in "$BUILD_DIR"/tests/test_*; do
  [[ -f "$program" && -x "$program" ]] || continue
  name=$(basename "$program")
  ok=1
  for args in "" "--gtest_shuffle --gtest_repeat=3"; do
    # shellcheck disable=SC2086  # the arguments are meant to split
    if ! timeout 600 "$program" --gtest_brief=1 $args >"$BUILD_DIR/$name.log" 2>&1; then
      echo "FAILED: $name $args (output below)"
      cat "$BUILD_DIR/$name.log"
      failed+=("$name $args")
      ok=0
    fi
  done
  ((ok)) && echo "passed whole and shuffled: $name"
done
if ((${#failed[@]})); then
  printf 'test programs that failed: %s\n' "${failed[@]}"
  exit 1
fi
