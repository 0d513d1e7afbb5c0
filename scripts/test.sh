#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), then runs the whole test suite: the
# full build and the headless core build, which proves the core needs no widgets;
# finally the Debian package is built and checked (scripts/package.sh --check).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup.sh --headless
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-headless --output-on-failure -j "$(nproc)" --no-tests=error
ctest --test-dir build --output-on-failure -j "$(nproc)" --no-tests=error
scripts/package.sh --check
