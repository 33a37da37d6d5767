#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests need no display: sound goes to
# SDL's dummy driver and GL frames are drawn through the offscreen driver.
#
# 1. The Release build: ctest (one process per test), then each test program
#    whole and shuffled three times over, so no test can depend on what
#    another left. RELEASE=0 skips this stage.
# 2. The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#    (Debug, in build-asan/): ctest, then each program whole, with leak
#    checks on (only the GL driver's own memory is ignored) and any undefined
#    behaviour ending the test. SANITIZERS=0 skips this stage.
# 3. Every fuzz target for a short while (scripts/fuzz.sh --ci: clang's
#    libFuzzer with both sanitizers, from the seeds in fuzz/corpus). FUZZ=0
#    skips this stage.
# 4. The web build (scripts/web-test.sh): its unit tests under node, the
#    automated player's plays replayed in WebAssembly to the native state
#    hash, and the page in headless Chromium. Its libraries are built once
#    and kept in the web cache. WEB=0 skips this stage.
# The time each stage took is listed at the end.
#
# On CI (CI=true) every build starts cold: the sanitizer, fuzz and web builds
# compile the headers most sources include once (PCH=1; the Release build
# never does, so it shows that every source includes what it uses) and the
# native builds link with lld (LINKER=lld). Elsewhere the builds are the
# ones scripts/build.sh makes, which the compiler cache serves.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
ASAN_BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
RELEASE=${RELEASE:-1}
SANITIZERS=${SANITIZERS:-1}
FUZZ=${FUZZ:-1}
WEB=${WEB:-1}
# A warning fails CI's builds (a player's build only prints it).
export WERROR=${WERROR:-1}
if [[ "${CI:-}" == true ]]; then
  export LINKER=${LINKER:-lld}
  pch=${PCH:-1}
else
  pch=${PCH:-0}
fi
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/leaks.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

failed=()

# Runs test program $2 of build folder $1 with each argument set given after
# it ("" is the plain whole run), one after another. Prints what it found;
# each failed run is a line of $dir/<program>.failed.
run_program() {
  local dir=$1 program=$2
  shift 2
  local name ok=1
  name=$(basename "$program")
  rm -f "$dir/$name.failed"
  for args in "$@"; do
    # shellcheck disable=SC2086  # the arguments are meant to split
    if ! timeout 900 "$program" --gtest_brief=1 $args >"$dir/$name.log" 2>&1; then
      echo "FAILED: $dir $name $args (output below)"
      cat "$dir/$name.log"
      echo "$dir $name $args" >>"$dir/$name.failed"
      ok=0
    fi
  done
  ((ok)) && echo "passed ($dir): $name $*"
  return 0
}

# Runs every test program of build folder $1 as run_program does, as many
# programs at once as there are cores (one program never runs twice at once,
# so its tests never meet themselves). Reports come in the programs' order.
run_programs() {
  local dir=$1
  shift
  local programs=() program name
  for program in "$dir"/tests/test_*; do
    [[ -f "$program" && -x "$program" ]] && programs+=("$program")
  done
  local running=0
  for program in "${programs[@]}"; do
    if ((running >= jobs)); then
      wait -n
      ((running--))
    fi
    run_program "$dir" "$program" "$@" >"$dir/$(basename "$program").report" 2>&1 &
    ((++running))
  done
  wait
  for program in "${programs[@]}"; do
    name=$(basename "$program")
    cat "$dir/$name.report"
    if [[ -f "$dir/$name.failed" ]]; then
      mapfile -t -O "${#failed[@]}" failed <"$dir/$name.failed"
    fi
  done
}

# The suite of build folder $1: ctest, then the programs as run_programs.
run_suite() {
  local dir=$1
  shift
  OMBREL_DATA="$(cd "$dir" && pwd)/data"
  export OMBREL_DATA
  if ! ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900; then
    failed+=("$dir ctest")
  fi
  run_programs "$dir" "$@"
}

# Runs one stage of the command: its name, then what it runs; how long it
# took is listed at the end. A new stage is one more line below.
stage_times=()
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  stage_times+=("$(printf '%-18s %5d s' "$name" $((SECONDS - start)))")
}

fuzz_all() {
  if ! PCH="$pch" ./scripts/fuzz.sh --ci; then
    failed+=("fuzzing")
  fi
}

web_all() {
  if ! PCH="$pch" BUILD_DIR="$BUILD_DIR" ./scripts/web-test.sh; then
    failed+=("web")
  fi
}

if [[ "$RELEASE" != 0 ]]; then
  stage "release build" env PCH=0 ./scripts/build.sh
  stage "release tests" run_suite "$BUILD_DIR" "" "--gtest_shuffle --gtest_repeat=3"
fi
if [[ "$SANITIZERS" != 0 ]]; then
  stage "sanitizer build" env BUILD_DIR="$ASAN_BUILD_DIR" SANITIZE=1 BUILD_TYPE=Debug BENCH=0 PCH="$pch" ./scripts/build.sh
  stage "sanitizer tests" run_suite "$ASAN_BUILD_DIR" ""
fi
if [[ "$FUZZ" != 0 ]]; then
  stage "fuzzing" fuzz_all
fi
if [[ "$WEB" != 0 ]]; then
  stage "web" web_all
fi

echo "time by stage:"
printf '  %s\n' "${stage_times[@]}"
if ((${#failed[@]})); then
  printf 'failed: %s\n' "${failed[@]}"
  exit 1
fi
echo "every test passed"
