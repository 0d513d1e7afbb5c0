#!/usr/bin/env bash
# Checks a built package (scripts/package.sh --check calls it).
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")/.."
fail() { echo "package check: $*" >&2; exit 1; }

dpkg-deb --info "$deb"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/corvexa ./usr/bin/corvexa-hid ./usr/bin/corvexa-script ./usr/bin/corvexa-start \
         ./usr/bin/corvexa-web ./lib/systemd/system/corvexa-web.service ./usr/share/man/man1/corvexa-web.1.gz \
         ./usr/share/applications/corvexa.desktop \
         ./usr/share/icons/hicolor/scalable/apps/corvexa.svg \
         ./lib/udev/rules.d/60-corvexa-adapter.rules \
         ./usr/share/doc/corvexa/copyright ./usr/share/doc/corvexa/changelog.Debian.gz; do
  grep -q " $f\$" <<<"$contents" || fail "missing $f"
done
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libqt6widgets6 libqt6network6 libhidapi-hidraw0 libsqlite3-0 libxlsxwriter libssl3 libpq5; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

desktop-file-validate packaging/corvexa.desktop
# The publishing server's unit, as systemd reads it (where systemd is at hand).
if command -v systemd-analyze >/dev/null; then
  unit=$(mktemp -d)
  dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$unit" ./lib/systemd/system/corvexa-web.service
  # Only the program's absence from this machine may be reported.
  report=$(systemd-analyze verify --man=no "$unit/lib/systemd/system/corvexa-web.service" 2>&1 |
           grep -v "Command /usr/bin/corvexa-web is not executable" || true)
  rm -rf "$unit"
  [ -z "$report" ] || fail "the corvexa-web unit: $report"
else
  echo "package check: no systemd-analyze here, the corvexa-web unit is not verified" >&2
fi
# No lintian errors (warnings and notes are listed but allowed).
lintian --fail-on error --tag-display-limit 0 "$deb"

# corvexa-web started on a free port of 127.0.0.1 answers its site list and
# makes its store in the data folder it is given.
web_smoke() {
  local program=$1 data=$2 line port answer
  coproc WEB { exec "$program" --data "$data" --port 0 2>&1; }
  read -r -t 60 -u "${WEB[0]}" line || line="no start within 60 s"
  # "corvexa-web listening on 127.0.0.1:PORT (store)"
  port=""
  [[ "$line" =~ listening\ on\ [0-9.]+:([0-9]+) ]] && port=${BASH_REMATCH[1]}
  if ! [[ "$port" =~ ^[0-9]+$ ]] || ! exec 3<>"/dev/tcp/127.0.0.1/$port"; then
    kill "$WEB_PID" 2>/dev/null || true
    fail "$program: $line"
  fi
  printf 'GET /ZelkWebData/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n' >&3
  answer=$(timeout 30 cat <&3 || true)
  exec 3<&-
  kill "$WEB_PID"
  wait "$WEB_PID" || true
  grep -q "^HTTP/1.1 200" <<<"$answer" || fail "$program did not serve its pages"
  [ -e "$data/corvexa-web.db" ] || fail "$program made no store in $data"
}
unit_program() { sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$1"; }

# Smoke run from the unpacked package: the version, then a start of the demo
# site up to its first paint, in a temporary home.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
[ -x "$root$(unit_program "$root/lib/systemd/system/corvexa-web.service")" ] ||
  fail "the corvexa-web unit does not start the packaged program"
web_smoke "$root/usr/bin/corvexa-web" "$root/web"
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
  # The server's unit is in place but neither enabled nor started.
  unit=/lib/systemd/system/corvexa-web.service
  [ -x "$(unit_program "$unit")" ] || fail "the installed unit does not start the installed program"
  [ ! -e /etc/systemd/system/multi-user.target.wants/corvexa-web.service ] ||
    fail "installing the package enabled corvexa-web"
  web_smoke corvexa-web "$home/web"
  # The installed program keeps its files in the user's data folder.
  QT_QPA_PLATFORM=offscreen timeout 120 corvexa --simulator autorun --quit-after-first-paint ||
    fail "the installed program did not start"
  [ -e "$XDG_DATA_HOME/corvexa/setting2K.mdb" ] || fail "the installed program did not use ~/.local/share/corvexa"
  DEBIAN_FRONTEND=noninteractive $SUDO flock /tmp/corvexa-apt.lock \
    apt-get -o DPkg::Lock::Timeout=600 remove -y -qq corvexa
  [ -e "$XDG_DATA_HOME/corvexa/setting2K.mdb" ] || fail "removing the package touched the user's files"
  [ ! -e /usr/bin/corvexa ] || fail "the program is still installed after removal"
  [ ! -e /usr/bin/corvexa-web ] && [ ! -e "$unit" ] || fail "corvexa-web is still installed after removal"
  rm -rf "$home"
fi
echo "package check: ok"
