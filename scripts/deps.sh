#!/usr/bin/env bash
# Makes sure the Debian packages ZDays builds with are installed. As root it installs what is
# missing; otherwise it prints the one apt-get line to run and fails.
set -euo pipefail

ZDAYS_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libstb-dev libimgui-dev fonts-dejavu-core
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev libtinygltf-dev
  xvfb xauth libgl1-mesa-dri
  clang libclang-rt-14-dev
)

missing=()
for p in "${ZDAYS_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2
  apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
else
  echo "ZDays needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
