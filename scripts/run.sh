#!/usr/bin/env bash
# Sets up and builds, then starts the program on a demo ProgramFolder
# (demo-home/) with the built-in device simulator when no device is present.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
mkdir -p demo-home
exec build/src/corvexa --home "$PWD/demo-home" --simulator autorun "$@"
