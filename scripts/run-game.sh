#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it on the sample data root (data/).
# Extra arguments go to the game's command line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
build=${RIDGE_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" "$build" -DRIDGE_WERROR=ON
cd "$root/data"
exec "$build/platform/os/ridgerun" "$@"
