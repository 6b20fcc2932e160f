#!/usr/bin/env bash
# Sets up a Debian 12 machine for the motel game and builds it.
#
#   ./setup.sh [PRESET...]     presets: default (the default), debug, release
#
# Installs the Debian packages the game needs (only those missing; nothing else is ever
# downloaded), then configures and builds each preset. Run it as root, or as a user who may
# use sudo, on a fresh machine; once everything is there it is quick and quiet.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config lld
  libsdl2-dev libsdl2-ttf-dev libbullet-dev librecast-dev libopenal-dev libstb-dev
  nlohmann-json3-dev libsqlite3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libepoxy-dev libgl-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  xvfb xauth fonts-dejavu-core clang-format
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "setup: these Debian packages are missing: ${missing[*]}" >&2
      echo "setup: run ./setup.sh as root (or install sudo) so they can be installed" >&2
      exit 1
    fi
  fi
  echo "setup: installing ${#missing[@]} Debian packages: ${missing[*]}"
  log=$(mktemp -t motel-apt.XXXXXX)
  export DEBIAN_FRONTEND=noninteractive
  if ! { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq "${missing[@]}"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "setup: apt-get failed; the whole log is in $log" >&2
    exit 1
  fi
  rm -f "$log"
fi

presets=("$@")
((${#presets[@]})) || presets=(default)
for preset in "${presets[@]}"; do
  log="build/configure-$preset.log"
  mkdir -p build
  if ! cmake --preset "$preset" >"$log" 2>&1; then
    cat "$log" >&2
    echo "setup: configuring the '$preset' build failed (log: $log)" >&2
    exit 1
  fi
  echo "setup: building '$preset'"
  cmake --build --preset "$preset"
done
