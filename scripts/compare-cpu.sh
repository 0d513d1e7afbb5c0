#!/usr/bin/env bash
# Compares the CPU time of two builds of the program running side by side, so
# that both see the same machine: on a shared or virtual machine the figures of
# scripts/measure-cpu.sh taken minutes apart differ more than a change does.
#
#   scripts/compare-cpu.sh PROGRAM_A PROGRAM_B [xvfb|offscreen ...]
#
# Each pair runs the demo site on the built-in simulator (six collectors, the
# patrol interval "2 分钟") in fresh temporary ProgramFolders; figures: idle
# before the first patrol (60 s, from 15 s after the start), the first patrol
# (CPU per station) and idle after it (40 s, values and blinking alarm marks
# shown). CPU time is the run time of all threads (/proc/PID/task/*/schedstat).
set -euo pipefail

[ $# -ge 2 ] || { sed -n 2,13p "$0" >&2; exit 2; }
programs=("$(realpath "$1")" "$(realpath "$2")")
shift 2
platforms=("$@")
[ ${#platforms[@]} -gt 0 ] || platforms=(xvfb offscreen)

work=$(mktemp -d /tmp/corvexa-compare.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ns() { awk '{s += $1} END {print s}' /proc/"$1"/task/*/schedstat; }
log_has() { grep -q -- "$2" "$1/log/HID_.log" 2>/dev/null; }
# (t1 - t0) / divisor with three decimals
per() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { printf "%.3f", (b - a) / d }'; }

start() { # platform program home
  mkdir -p "$3"
  printf '[设置]\r\nTimeDist=2 分钟\r\n' >"$3/AppSetting.ini"
  if [ "$1" = xvfb ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'echo $$ >"$1"; shift; exec "$@"' sh \
      "$3.pid" env -u QT_QPA_PLATFORM "$2" --home "$3" --simulator autorun >/dev/null 2>&1 &
  else
    QT_QPA_PLATFORM=offscreen sh -c 'echo $$ >"$1"; shift; exec "$@"' sh \
      "$3.pid" "$2" --home "$3" --simulator autorun >/dev/null 2>&1 &
  fi
}

# Both programs idle for SECONDS s: prints their CPU per second.
idle_pair() { # platform label seconds
  local a0 b0 a1 b1
  a0=$(cpu_ns "${pids[0]}"); b0=$(cpu_ns "${pids[1]}")
  sleep "$3"
  a1=$(cpu_ns "${pids[0]}"); b1=$(cpu_ns "${pids[1]}")
  printf '%-9s %s A %6.3f  B %6.3f ms/s       load %s\n' "$1" "$2" \
    "$(per "$a0" "$a1" $(($3 * 1000000)))" "$(per "$b0" "$b1" $(($3 * 1000000)))" \
    "$(cut -d' ' -f1 /proc/loadavg)"
}

echo "A = ${programs[0]}"
echo "B = ${programs[1]}"
for platform in "${platforms[@]}"; do
  homes=("$work/$platform-a" "$work/$platform-b")
  start "$platform" "${programs[0]}" "${homes[0]}"
  start "$platform" "${programs[1]}" "${homes[1]}"
  sleep 15
  pids=("$(cat "${homes[0]}.pid")" "$(cat "${homes[1]}.pid")")
  idle_pair "$platform" "idle         " 60

  until log_has "${homes[0]}" "自动定时查询开始" && log_has "${homes[1]}" "自动定时查询开始"; do
    sleep 0.05
  done
  a0=$(cpu_ns "${pids[0]}"); b0=$(cpu_ns "${pids[1]}")
  a1=""; b1=""
  until [ -n "$a1" ] && [ -n "$b1" ]; do
    [ -z "$a1" ] && log_has "${homes[0]}" "查询过程完成。" && a1=$(cpu_ns "${pids[0]}")
    [ -z "$b1" ] && log_has "${homes[1]}" "查询过程完成。" && b1=$(cpu_ns "${pids[1]}")
    sleep 0.05
  done
  printf '%-9s first patrol  A %6.1f  B %6.1f ms/station load %s\n' "$platform" \
    "$(per "$a0" "$a1" 6000000)" "$(per "$b0" "$b1" 6000000)" \
    "$(cut -d' ' -f1 /proc/loadavg)"

  sleep 3
  idle_pair "$platform" "idle, shown  " 40
  kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  pids=()
done
