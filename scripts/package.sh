#!/usr/bin/env bash
# Builds the game's Debian package (the program, its data folder, the desktop
# entry, the icon, the manual page and the copyright file, under /usr) into <build>/ombrel_<version>_<arch>.deb and
# prints its path. PACKAGE_BUILD_DIR chooses the build folder (build-package).
#   sudo dpkg -i build-package/ombrel_*.deb     installs it; dpkg -r ombrel removes it
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh >/dev/null
BUILD_DIR=${PACKAGE_BUILD_DIR:-build-package}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DOMBREL_SANITIZE=OFF -DOMBREL_TESTS=OFF -DOMBREL_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" "$@"
rm -f "$BUILD_DIR"/ombrel_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
ls "$BUILD_DIR"/ombrel_*.deb
