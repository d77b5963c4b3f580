#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a fixed number of seconds, as many at
# once as there are cores. Usage: scripts/run-fuzzers.sh [seconds]
# RIDGE_FUZZ_BUILD_DIR names the tree (build-fuzz by default). A tree that exists already is built as it
# was configured: .ci/run points this at its instrumented tree, which holds the sanitized tests as well.
# Everything a run writes (corpus, findings, logs) stays in that tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
seconds=${1:-10}
# libFuzzer counts whole seconds since the process started and stops only once that count passes
# -max_total_time: a limit of n runs n + 1 seconds. One less gives each target its stated time.
limit=$((seconds > 1 ? seconds - 1 : 1))
build=${RIDGE_FUZZ_BUILD_DIR:-$root/build-fuzz}
if [ -f "$build/build.ninja" ]; then
  "$root/scripts/build.sh" "$build"
else
  CC=clang CXX=clang++ "$root/scripts/build.sh" "$build" -DRIDGE_FUZZ=ON -DRIDGE_TESTS=OFF -DRIDGE_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug
fi
build=$(cd "$build" && pwd)

# A reader must answer every input quickly and in bounded memory: an input that takes longer than
# -timeout seconds, makes the process larger than -rss_limit_mb or asks for more than -malloc_limit_mb in
# one allocation is a finding, not noise. The limits leave room for AddressSanitizer's own memory.
limits=(-timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=512)

# Every target runs from one started driver (RIDGE_FUZZ_PLAN): each run is a child forked from it once
# its start-up is done, so the start-up (loading, the sanitizers' set-up, the libraries' static objects),
# which counts in no target's time, is paid once instead of once a target. A run is what the target's
# link would run: the same arguments, its output to its own log.
plan="$build/fuzz-plan.tsv"
: >"$plan"
shopt -s nullglob
targets=("$build"/tests/fuzz/*_fuzz)
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  # Findings (crash-, leak-, timeout-, oom-, slow-unit- files) go to the build tree, never to the
  # current folder.
  artifacts="$build/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  run=("$name" "$build/$name.log" -max_total_time="$limit" -print_final_stats=0 "${limits[@]}"
       -artifact_prefix="$artifacts" "$corpus")
  [ -d "$root/tests/fuzz/seeds/$name" ] && run+=("$root/tests/fuzz/seeds/$name")
  (IFS=$'\t'; printf '%s\n' "${run[*]}") >>"$plan"
done

failed=0
finished=0
while read -r word code name; do
  case "$word" in
    fuzzing) echo "fuzzing $code for ${seconds} s" ;;
    finished)
      finished=$((finished + 1))
      if [ "$code" -ne 0 ]; then
        tail -n 60 "$build/$name.log"
        echo "fuzzer $name failed (findings in $build/artifacts/$name/)"
        failed=$((failed + 1))
      fi
      ;;
  esac
done < <(RIDGE_FUZZ_PLAN="$plan" RIDGE_FUZZ_JOBS="$(nproc)" "$build/tests/fuzz/ridge_fuzz_driver")
echo "fuzzers run: ${#targets[@]}, failed: $failed"
[ "$failed" -eq 0 ] && [ "$finished" -eq "${#targets[@]}" ]
