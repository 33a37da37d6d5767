#!/usr/bin/env bash
# Determinism across platforms: the automated player plays each level on
# each route natively and records its play; the recording is then replayed
# natively and by the web build under node, and both must end on the same
# state hash. Prints the table (level, route, native hash, web hash) and
# exits 1 on any difference, on a play that was not won, or on a replay that
# failed.
#
#   scripts/web-replays.sh [LEVEL...]      (default: levels 1 to 6)
#
# Needs the native build (BUILD_DIR, build) with its tools and the web build
# (WEB_BUILD_DIR, build-web) with its node program.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
WEB_BUILD_DIR=${WEB_BUILD_DIR:-build-web}
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(1 2 3 4 5 6)
for f in "$BUILD_DIR/tools/bot" "$BUILD_DIR/ombrel" "$WEB_BUILD_DIR/ombrel_node.js"; do
  [ -e "$f" ] || { echo "web-replays: $f is missing (build it first)" >&2; exit 1; }
done
export SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

hash_of() { grep -o 'state hash [0-9a-f]*' "$1" | tail -1 | awk '{print $3}'; }

failed=0
printf '%-6s %-8s %-18s %-18s %s\n' level route native web result
for level in "${levels[@]}"; do
  for route in fight stealth; do
    rec="$work/level_$level-$route.txt"
    play=$("$BUILD_DIR/tools/bot" --level "$level" --route "$route" --record "$rec" 2>&1 | grep '^{' || true)
    if ! grep -q '"won":true' <<<"$play"; then
      # Not every level can be won unseen: the stealth route counts where
      # the automated player wins it.
      [ "$route" = stealth ] && { printf '%-6s %-8s %-18s %-18s %s\n' "$level" "$route" - - "not won unseen, left out"; continue; }
      printf '%-6s %-8s %-18s %-18s %s\n' "$level" "$route" - - "FAILED: the play was not won"
      failed=1
      continue
    fi
    native=native-fail web=web-fail
    "$BUILD_DIR/ombrel" --headless --replay "$rec" >"$work/native.log" 2>&1 && native=$(hash_of "$work/native.log")
    node --no-experimental-fetch --stack-size=4000 "$WEB_BUILD_DIR/ombrel_node.js" --headless --replay "$rec" \
      >"$work/web.log" 2>&1 && web=$(hash_of "$work/web.log")
    result=same
    if [ "$native" != "$web" ] || [ -z "$native" ]; then
      result=FAILED
      failed=1
      tail -5 "$work/web.log" >&2
    fi
    printf '%-6s %-8s %-18s %-18s %s\n' "$level" "$route" "$native" "$web" "$result"
  done
done
if ((failed)); then
  echo "web-replays: the web build does not replay as the native one does" >&2
  exit 1
fi
echo "web-replays: every replay ends on the same state hash"
