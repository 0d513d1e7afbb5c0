#!/usr/bin/env bash
# Installs every Debian package the project needs, then configures and builds.
# Safe to run again: installed packages are skipped, the build is incremental.
#
#   scripts/setup.sh            full build (windows, core, tests, benchmarks)
#   scripts/setup.sh --headless core, its tests and tools only (no Qt Widgets)
#   scripts/setup.sh --program  only the program and its field tools (quick first run)
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libhidapi-dev libudev-dev libsqlite3-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk xvfb xauth qt6-translations-l10n
  # the Debian package and its checks; desktop-file-validate also checks the
  # written autostart entry in the tests
  dpkg-dev lintian desktop-file-utils
  libssl-dev  # libcrypto: signature check of downloaded updaters
  # the sqlite3 shell: the compaction benchmark compares with its VACUUM INTO
  sqlite3
  # tests read written workbooks back with a real spreadsheet program
  libreoffice-calc-nogui
  # the sanitizer build and the fuzz targets (scripts/sanitize.sh, scripts/fuzz.sh)
  clang libclang-rt-14-dev
  # libpq: the PostgreSQL store of the publishing server corvexa-web
  libpq-dev
  # the PostgreSQL server: its tests run against a throw-away cluster (scripts/pg-test-server.sh)
  postgresql
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  # Several checkouts on one machine may install at the same time: one at a time.
  $SUDO flock /tmp/corvexa-apt.lock apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO flock /tmp/corvexa-apt.lock \
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
WIDGETS=ON
TARGETS=()
case "${1:-}" in
  --headless)
    BUILD_DIR=${BUILD_DIR}-headless
    WIDGETS=OFF ;;
  --program)
    TARGETS=(--target corvexa corvexa-hid corvexa-script) ;;
esac
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVEXA_WITH_WIDGETS=$WIDGETS
# Several checkouts on one machine build one after another (they share the
# compiler cache, so the later ones are mostly cache hits).
flock /tmp/corvexa-build.lock cmake --build "$BUILD_DIR" -j "$(nproc)" "${TARGETS[@]}"
