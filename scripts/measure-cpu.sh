#!/usr/bin/env bash
# Measures the CPU the game's window uses on the gameplay menu: starts it (under Xvfb with Mesa's
# software renderer when there is no display), lets it settle, then reads the process's user and
# system time from /proc/PID/stat over a span of seconds and prints the share of one core.
#
#   scripts/measure-cpu.sh [BINARY] [SECONDS] [WxH]   (defaults: build/default/highline, 10, 540x960)
set -euo pipefail
binary=${1:-build/default/highline}
span=${2:-10}
screen=${3:-540x960}
settle=3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf '{"version":1,"ints":{"PP":1}}' > "$folder/prefs.json"

run() {
  "$binary" --prefs "$folder/prefs.json" --scene 2 --screen "$screen" --seconds $((settle + span + 5)) >/dev/null 2>&1 &
  local pid=$!
  sleep "$settle"
  local hz; hz=$(getconf CLK_TCK)
  # Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks (the name, field 2,
  # has no spaces here).
  local a; a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  local t0; t0=$(date +%s.%N)
  sleep "$span"
  local b; b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  local t1; t1=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
    'BEGIN { cpu = (b - a) / hz; wall = t1 - t0; printf "CPU %.2f s over %.2f s on the menu: %.1f%% of one core\n", cpu, wall, 100 * cpu / wall }'
}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  run
else
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 "$0" "$binary" "$span" "$screen"
fi
