#!/bin/sh
# The share of every level's first frames (half a second in) that shows the
# camera's clear colour, at each screen size given (default 540x960 and
# 1080x1920), as a Markdown table.
#
#   scripts/clear-share.sh [BUILD_DIR] [WxH...]
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
sizes=${*:-540x960 1080x1920}
levels=$(ls levels/main/level_*.json | sed 's/.*level_\([0-9]*\)\.json/\1/' | sort -n)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '| Level |'; for s in $sizes; do printf ' %s |' "$s"; done; echo
printf '|---|'; for s in $sizes; do printf -- '---|'; done; echo
for n in $levels; do
  printf '| %s |' "$n"
  for s in $sizes; do
    frame="$out/level_${n}_$s.png"
    "$build/ombrel" --headless --size "$s" --frames 30 --set level="$n" --screenshot "$frame" >/dev/null 2>&1
    share=$("$build/tools/clear_share" "$frame" | awk '{print $3}')
    printf ' %s %% |' "$share"
  done
  echo
done
