#!/usr/bin/env bash
# Measures the CPU time the running program takes, as a site runs it: the real
# clock, the built-in device simulator, the main screen shown.
#
#   scripts/measure-cpu.sh [--platform xvfb|offscreen|both] [--runs N]
#                          [--seconds S] [--stations N] [--program FILE]
#                          [--perf DIR]
#
# For every platform and run, in a fresh temporary ProgramFolder set up as the
# demo site (stations placed on the built-in picture, alarm on), with a bus of
# N collectors (default 10) and a patrol interval long enough for the windows
# below (a reading takes about 7 s of waits on the real clock):
#   idle-start    S seconds (default 30) after the main screen has settled,
#                 before the first patrol is due (no readings shown yet);
#   patrol-first  the first automatic patrol, from its start line in the
#                 TrafficLog to its end line: CPU per station read (a fresh
#                 ProgramFolder: the settings of every collector are written);
#   idle-shown    S seconds starting 2 s after that patrol: every station shows
#                 its values, the alarm marks of stations in alarm blink;
#   patrol        the second patrol, as every later one runs: CPU per station.
# CPU time is the sum of the run times of the program's threads
# (/proc/PID/task/*/schedstat, nanoseconds), so short windows stay exact.
# Each line ends with the machine's one-minute load average at the end of the
# window: figures taken on a busy machine read high.
# With --perf DIR, each window is also recorded with `perf record` (cpu-clock,
# DWARF call graphs) into DIR/<platform>-<window>.data, for `perf report -i`;
# the recording itself costs CPU, so take the figures from a run without it.
set -euo pipefail
cd "$(dirname "$0")/.."

program=build/src/corvexa
perf_dir=""
platforms=(xvfb offscreen)
runs=1
seconds=30
stations=10
while [ $# -gt 0 ]; do
  case "$1" in
    --platform)
      if [ "$2" = both ]; then platforms=(xvfb offscreen); else platforms=("$2"); fi
      shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --stations) stations="$2"; shift 2 ;;
    --program) program="$2"; shift 2 ;;
    --perf) perf_dir=$(realpath -m "$2"); mkdir -p "$perf_dir"; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }
program=$(realpath "$program")

work=$(mktemp -d /tmp/corvexa-cpu.XXXXXX)
pid=""
perf_pid=""
cleanup() {
  [ -n "$perf_pid" ] && kill -INT "$perf_pid" 2>/dev/null || true
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Nanoseconds of CPU the process's threads have run so far.
cpu_ns() {
  local total=0 run _
  for f in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$f" 2>/dev/null || continue
    total=$((total + run))
  done
  echo "$total"
}

now_ns() { date +%s%N; }
load1() { cut -d' ' -f1 /proc/loadavg; }

# Waits (up to $3 s) until the TrafficLog of home $1 holds $2 lines matching the
# pattern $4; prints nothing, fails on timeout or when the program ended.
wait_log() {
  local home=$1 count=$2 limit=$3 pattern=$4 log="$1/log/HID_.log"
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    kill -0 "$pid" 2>/dev/null || { echo "program ended" >&2; return 1; }
    if [ -f "$log" ] && [ "$(grep -c -- "$pattern" "$log" || true)" -ge "$count" ]; then
      return 0
    fi
    sleep 0.05
  done
  echo "timed out waiting for '$pattern'" >&2
  return 1
}

# With --perf: records the program from now until perf_stop.
perf_start() {
  [ -n "$perf_dir" ] || return 0
  perf record -q -e cpu-clock -F 2000 --call-graph dwarf,16384 -p "$pid" \
    -o "$perf_dir/$1.data" >/dev/null 2>&1 &
  perf_pid=$!
  sleep 0.5
}
perf_stop() {
  [ -n "$perf_pid" ] || return 0
  kill -INT "$perf_pid" 2>/dev/null || true
  wait "$perf_pid" 2>/dev/null || true
  perf_pid=""
}

prepare_home() {
  local home=$1
  mkdir -p "$home"
  local interval=$((8 * stations + seconds + 17))
  [ $interval -lt $((seconds + 13)) ] && interval=$((seconds + 13))
  printf '[设置]\r\nTimeDist=%d 秒\r\n' "$interval" >"$home/AppSetting.ini"
  {
    printf '[bus]\nseed = 7\n'
    for ((i = 1; i <= stations; i++)); do
      printf '[collector %04d]\npour = -%dh\n' $((1000 + i)) $((12 + i))
    done
  } >"$work/bus.txt"
}

start_program() {
  local platform=$1 home=$2
  case "$platform" in
    offscreen)
      QT_QPA_PLATFORM=offscreen "$program" --home "$home" --simulator="$work/bus.txt" autorun \
        >"$work/out.txt" 2>&1 &
      pid=$! ;;
    xvfb)
      rm -f "$work/pid"
      xvfb-run -a -s "-screen 0 1280x1024x24" \
        sh -c 'echo $$ >"$1"; shift; exec "$@"' sh "$work/pid" \
        env -u QT_QPA_PLATFORM "$program" --home "$home" --simulator="$work/bus.txt" autorun \
        >"$work/out.txt" 2>&1 &
      local waited=0
      while [ ! -s "$work/pid" ] && [ $waited -lt 200 ]; do sleep 0.05; waited=$((waited + 1)); done
      pid=$(cat "$work/pid") ;;
    *) echo "unknown platform $platform" >&2; exit 2 ;;
  esac
}

stop_program() {
  kill "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
  pid=""
}

# Prints one result line: platform, phase, window seconds, CPU ms, the rate.
window() {
  local platform=$1 phase=$2 t0=$3 c0=$4 t1=$5 c1=$6 per=$7 unit=$8
  awk -v p="$platform" -v ph="$phase" -v t="$((t1 - t0))" -v c="$((c1 - c0))" \
      -v per="$per" -v unit="$unit" -v l="$(load1)" 'BEGIN {
        s = t / 1e9; ms = c / 1e6
        printf "%-9s %-11s %6.1f s %9.1f ms CPU %9.3f %-11s load %s\n",
               p, ph, s, ms, (per == "s" ? ms / s : ms / per), unit, l }'
}

# S seconds of idle: prints the window's line.
idle_window() { # platform phase
  local t0 c0 t1 c1
  perf_start "$1-$2"
  t0=$(now_ns); c0=$(cpu_ns "$pid")
  sleep "$seconds"
  t1=$(now_ns); c1=$(cpu_ns "$pid")
  perf_stop
  window "$1" "$2" "$t0" "$c0" "$t1" "$c1" s "ms/s"
}

# The N-th patrol, from its start line in the TrafficLog to its end line.
patrol_window() { # platform phase N home
  local t0 c0 t1 c1
  wait_log "$4" "$3" $((8 * stations + seconds + 60)) "自动定时查询开始"
  perf_start "$1-$2"
  t0=$(now_ns); c0=$(cpu_ns "$pid")
  wait_log "$4" "$3" 600 "查询过程完成。"
  t1=$(now_ns); c1=$(cpu_ns "$pid")
  perf_stop
  window "$1" "$2" "$t0" "$c0" "$t1" "$c1" "$stations" "ms/station"
}

measure_once() {
  local platform=$1 home="$work/home-$1"
  rm -rf "$home"
  prepare_home "$home"
  start_program "$platform" "$home"
  # The main screen is up and settled (the store check 10 s after the start
  # is done); the first patrol is due later.
  sleep 15
  kill -0 "$pid" 2>/dev/null || { cat "$work/out.txt" >&2; echo "program ended" >&2; exit 1; }
  idle_window "$platform" idle-start
  patrol_window "$platform" patrol-first 1 "$home"
  sleep 2
  idle_window "$platform" idle-shown
  if [ "$(grep -c "自动定时查询开始" "$home/log/HID_.log")" -gt 1 ]; then
    echo "  (the next patrol began inside the last window: its figure reads high)"
  fi
  patrol_window "$platform" patrol 2 "$home"
  stop_program
}

echo "program $program, $stations stations, windows of $seconds s, $(nproc) CPUs"
for platform in "${platforms[@]}"; do
  for ((r = 1; r <= runs; r++)); do
    measure_once "$platform"
  done
done
