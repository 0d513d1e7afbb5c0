#!/usr/bin/env bash
# Sets up and builds, then starts the program.
#
# With the USB-HID data adapter line (0531:0001) plugged in, the program talks to the
# real devices, keeping its files in site-home/. Without it, it starts on a demo site
# (demo-home/) with the built-in device simulator, so live readings appear within a minute.
# Extra arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

device_present() {
  local d
  for d in /sys/bus/usb/devices/*; do
    [ -r "$d/idVendor" ] && [ -r "$d/idProduct" ] || continue
    if [ "$(cat "$d/idVendor")" = "0531" ] && [ "$(cat "$d/idProduct")" = "0001" ]; then
      return 0
    fi
  done
  return 1
}

if device_present; then
  mkdir -p site-home
  exec build/src/corvexa --home "$PWD/site-home" "$@"
fi
mkdir -p demo-home
exec build/src/corvexa --home "$PWD/demo-home" --simulator autorun "$@"
