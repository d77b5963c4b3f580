#!/usr/bin/env bash
# Installs the Debian packages that the build, the game and the tests need, when some are missing.
# Sourced by the other scripts; installs only as root (apt-get), otherwise names what is missing. The
# database server (mariadb-server) is installed by scripts/start-mariadb.sh, which alone needs it.
set -euo pipefail

ridge_packages=(
  g++ cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
  libsdl2-dev libegl-dev libgl-dev libopengl-dev libegl-mesa0 libgl1-mesa-dri
  xvfb xauth xdotool
  liblz4-dev zlib1g-dev libsndfile1-dev
  libjpeg62-turbo-dev
  libnoise-dev
  libmeshoptimizer-dev
  libboost-dev libboost-graph-dev
  libbullet-dev
  libpolyclipping-dev
  libtheora-dev libvorbis-dev libogg-dev
  unixodbc-dev libsqliteodbc odbc-mariadb
)

# ridge_install_missing package... : installs those of the packages that are missing.
ridge_install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages (run as root to install): ${missing[*]}" >&2
    return 1
  fi
  echo "installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

ridge_install_missing "${ridge_packages[@]}"
