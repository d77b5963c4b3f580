#!/usr/bin/env bash
# Installs what is missing, builds the tests and runs them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
build=${RIDGE_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" "$build" -DRIDGE_WERROR=ON
cd "$build"
ctest --output-on-failure -j"$(nproc)"
