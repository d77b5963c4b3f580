#!/usr/bin/env bash
# Installs what is missing, builds the tests and runs them all, under AddressSanitizer and UBSan with
# leak checking: the instrumented tree (build-asan/, clang), which also holds the fuzz targets.
# The game's optimised g++ build is scripts/run-game.sh's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
build=${RIDGE_TEST_BUILD_DIR:-$root/build-asan}
CC=clang CXX=clang++ "$root/scripts/build.sh" "$build" -DRIDGE_SANITIZE=ON -DRIDGE_FUZZ=ON -DRIDGE_BENCH=OFF \
  -DRIDGE_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
cd "$build"
# The software GL driver compiles the shader variants that the tests meet without LLVM's optimisation
# passes: the tests' short GL runs compile more variants than they draw pixels with, and spend a quarter
# less time so (the race level's long runs, in .ci/run, keep the passes).
# One test more than there are cores: the whole-program tests wait on the games they start and on the
# GL driver's thread a good part of their time, which a test beside them then uses (on two cores the
# tests took 278 s instead of 335 s).
GALLIVM_PERF=${GALLIVM_PERF:-no_opt} ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$root/tests/support/lsan.supp ctest --output-on-failure -j"$(($(nproc) + 1))"
