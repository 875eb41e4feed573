#!/usr/bin/env bash
# Kill trials for the preference store: a crash at any moment leaves the previous or a new
# preference file, never a torn, mixed or stale one.
#
#   scripts/kill-trials.sh [N]     N trials of each kind (default 100)
#
# Game trials: the real game, headless, toggles its settings and accessibility options many times
# a second (every toggle is a save) and is killed with SIGKILL at a random moment. The file
# left behind must be byte for byte the starting file or one the same run writes at the end of
# some frame (the run is deterministic, so these are collected first by runs that stop at each
# frame), no file may be set aside, and the next start must leave no temporary behind and log no
# warning about the store. Set-aside trials: the game starts from a file with one bad value, which
# it keeps a copy of and replaces by the well-formed keys during the start, and is killed at a
# random moment of that start: the file must be the original or the mended one, every copy kept
# the original byte for byte, and the next start must leave the mended store and no temporary.
# Store trials: the store's own kill test (a writer killed in the middle of its writes, 40 rounds
# each) repeated to cover N rounds.
#
# BUILD names the build folder (default build/default); it must hold highline and highline_tests.
set -euo pipefail
cd "$(dirname "$0")/.."
trials=${1:-100}
case "$trials" in '' | *[!0-9]*) echo "usage: scripts/kill-trials.sh [N]" >&2; exit 2 ;; esac
build=${BUILD:-build/default}
game=$build/highline
for binary in "$game" "$build/highline_tests"; do
    [ -x "$binary" ] || { echo "kill-trials: $binary is not built" >&2; exit 2; }
done

work=$(mktemp -d "$build/kill-trials.XXXXXX")  # on the build's disk, so saves take real time
scratch=$(mktemp -d "$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "$work")/highline-kill.XXXXXX")
trap 'rm -rf "$work" "$scratch"' EXIT

# The run: on the settings screen sound and vibration are switched off, then on the accessibility
# screen its five options walk a Gray code, one toggle (one save) every six frames. Each step
# changes one option, so every file the run writes is one of its own: a file mixing a new option
# with an old one, or one a save half-made, matches none.
script=$work/toggles.script
awk 'BEGIN {
    print "0.5 click SettingsButton"
    print "1.00 click SoundButton"
    print "1.05 click VibrationButton"
    print "1.2 click AccessibilityButton"
    split("ReducedMotionButton SlowGameButton LargeTextButton HighContrastButton CaptionsButton", option, " ")
    for (step = 1; step < 32; ++step) {
        bit = 1
        for (k = step; k % 2 == 0; k /= 2) ++bit  # the bit a Gray code changes at this step
        printf "%.2f click %s\n", 1.4 + step * 0.1, option[bit]
    }
}' >"$script"
frames=300  # 5 s at 1/60 s: the last toggle is at 4.5 s
run=(--headless --scene 2 --seed 7 --script "$script")

# The starting file: progress and settings of a player who has played a while.
start=$work/start.json
cat >"$start" <<'EOF'
{"version":1,"ints":{"Coins":12,"LevelId":1,"PP":1,"Tutorial":3},"floats":{"Sound":1.0,"Vibration":1.0},"strings":{"Scenario":"Manual"}}
EOF

# Every file the run can leave: the starting one and the state at the end of each frame.
allowed=$work/allowed
sha256sum <"$start" | cut -d' ' -f1 >"$allowed"
snapshot() {  # FRAMES [START]
    local dir=$scratch/$1 from=${2:-$start}
    mkdir -p "$dir" && cp "$from" "$dir/prefs.json"
    "$game" "${run[@]}" --prefs "$dir/prefs.json" --frames "$1" >/dev/null 2>&1
    sha256sum <"$dir/prefs.json" | cut -d' ' -f1
    rm -rf "$dir"
}
export -f snapshot
export game scratch start
export RUN_ARGS="${run[*]}"
seq 0 "$frames" | xargs -P "$(nproc)" -I{} bash -c 'run=($RUN_ARGS); snapshot {}' >>"$allowed"
sort -u -o "$allowed" "$allowed"
states=$(wc -l <"$allowed")
if [ "$states" -lt 4 ]; then
    echo "kill-trials: the run wrote only $((states - 1)) distinct files; the toggles did not work" >&2
    exit 1
fi

# How long a whole run takes here, in microseconds (the quickest of three), so that kills spread
# over all of it: the store it starts from, its frames, then the run's arguments.
quickest_run_us() {
    local from=$1 count=$2 quickest= attempt began took
    shift 2
    for attempt in 1 2 3; do
        rm -rf "$work/timing" && mkdir -p "$work/timing" && cp "$from" "$work/timing/prefs.json"
        began=$(date +%s%N)
        "$game" "$@" --prefs "$work/timing/prefs.json" --frames "$count" >/dev/null 2>&1
        took=$(( ($(date +%s%N) - began) / 1000 ))
        if [ -z "$quickest" ] || [ "$took" -lt "$quickest" ]; then quickest=$took; fi
    done
    echo "$quickest"
}
wall_us=$(quickest_run_us "$start" "$frames" "${run[@]}")

# Starts the game with the given arguments and kills it at a random moment within the spread (in
# microseconds) held by the variable named first. Succeeds when the kill landed inside the run.
# Runs take longer or shorter with the load on the disk: the spread follows them, shrinking when a
# run beat its kill and growing a little when it did not.
kill_at_random() {
    local spread_var=$1
    shift
    local spread=${!spread_var}
    local delay_us=$(( (RANDOM * 32768 + RANDOM) % (spread + 1) ))
    "$game" "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
    kill -KILL "$pid" 2>/dev/null || true
    local landed=0
    if wait "$pid" 2>/dev/null; then
        spread=$((spread * 9 / 10))
        landed=1
    else
        spread=$((spread + spread / 50 + 1))
    fi
    printf -v "$spread_var" '%d' "$spread"
    return "$landed"
}
failures=0 killed=0 finished=0 leftovers=0
fail() {
    failures=$((failures + 1))
    echo "kill-trials: trial $1: $2" >&2
    cp -r "$3" "$work/../kill-trial-failure-$1" 2>/dev/null || true
}
for trial in $(seq 1 "$trials"); do
    dir=$work/trial
    rm -rf "$dir" && mkdir -p "$dir" && cp "$start" "$dir/prefs.json"
    if kill_at_random wall_us "${run[@]}" --prefs "$dir/prefs.json" --frames "$frames"; then
        killed=$((killed + 1))
    else
        finished=$((finished + 1))
    fi

    sum=$(sha256sum <"$dir/prefs.json" | cut -d' ' -f1)
    grep -qx "$sum" "$allowed" || { fail "$trial" "the file is none the run writes" "$dir"; continue; }
    if ls -A "$dir" | grep -q '\.broken-'; then fail "$trial" "a file was set aside" "$dir"; continue; fi
    ls -A "$dir" | grep -q '\.tmp-' && leftovers=$((leftovers + 1))

    # The next start: silent about the store, and it clears what the kill left.
    log=$("$game" --headless --scene 2 --prefs "$dir/prefs.json" --frames 1 2>&1 >/dev/null || true)
    if grep -q 'preferences' <<<"$log"; then fail "$trial" "the next start warned: $log" "$dir"; continue; fi
    extra=$(ls -A "$dir" | grep -vx 'prefs.json' || true)
    [ -z "$extra" ] || { fail "$trial" "left after the next start: $extra" "$dir"; continue; }
done
echo "game trials: $trials ($killed killed, $finished finished before the kill; $leftovers left a temporary" \
    "for the next start to clear), $((states)) distinct files allowed, $failures failed"

# The set-aside window: the same player's file with one value gone bad. The start keeps a copy and
# puts the well-formed keys in its place; a kill at any moment of it must leave one of the two.
damaged=$work/damaged.json
cat >"$damaged" <<'EOF'
{"version":1,"ints":{"Coins":12,"LevelId":1,"PP":1,"Tutorial":"3"},"floats":{"Sound":1.0,"Vibration":1.0},"strings":{"Scenario":"Manual"}}
EOF
window_frames=10
window_run=(--headless --scene 2 --seed 7)
export damaged
export WINDOW_ARGS="${window_run[*]}"
mended=$work/mended
seq 0 "$window_frames" | xargs -P "$(nproc)" -I{} bash -c 'run=($WINDOW_ARGS); snapshot {} "$damaged"' >"$mended"
# The store as mended the moment it opened, before the scene has written to it: a start that
# stops at an unknown scene leaves that one.
mkdir -p "$scratch/opened" && cp "$damaged" "$scratch/opened/prefs.json"
"$game" --headless --scene 999 --prefs "$scratch/opened/prefs.json" >/dev/null 2>&1 || true
sha256sum <"$scratch/opened/prefs.json" | cut -d' ' -f1 >>"$mended"
rm -rf "$scratch/opened"
sort -u -o "$mended" "$mended"
original_sum=$(sha256sum <"$damaged" | cut -d' ' -f1)
window_allowed=$work/window-allowed
{ echo "$original_sum"; cat "$mended"; } | sort -u >"$window_allowed"
if grep -qx "$original_sum" "$mended"; then
    echo "kill-trials: the start did not mend the damaged file" >&2
    exit 1
fi
window_us=$(quickest_run_us "$damaged" "$window_frames" "${window_run[@]}")
# Every copy kept beside the store is the original, byte for byte.
copies_are_original() {
    local copy
    for copy in "$1"/prefs.json.broken-*; do
        [ -e "$copy" ] || continue
        cmp -s "$copy" "$damaged" || return 1
    done
}
window_failures=0 window_killed=0 window_finished=0 window_unmended=0
window_fail() {
    window_failures=$((window_failures + 1))
    fail "$1" "set-aside window: $2" "$3"
}
for trial in $(seq 1 "$trials"); do
    dir=$work/window
    rm -rf "$dir" && mkdir -p "$dir" && cp "$damaged" "$dir/prefs.json"
    if kill_at_random window_us "${window_run[@]}" --prefs "$dir/prefs.json" --frames "$window_frames"; then
        window_killed=$((window_killed + 1))
    else
        window_finished=$((window_finished + 1))
    fi
    [ -f "$dir/prefs.json" ] || { window_fail "$trial" "no preference file was left" "$dir"; continue; }
    sum=$(sha256sum <"$dir/prefs.json" | cut -d' ' -f1)
    grep -qx "$sum" "$window_allowed" || { window_fail "$trial" "the file is neither the original nor the mended one" "$dir"; continue; }
    [ "$sum" = "$original_sum" ] && window_unmended=$((window_unmended + 1))
    copies_are_original "$dir" || { window_fail "$trial" "a kept copy is not the original" "$dir"; continue; }

    # The next start mends what is left and clears the temporaries.
    "$game" "${window_run[@]}" --prefs "$dir/prefs.json" --frames 0 >/dev/null 2>&1 || true
    sum=$(sha256sum <"$dir/prefs.json" | cut -d' ' -f1)
    grep -qx "$sum" "$mended" || { window_fail "$trial" "the next start did not leave the mended store" "$dir"; continue; }
    extra=$(ls -A "$dir" | grep -vx 'prefs.json' | grep -v '^prefs\.json\.broken-' || true)
    [ -z "$extra" ] || { window_fail "$trial" "left after the next start: $extra" "$dir"; continue; }
    copies_are_original "$dir" || { window_fail "$trial" "a kept copy is not the original" "$dir"; continue; }
done
echo "set-aside trials: $trials ($window_killed killed, $window_finished finished before the kill; $window_unmended" \
    "left the original for the next start to mend), $window_failures failed"

# The store on its own, killed in the middle of its writes.
rounds=$(( (trials + 39) / 40 ))
if "$build/highline_tests" --gtest_filter='PlayerPrefsTest.AStoreKilledInTheMiddleOfWriting*' \
    --gtest_repeat="$rounds" --gtest_brief=1 >"$work/store.log" 2>&1; then
    store=0
else
    store=1
    cat "$work/store.log" >&2
fi
echo "store trials: $((rounds * 40)) kills in $rounds runs of the store's kill test, $store runs failed"
[ "$failures" -eq 0 ] && [ "$store" -eq 0 ]
