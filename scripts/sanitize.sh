#!/usr/bin/env bash
# The sanitizer build: the core libraries (no widgets), their tests and the
# fuzz targets, built with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (no benchmarks), then the tests run with leak checking on. Any finding fails.
#
#   scripts/sanitize.sh           build and run the tests
#   scripts/sanitize.sh --build   build only (scripts/fuzz.sh uses the targets)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}-sanitize
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCORVEXA_WITH_WIDGETS=OFF -DCORVEXA_BUILD_BENCH=OFF \
  -DCORVEXA_SANITIZE=ON -DCORVEXA_BUILD_FUZZ=ON
flock /tmp/corvexa-build.lock cmake --build "$BUILD_DIR" -j "$(nproc)"
[ "${1:-}" = "--build" ] && exit 0

export QT_QPA_PLATFORM=offscreen
source scripts/sanitizer-env.sh
export ASAN_OPTIONS=detect_leaks=$corvexa_leak_checks:detect_stack_use_after_return=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/leak_suppressions.txt:print_suppressions=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --no-tests=error
