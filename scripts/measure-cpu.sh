#!/usr/bin/env bash
# Measures the processor time the game's window uses on a still screen: starts it (under Xvfb with
# Mesa's software renderer when there is no display), lets it settle, then reads the process's user
# and system time from /proc/PID/stat over a span of seconds and prints the share of one core.
#
#   scripts/measure-cpu.sh [SCREEN] [SECONDS]   (defaults: menu, 10)
#
# SCREEN: mode (the mode menu), menu (the gameplay menu), settings (its settings screen), pause
# (the pause panel of a run), attract (the demonstration that plays after 30 s on the menu),
# trivial (a window that only clears and swaps at 30 frames a second: the floor the others are
# held against), or all (each in turn, the trivial window first and last).
# BINARY (default build/default/highline), CORES (e.g. 4,5: the cores to pin to, default none) and
# SIZE (default 540x960) come from the environment.
set -euo pipefail
cd "$(dirname "$0")/.."
screen=${1:-menu}
span=${2:-10}
binary=${BINARY:-build/default/highline}
size=${SIZE:-540x960}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 "$0" "$@"
fi

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
pin=()
[ -n "${CORES:-}" ] && pin=(taskset -c "$CORES")

# The share of one core PID used over `span` seconds, from `settle` seconds after it started.
measure() {  # NAME SETTLE COMMAND...
  local name=$1 settle=$2
  shift 2
  "${pin[@]}" "$@" >/dev/null 2>&1 &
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
  awk -v n="$name" -v a="$a" -v b="$b" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
    'BEGIN { cpu = (b - a) / hz; wall = t1 - t0; printf "%-9s CPU %.2f s over %.2f s: %.1f%% of one core\n", n, cpu, wall, 100 * cpu / wall }'
}

game() {  # NAME SETTLE SCENE [SCRIPT]
  local name=$1 settle=$2 scene=$3 script=${4:-}
  printf '{"version":1,"ints":{"PP":1}}' > "$folder/prefs.json"
  local args=(--prefs "$folder/prefs.json" --scene "$scene" --screen "$size" --seconds $((settle + span + 5)))
  [ -n "$script" ] && args+=(--script "$script")
  measure "$name" "$settle" "$binary" "${args[@]}"
}

trivial() {
  if [ ! -x "$folder/trivial-window" ]; then
    # shellcheck disable=SC2046
    cc -O2 scripts/trivial-window.c $(sdl2-config --cflags --libs) -lGL -o "$folder/trivial-window"
  fi
  measure trivial 3 "$folder/trivial-window" 30 $((3 + span + 5))
}

one() {
  case "$1" in
    mode) game mode 3 1 ;;
    menu) game menu 3 2 ;;
    settings) game settings 3 2 scripts/settings.script ;;
    pause) game pause 4 2 scripts/pause.script ;;
    attract) game attract 36 2 ;;  # the demonstration starts 30 s after the menu shows
    trivial) trivial ;;
    *) echo "usage: scripts/measure-cpu.sh [mode|menu|settings|pause|attract|trivial|all] [SECONDS]" >&2; exit 2 ;;
  esac
}

if [ "$screen" = all ]; then
  for s in trivial mode menu settings pause attract trivial; do one "$s"; done
else
  one "$screen"
fi
