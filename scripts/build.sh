#!/usr/bin/env bash
# Configures and builds one out-of-tree build: scripts/build.sh <build-dir> [cmake options...]
# ccache keeps its cache outside the clone so that fresh clones still build incrementally.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ridgerun-ccache}
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=1
# The test executables use a precompiled header: ccache caches their files only when it may ignore the
# header's timestamps and the predefined macros.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
mkdir -p "$CCACHE_DIR"
ccache -M 5G >/dev/null 2>&1 || true
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@"
else
  cmake "$dir" "$@" >/dev/null
fi
# RIDGE_BUILD_TARGETS names the targets to build (all when unset).
if [ -n "${RIDGE_BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  cmake --build "$dir" --target ${RIDGE_BUILD_TARGETS}
else
  cmake --build "$dir"
fi
