#!/usr/bin/env bash
# Checks a built package (scripts/package.sh --check calls it).
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")/.."
fail() { echo "package check: $*" >&2; exit 1; }

dpkg-deb --info "$deb"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/corvexa ./usr/bin/corvexa-hid ./usr/bin/corvexa-script ./usr/bin/corvexa-start \
         ./usr/share/applications/corvexa.desktop \
         ./usr/share/icons/hicolor/scalable/apps/corvexa.svg \
         ./lib/udev/rules.d/60-corvexa-adapter.rules \
         ./usr/share/doc/corvexa/copyright ./usr/share/doc/corvexa/changelog.Debian.gz; do
  grep -q " $f\$" <<<"$contents" || fail "missing $f"
done
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libqt6widgets6 libhidapi-hidraw0 libsqlite3-0 libxlsxwriter; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

desktop-file-validate packaging/corvexa.desktop
# No lintian errors (warnings and notes are listed but allowed).
lintian --fail-on error --tag-display-limit 0 "$deb"

# Smoke run from the unpacked package: the version, then a start of the demo
# site up to its first paint, in a temporary home.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/corvexa" --version | grep -q "^corvexa " || fail "no version from the program"
QT_QPA_PLATFORM=offscreen timeout 120 "$root/usr/bin/corvexa" --home "$root/home" --simulator \
  autorun --quit-after-first-paint || fail "the unpacked program did not start"
[ -e "$root/home/setting2K.mdb" ] || fail "the program made no store in its home"

if [ "${CORVEXA_PACKAGE_INSTALL_CHECK:-}" = "1" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  home=$(mktemp -d)
  export XDG_DATA_HOME="$home/data"
  DEBIAN_FRONTEND=noninteractive $SUDO flock /tmp/corvexa-apt.lock \
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb"
  corvexa --version
  # The installed program keeps its files in the user's data folder.
  QT_QPA_PLATFORM=offscreen timeout 120 corvexa --simulator autorun --quit-after-first-paint ||
    fail "the installed program did not start"
  [ -e "$XDG_DATA_HOME/corvexa/setting2K.mdb" ] || fail "the installed program did not use ~/.local/share/corvexa"
  DEBIAN_FRONTEND=noninteractive $SUDO flock /tmp/corvexa-apt.lock \
    apt-get -o DPkg::Lock::Timeout=600 remove -y -qq corvexa
  [ -e "$XDG_DATA_HOME/corvexa/setting2K.mdb" ] || fail "removing the package touched the user's files"
  [ ! -e /usr/bin/corvexa ] || fail "the program is still installed after removal"
  rm -rf "$home"
fi
echo "package check: ok"
