#!/usr/bin/env bash
# Sets up and builds the program and its tools (not the tests), then starts it.
#
# With the USB-HID data adapter line (0531:0001) plugged in, or once a site is set
# up in site-home/, the program talks to the real devices, keeping its files in
# site-home/. Otherwise it starts on a demo site (demo-home/) with the built-in
# device simulator, so live readings appear within a minute.
# Extra arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --program
exec packaging/corvexa-start --program build/src/corvexa \
  --site-home "$PWD/site-home" --demo-home "$PWD/demo-home" "$@"
