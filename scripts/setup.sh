#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
# Safe to run again: it installs only what is not there yet.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache lld
  libsdl2-dev libsdl2-mixer-dev libbullet-dev librecast-dev nlohmann-json3-dev
  libssl-dev zlib1g-dev libcurl4-openssl-dev libepoxy-dev libglm-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev libgl1-mesa-dri libegl-mesa0
  fonts-dejavu-core xvfb xauth xdotool imagemagick sox openssl
  clang-16 libclang-rt-16-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: these packages are missing and there is no sudo to install them: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -qq; then
  echo "setup: apt-get update failed; check the network and the package sources" >&2
  exit 1
fi
if ! "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "setup: installing ${missing[*]} failed" >&2
  exit 1
fi
echo "setup: done"
