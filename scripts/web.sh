#!/usr/bin/env bash
# Builds the browser version into build-web/site/ and serves it:
#
#   scripts/web.sh [--port N] [--lan] [--no-serve]
#
#   --port N     the port to serve on (default 8080)
#   --lan        serve on every address of this machine, so a phone on the
#                same network opens it by the printed address (default:
#                127.0.0.1 only)
#   --no-serve   build only
#
# The first run sets up the toolchain and the web libraries
# (scripts/web-setup.sh) and builds the native data folder (levels); later
# runs reuse both. WEB_BUILD_DIR chooses the build folder (build-web),
# BUILD_DIR the native one (build).
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
host=127.0.0.1
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift ;;
    --lan) host=0.0.0.0 ;;
    --no-serve) serve=0 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "web: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

WEB_BUILD_DIR=${WEB_BUILD_DIR:-build-web}
BUILD_DIR=${BUILD_DIR:-build}
./scripts/web-setup.sh
eval "$(./scripts/web-setup.sh --env)"
# The levels are compiled by the native level tool.
BENCH=0 ./scripts/build.sh --target ombrel_data >/dev/null
emcmake cmake -S . -B "$WEB_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DOMBREL_NATIVE_DATA="$PWD/$BUILD_DIR/data" -DOMBREL_TESTS="${WEB_TESTS:-OFF}" >/dev/null
cmake --build "$WEB_BUILD_DIR" --target ombrel
site="$WEB_BUILD_DIR/site"
gz=$(cat "$site/ombrel.wasm" | gzip -9 | wc -c)
echo "web: built $site (ombrel.wasm $(wc -c <"$site/ombrel.wasm") bytes, $gz gzipped; ombrel.data $(wc -c <"$site/ombrel.data") bytes)"
((serve)) || exit 0

if [ "$host" = 0.0.0.0 ]; then
  for a in $(hostname -I 2>/dev/null); do echo "web: open http://$a:$port/ on a device of this network"; done
fi
echo "web: open http://127.0.0.1:$port/ in a browser (Ctrl+C stops)"
exec python3 -m http.server --bind "$host" --directory "$site" "$port"
