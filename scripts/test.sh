#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs the whole test suite: the
# full build's tests; the Debian package, built and checked (scripts/package.sh
# --check); the core without widgets built with AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/sanitize.sh), which proves the core needs
# no widgets and runs its tests under the sanitizers; and a short run of every
# fuzz target (scripts/fuzz.sh). The publishing server's PostgreSQL tests run
# against a throw-away server (scripts/pg-test-server.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
# A throw-away PostgreSQL server for the publishing server's tests; when it
# cannot start, the script says so loudly and those tests are skipped.
eval "$(scripts/pg-test-server.sh start)"
trap 'scripts/pg-test-server.sh stop' EXIT
ctest --test-dir build --output-on-failure -j "$(nproc)" --no-tests=error
scripts/package.sh --check
scripts/sanitize.sh
CORVEXA_FUZZ_RUNS=${CORVEXA_FUZZ_RUNS:-50000} scripts/fuzz.sh "${CORVEXA_FUZZ_SECONDS:-60}"
