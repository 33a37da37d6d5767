#!/usr/bin/env bash
# Sets up what the browser build needs, from Debian's packages only:
#   - the packages emscripten and chromium (and nodejs/npm when missing);
#   - the npm package puppeteer-core (for the browser tests; no browser is
#     downloaded with it, they drive Debian's chromium);
#   - the Debian source packages of the libraries the game links (bullet,
#     recastnavigation, libsdl2, libsdl2-mixer, zlib, mbedtls, googletest),
#     built once to static WebAssembly libraries.
#
# Everything goes into the web cache folder, outside the clone:
#   OMBREL_WEB_CACHE (default $XDG_CACHE_HOME/ombrel-web, else ~/.cache/ombrel-web)
#     em-cache/        a writable copy of emscripten's bundled system libraries
#     src/             the downloaded source packages
#     prefix/          headers and static libraries for the web build
#     stamps/          one file per library: the source version built
#     node_modules/    puppeteer-core
# A library is built again only when its source package's version changed.
# Prints the shell lines that scripts/web.sh evaluates (the toolchain's
# environment) when called with --env. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

CACHE=${OMBREL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ombrel-web}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
LIBS=(zlib mbedtls bullet recastnavigation libsdl2 libsdl2-mixer googletest)
# How every library and the game are compiled. WebAssembly's own exceptions:
# emscripten's older JavaScript ones route calls through JavaScript, which
# turns float arguments into doubles and back (a signalling NaN comes back
# quiet) and costs time on every such call.
WEB_CFLAGS="-O2 -fwasm-exceptions"
PUPPETEER_VERSION=${PUPPETEER_VERSION:-22}

fail() { echo "web-setup: $*" >&2; exit 1; }
note() { echo "web-setup: $*" >&2; }

toolchain_env() {
  cat <<EOF
export EM_CACHE='$CACHE/em-cache'
export EM_FROZEN_CACHE=0
export NODE_PATH='/usr/share/nodejs'
export OMBREL_WEB_PREFIX='$CACHE/prefix'
export OMBREL_WEB_NODE_MODULES='$CACHE/node_modules'
EOF
}

if [ "${1:-}" = "--env" ]; then
  toolchain_env
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  SUDO=(false)
fi

# 1. Debian packages.
need=()
for p in emscripten chromium; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
command -v node >/dev/null 2>&1 || need+=(nodejs)
command -v npm >/dev/null 2>&1 || need+=(npm)
command -v dpkg-source >/dev/null 2>&1 || need+=(dpkg-dev)
if ((${#need[@]})); then
  note "installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq || fail "apt-get update failed; check the network and the package sources"
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null ||
    fail "installing ${need[*]} failed"
fi
for tool in emcc emcmake emconfigure emmake emar chromium node npm dpkg-source; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing after the install"
done
[ -d /usr/share/nodejs/acorn ] || fail "Debian's acorn node module (/usr/share/nodejs/acorn) is missing; emcc needs it"

mkdir -p "$CACHE"/{src,prefix/include,prefix/lib,stamps,build}

# 2. A writable copy of emscripten's bundled cache: the package's own is
# frozen, and linking sometimes needs a system library variant built.
EMROOT=/usr/share/emscripten
emversion=$(dpkg-query -W -f='${Version}' emscripten)
if [ "$(cat "$CACHE/stamps/em-cache" 2>/dev/null)" != "$emversion" ]; then
  note "copying emscripten's system libraries to $CACHE/em-cache"
  rm -rf "$CACHE/em-cache"
  cp -a "$EMROOT/cache" "$CACHE/em-cache"
  rm -f "$CACHE/em-cache/cache.lock"
  echo "$emversion" >"$CACHE/stamps/em-cache"
fi
eval "$(toolchain_env)"

# 3. puppeteer-core from the npm registry, without any browser download.
if [ ! -f "$CACHE/node_modules/puppeteer-core/package.json" ]; then
  note "installing puppeteer-core@$PUPPETEER_VERSION"
  (cd "$CACHE" && [ -f package.json ] || echo '{"name":"ombrel-web-tools","private":true}' >"$CACHE/package.json")
  (cd "$CACHE" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent \
    "puppeteer-core@$PUPPETEER_VERSION" >/dev/null) || fail "npm could not install puppeteer-core"
fi

# 4. The source packages, from a deb-src list of the machine's own Debian
# release. The binary package lists stay as they are (List-Cleanup=0).
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
SRCLIST="$CACHE/deb-src.list"
cat >"$SRCLIST" <<EOF
deb-src http://deb.debian.org/debian $codename main
deb-src http://deb.debian.org/debian $codename-updates main
deb-src http://deb.debian.org/debian-security $codename-security main
EOF
APT_SRC=(-o "Dir::Etc::sourcelist=$SRCLIST" -o "Dir::Etc::sourceparts=-" -o "APT::Get::List-Cleanup=0")
# As root the download needs no sandbox user (it writes into our cache).
APT_ROOT=()
[ "$(id -u)" -eq 0 ] && APT_ROOT=(-o "APT::Sandbox::User=root")

src_version() {
  apt-cache "${APT_SRC[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

declare -A VERSION
missing_version=0
for lib in "${LIBS[@]}"; do
  VERSION[$lib]=$(src_version "$lib" || true)
  [ -n "${VERSION[$lib]}" ] || missing_version=1
done
if ((missing_version)); then
  note "reading the source package lists"
  "${SUDO[@]}" apt-get "${APT_SRC[@]}" update -qq || fail "apt-get update of the source lists failed"
  for lib in "${LIBS[@]}"; do
    VERSION[$lib]=$(src_version "$lib" || true)
    [ -n "${VERSION[$lib]}" ] || fail "no source package $lib in $SRCLIST"
  done
fi

# Unpacks source package $1 at its version into src/$1-<version> (once) and
# prints that folder.
unpacked() {
  local lib=$1 ver=${VERSION[$1]}
  local dir="$CACHE/src/$lib-${ver//[:~]/_}"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$CACHE/src/dl-$lib"
    mkdir -p "$CACHE/src/dl-$lib"
    (cd "$CACHE/src/dl-$lib" && apt-get "${APT_SRC[@]}" "${APT_ROOT[@]}" source --download-only -qq "$lib=$ver" >/dev/null) ||
      fail "apt-get source could not fetch $lib $ver"
    local dsc
    dsc=$(ls "$CACHE/src/dl-$lib"/*.dsc | head -1)
    dpkg-source --no-check -x "$dsc" "$dir" >/dev/null || fail "dpkg-source could not unpack $dsc"
    rm -rf "$CACHE/src/dl-$lib"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

P="$CACHE/prefix"
CMAKE_WEB=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_PREFIX_PATH="$P"
  -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW
  -DCMAKE_C_FLAGS="$WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$WEB_CFLAGS")

# Builds library $1 with CMake (the rest: its options) from its source.
cmake_lib() {
  local lib=$1
  shift
  local src b
  src=$(unpacked "$lib")
  b="$CACHE/build/$lib"
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" "${CMAKE_WEB[@]}" "$@" >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
  cmake --build "$b" -j "$JOBS" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
}

build_zlib() {
  # Its CMake build fails on Debian's trimmed tarball; its configure works.
  local src
  src=$(unpacked zlib)
  rm -rf "$CACHE/build/zlib" && cp -a "$src" "$CACHE/build/zlib"
  (cd "$CACHE/build/zlib" && CFLAGS="$WEB_CFLAGS" emconfigure ./configure --static --prefix="$P" &&
    emmake make -j "$JOBS" libz.a && emmake make install) >"$CACHE/build/zlib.log" 2>&1 ||
    { tail -30 "$CACHE/build/zlib.log" >&2; return 1; }
}
build_mbedtls() { cmake_lib mbedtls -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DMBEDTLS_FATAL_WARNINGS=OFF; }
build_bullet() {
  cmake_lib bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF
}
build_recastnavigation() {
  cmake_lib recastnavigation -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
}
build_libsdl2() {
  cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
build_libsdl2-mixer() {
  cmake_lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_INSTALL=ON
}
build_googletest() { cmake_lib googletest -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON; }

# The libraries whose stamp is not their source version are fetched one by
# one, then built as two chains at once: SDL2_mixer builds on SDL2, the
# others on nothing of each other's. Much of a library's configure runs on
# one core, so two chains keep a small machine's cores busy.
todo=()
for lib in "${LIBS[@]}"; do
  [ "$(cat "$CACHE/stamps/$lib" 2>/dev/null)" = "${VERSION[$lib]} $WEB_CFLAGS" ] || todo+=("$lib")
done
for lib in "${todo[@]}"; do unpacked "$lib" >/dev/null; done

build_chain() {
  local lib
  for lib in "$@"; do
    note "building $lib ${VERSION[$lib]} for the web"
    "build_$lib" || { note "building $lib failed (log: $CACHE/build/$lib.log)"; return 1; }
    echo "${VERSION[$lib]} $WEB_CFLAGS" >"$CACHE/stamps/$lib"
  done
}
sdl=()
others=()
for lib in "${todo[@]}"; do
  case "$lib" in
    libsdl2 | libsdl2-mixer) sdl+=("$lib") ;;
    *) others+=("$lib") ;;
  esac
done
pids=()
if ((${#sdl[@]})); then build_chain "${sdl[@]}" & pids+=($!); fi
if ((${#others[@]})); then build_chain "${others[@]}" & pids+=($!); fi
built=1
for p in "${pids[@]}"; do wait "$p" || built=0; done
((built)) || fail "a library did not build (above)"

# Header-only libraries come from the machine's Debian -dev packages; only
# their own folders are put beside the web headers (never /usr/include whole).
for dir in nlohmann glm stb; do
  [ -d "/usr/include/$dir" ] || fail "/usr/include/$dir is missing (scripts/setup.sh installs it)"
  ln -sfn "/usr/include/$dir" "$P/include/$dir"
done

note "ready in $CACHE"
