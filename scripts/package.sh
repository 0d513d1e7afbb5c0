#!/usr/bin/env bash
# Builds the Debian package of the program (build/package/corvexa_<version>_<arch>.deb).
#
#   scripts/package.sh          build the package
#   scripts/package.sh --check  also check it: dpkg-deb, lintian, the desktop entry,
#                               and a smoke run of the program from the unpacked
#                               package; with CORVEXA_PACKAGE_INSTALL_CHECK=1 (CI)
#                               it is installed on this machine, run and removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --program
cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
flock /tmp/corvexa-build.lock cmake --build build -j "$(nproc)" \
  --target corvexa corvexa-hid corvexa-script corvexa-web corvexa_deb_changelog corvexa_web_manual
rm -rf build/package
(cd build && cpack -G DEB -B "$PWD/package" >/dev/null)
deb=$(ls build/package/corvexa_*.deb)
echo "package: $deb"
[ "${1:-}" = "--check" ] || exit 0
exec scripts/package-check.sh "$deb"
