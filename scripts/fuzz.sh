#!/usr/bin/env bash
# Runs every fuzz target of the sanitizer build (scripts/sanitize.sh --build)
# for a while, starting from its seed corpus in fuzz/corpus/<name>. New inputs
# that reach new code are kept in build-sanitize/fuzz-corpus/<name>; a crash
# leaves its input as build-sanitize/crash-* and fails the run.
#
#   scripts/fuzz.sh            30 seconds per target (the CI smoke run)
#   scripts/fuzz.sh 3600       an hour per target (a longer local run)
#   scripts/fuzz.sh 600 vbscript   one target only
#
# With CORVEXA_FUZZ_RUNS=N (the test command sets it) every target runs at most
# N inputs from a fixed seed and its seed corpus alone, so the smoke run tries
# the same inputs on every machine (a slower one may stop earlier, at the time
# limit) and only a change of the code can make it fail.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET=${1:-30}
ONLY=${2:-}
BUILD_DIR=${BUILD_DIR:-build}-sanitize
[ -d "$BUILD_DIR/fuzz" ] || scripts/sanitize.sh --build

source scripts/sanitizer-env.sh
export ASAN_OPTIONS=detect_leaks=$corvexa_leak_checks
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  [ -n "$ONLY" ] && [ "$ONLY" != "$name" ] && continue
  work="$BUILD_DIR/fuzz-corpus/$name"
  repeatable=()
  if [ -n "${CORVEXA_FUZZ_RUNS:-}" ]; then
    rm -rf "$work"
    repeatable=(-seed=1 -runs="$CORVEXA_FUZZ_RUNS")
  fi
  mkdir -p "$work"
  echo "== fuzz_$name: ${SECONDS_PER_TARGET}s ${CORVEXA_FUZZ_RUNS:+(at most $CORVEXA_FUZZ_RUNS inputs)}"
  if ! "$BUILD_DIR/fuzz/fuzz_$name" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
      -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 "${repeatable[@]}" \
      -artifact_prefix="$BUILD_DIR/crash-$name-" "$work" "$seeds"; then
    echo "fuzz_$name found a fault (input kept as $BUILD_DIR/crash-$name-*)"
    status=1
  fi
done
exit $status
