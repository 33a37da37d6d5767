#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into their own build folder and runs each.
#
#   scripts/fuzz.sh [--ci | --seconds N] [--workers N] [target ...]
#
#   (default)     every target for 60 seconds
#   --ci          every target for a fixed number of inputs from a fixed seed
#                 (at most 120 seconds), one process each: the short CI run,
#                 the same on every machine
#   --seconds N   every target for N seconds (a long run: --seconds 3600)
#   --workers N   N processes per target at once, sharing its corpus (default 1)
#   --jobs N      N targets at once (default 1; with --ci, one per core)
#   --no-build    run what is built (for several runs of this script at once)
#   target        only these (names as in fuzz/: level_reader, stage, ...)
#
# The seeds in fuzz/corpus/<target>/ are read and never written; what a run
# finds goes to <build>/corpus/<target>/, and failing inputs to
# <build>/artifacts/<target>/. Ends with a line per target (executions and
# result) and fails if any target failed. FUZZ_BUILD_DIR chooses the build
# folder (build-fuzz); PCH=1 and LINKER=lld build as scripts/build.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
workers=1
fixed_seed=0
build=1
jobs=
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) seconds=120; workers=1; fixed_seed=1; jobs=${jobs:-$(nproc 2>/dev/null || echo 1)} ;;
    --seconds) seconds="$2"; shift ;;
    --workers) workers="$2"; shift ;;
    --no-build) build=0 ;;
    --jobs) jobs="$2"; shift ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    -*) echo "fuzz: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done

BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
# clang 16: clang 14 cannot compile the standard library's ranges of GCC 12.
CLANG_CXX=${CLANG_CXX:-$(command -v clang++-16 || true)}
CLANG_CC=${CLANG_CC:-$(command -v clang-16 || true)}
if [ -z "$CLANG_CXX" ] || [ -z "$CLANG_CC" ]; then
  echo "fuzz: clang 16 is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

if [ "$build" = 1 ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$CLANG_CC" -DCMAKE_CXX_COMPILER="$CLANG_CXX" \
    -DOMBREL_SANITIZE=ON -DOMBREL_FUZZ=ON -DOMBREL_TESTS=OFF -DOMBREL_BENCH=OFF \
    -DOMBREL_PRECOMPILED_HEADERS=$([ "${PCH:-0}" = 1 ] && echo ON || echo OFF) \
    -DCMAKE_EXE_LINKER_FLAGS="${LINKER:+-fuse-ld=$LINKER}" >/dev/null
  echo "fuzz: building the targets in $BUILD_DIR"
  # As many jobs as ninja would take, but no more than 6 on a large machine.
  build_jobs=$(($(nproc 2>/dev/null || echo 4) + 2))
  ((build_jobs <= 6)) || build_jobs=6
  if ! cmake --build "$BUILD_DIR" --target fuzz_targets -- -j"${FUZZ_BUILD_JOBS:-$build_jobs}" >"$BUILD_DIR/build.log" 2>&1; then
    grep -E "error|FAILED" "$BUILD_DIR/build.log" | head -40 >&2
    echo "fuzz: the build failed (the whole log: $BUILD_DIR/build.log)" >&2
    exit 1
  fi
fi

if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do
    n=$(basename "$f" .cpp)
    targets+=("${n#fuzz_}")
  done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export SDL_AUDIODRIVER=dummy
# The targets' scratch files go to memory when it can hold them.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# Reports name functions and lines when a symbolizer is on the PATH.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && command -v llvm-symbolizer >/dev/null 2>&1; then
  ASAN_SYMBOLIZER_PATH=$(readlink -f "$(command -v llvm-symbolizer)")
  export ASAN_SYMBOLIZER_PATH
fi

# Runs target $1 and writes its line of the summary to $2; fails if the
# target failed.
run_target() {
  local t=$1 line=$2
  local exe="$BUILD_DIR/fuzz/fuzz_$t"
  local work="$BUILD_DIR/corpus/$t"
  local artifacts="$BUILD_DIR/artifacts/$t"
  local logs="$BUILD_DIR/logs/$t"
  mkdir -p "$work" "$artifacts" "$logs"
  rm -f "$logs"/*.log
  local seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  echo "fuzz: $t for ${seconds} s, $workers process(es)"
  local pids=() w runs extra
  for ((w = 0; w < workers; ++w)); do
    extra=()
    # The short CI run mutates from a fixed seed for a fixed number of
    # inputs, so it repeats exactly what an earlier run of the same commit
    # did, on any machine, instead of wandering somewhere new.
    if ((fixed_seed)); then
      case "$t" in
        stage) runs=3000 ;;
        level_source | save_file) runs=30000 ;;
        localization | preferences) runs=60000 ;;
        *) runs=200000 ;;
      esac
      extra=(-seed=$((w + 1)) -runs=$runs)
    fi
    "$exe" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 "${extra[@]}" \
      -artifact_prefix="$artifacts/" "$work" "${seeds[@]}" >"$logs/$w.log" 2>&1 &
    pids+=($!)
  done
  local rc=0 p
  for p in "${pids[@]}"; do wait "$p" || rc=1; done
  local execs result
  execs=$(awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }' "$logs"/*.log)
  if [ "$rc" -eq 0 ]; then
    result=ok
  else
    result="FAILED (see $logs, inputs in $artifacts)"
    grep -h -m1 -E "ERROR: |runtime error|fuzz check failed|deadly signal" "$logs"/*.log >&2 || true
  fi
  printf '%-16s %12s executions  %s\n' "$t" "${execs:-0}" "$result" >"$line"
  return "$rc"
}

for t in "${targets[@]}"; do
  if [ ! -x "$BUILD_DIR/fuzz/fuzz_$t" ]; then
    echo "fuzz: there is no target $t" >&2
    exit 2
  fi
done

# Up to `jobs` targets at once, each on its own processes.
lines=$(mktemp -d)
trap 'rm -rf "$lines"' EXIT
failed=0
running=0
for i in "${!targets[@]}"; do
  if ((running >= ${jobs:-1})); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "${targets[$i]}" "$lines/$i" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done

echo
for i in "${!targets[@]}"; do cat "$lines/$i"; done
exit $failed
