#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a fixed number of seconds.
# Usage: scripts/run-fuzzers.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
build=${RIDGE_FUZZ_BUILD_DIR:-$root/build-fuzz}
CC=clang CXX=clang++ "$root/scripts/build.sh" "$build" -DRIDGE_FUZZ=ON -DRIDGE_TESTS=OFF -DRIDGE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
shopt -s nullglob
ran=0
for target in "$build"/tests/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/tests/fuzz/seeds/$name" ] && seeds+=("$root/tests/fuzz/seeds/$name")
  echo "fuzzing $name for ${seconds} s"
  "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" "${seeds[@]}" 2>"$build/$name.log" \
    || { tail -n 60 "$build/$name.log"; echo "fuzzer $name failed"; exit 1; }
  ran=$((ran + 1))
done
echo "fuzzers run: $ran"
