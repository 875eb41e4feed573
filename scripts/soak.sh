#!/usr/bin/env bash
# Soak: one headless run of the game for HOURS of game time (default 1; fractions allowed), going
# round every screen and both mini-games, and checks that it holds up.
#
#   scripts/soak.sh [HOURS]
#
# The input script is made up here from a seeded random generator (SOAK_SEED, default 1), in
# rounds of two minutes: accept the terms, pick the slackline or the zipline (they alternate),
# press Play, a minute of random taps and drags (one or two fingers), then forty seconds without
# input, where the game plays by itself when the runner has --autoplay (it is passed whenever
# `highline --help` lists it), then the settings screen and its toggles, and the end cards (F3
# fails the level, Restart, F2 completes it, Home back to the menus; the run is a development
# run for those keys). Clicks on names a screen does not have are harmless and only logged.
#
# Checks: the run exits 0 and was alive to its last second (a click on a name no screen has, at the
# end, must show up in the trace); no number in the trace is NaN or infinite (the trace writes
# those as null); the resident memory, sampled five times a second, stays flat after the first tenth of
# the run (growth at most SOAK_RSS_SLACK_KB, default 4096 kB, plus 2 %). Figures are printed at the
# end. BUILD names the build folder (default build/default); SOAK_WALL_LIMIT the wall-clock
# seconds the run may take (default: game time / 4 + 300).
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-1}
case "$hours" in '' | *[!0-9.]* | *.*.*) echo "usage: scripts/soak.sh [HOURS]" >&2; exit 2 ;; esac
build=${BUILD:-build/default}
game=$build/highline
[ -x "$game" ] || { echo "soak: $game is not built" >&2; exit 2; }
seconds=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')
[ "$seconds" -ge 180 ] || { echo "soak: run at least 0.05 hours (three minutes)" >&2; exit 2; }
seed=${SOAK_SEED:-1}
slack_kb=${SOAK_RSS_SLACK_KB:-4096}
wall_limit=${SOAK_WALL_LIMIT:-$((seconds / 4 + 300))}

work=$(mktemp -d "${TMPDIR:-/tmp}/highline-soak.XXXXXX")
keep=${SOAK_KEEP:-0}  # SOAK_KEEP=1 keeps the script, trace and samples
trap '[ $keep = 1 ] || rm -rf "$work"' EXIT

autoplay=()
if "$game" --help | grep -q -- '--autoplay'; then autoplay=(--autoplay); fi

script=$work/soak.script
awk -v seconds="$seconds" -v seed="$seed" '
function at(t, action) { printf "%.3f %s\n", t, action }
function rnd(lo, hi) { return lo + rand() * (hi - lo) }
BEGIN {
    srand(seed)
    round = 120
    for (start = 0; start + round <= seconds - 5; start += round) {
        n = start / round
        at(start + 1.0, "click AcceptButton")
        at(start + 7.0, n % 2 == 0 ? "click SlackLineButton" : "click ZiplineButton")
        at(start + 9.5, "click PlayButton")
        # A minute of random gestures.
        t = start + 10.0
        while (t < start + 70.0) {
            finger = rand() < 0.2 ? " 1" : ""
            x = rnd(0, 1080); y = rnd(0, 1920)
            at(t, sprintf("press %.1f %.1f%s", x, y, finger))
            moves = int(rnd(0, 6))
            for (m = 0; m < moves; ++m) {
                t += rnd(0.02, 0.3)
                x = rnd(0, 1080); y = rnd(0, 1920)
                at(t, sprintf("move %.1f %.1f%s", x, y, finger))
            }
            t += rnd(0.02, 0.5)
            at(t, "release" finger)
            t += rnd(0.05, 1.5)
        }
        # Then no input until the settings: the autoplay plays, where there is one.
        at(start + 110.0, "click SettingsButton")
        at(start + 110.5, "click SoundButton")
        at(start + 111.0, "click VibrationButton")
        at(start + 111.5, "click SettingsTermsButton")
        at(start + 112.0, "click SoundButton")
        at(start + 112.5, "click VibrationButton")
        at(start + 113.0, "click SettingsBackButton")
        at(start + 114.0, "key f3")
        at(start + 114.1, "keyup f3")
        at(start + 116.0, "click RestartButton")
        at(start + 117.0, "key f2")
        at(start + 117.1, "keyup f2")
        at(start + 119.0, "click HomeButton")
    }
    # A name no screen has: its warning in the trace shows the run was alive to the end.
    at(seconds - 1, "click SoakEndMarker")
}' >"$script"

# A sanitizer build holds freed memory back in a quarantine of up to 256 MB, which looks like
# growth; without it its resident memory follows the game's own.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0
prefs=$work/prefs.json
trace=$work/trace.jsonl
began=$(date +%s)
"$game" --headless --development --seed "$seed" --prefs "$prefs" --fresh --seconds "$seconds" \
    "${autoplay[@]}" --script "$script" --trace "$trace" 2>"$work/stderr.log" &
pid=$!
samples=$work/rss.txt
: >"$samples"
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$rss" >>"$samples"
    if [ $(($(date +%s) - began)) -gt "$wall_limit" ]; then
        kill -KILL "$pid" 2>/dev/null || true
        echo "soak: the run took longer than $wall_limit s of wall-clock time; stopped" >&2
        break
    fi
    sleep 0.2
done
status=0
wait "$pid" || status=$?
wall=$(( $(date +%s) - began ))

failures=()
[ "$status" -eq 0 ] || failures+=("the run exited with status $status")
end_t=$(grep '"SoakEndMarker' "$trace" | sed -n 's/.*"t":\([0-9.]*\).*/\1/p' | tail -1)
if [ -z "$end_t" ]; then
    failures+=("the run did not live to its end (no trace of its last click)")
fi
nulls=$(grep -c -E '[:,[]null[],}]' "$trace" || true)
[ "$nulls" -eq 0 ] || failures+=("$nulls trace lines hold a NaN or infinite number, e.g. $(grep -m1 -E '[:,[]null[],}]' "$trace")")

count=$(wc -l <"$samples")
read -r base late peak last < <(awk -v n="$count" '
    { rss[NR] = $1 }
    END {
        if (n == 0) { print 0, 0, 0, 0; exit }
        warm = int(n / 10) + 1; half = int((warm + n) / 2)
        for (i = warm; i <= n; ++i) {
            if (i <= half && rss[i] > base) base = rss[i]
            if (i > half && rss[i] > late) late = rss[i]
            if (rss[i] > peak) peak = rss[i]
        }
        if (late == 0) late = base
        print base, late, peak, rss[n]
    }' "$samples")
growth=$((late - base))
allowed=$((slack_kb + base / 50))
if [ "$count" -lt 4 ]; then
    echo "soak: only $count memory samples (the run was too short to judge memory)" >&2
elif [ "$growth" -gt "$allowed" ]; then
    failures+=("resident memory grew by $growth kB (from $base kB to $late kB; allowed $allowed kB)")
fi

lines=$(wc -l <"$trace")
warnings=$(grep -c '"text":"warning: ' "$trace" || true)
errors=$(grep -c '"text":"error: ' "$trace" || true)
echo "soak: $hours h of game time (${seconds} s) in ${wall} s of wall-clock time, autoplay: $([ ${#autoplay[@]} -gt 0 ] && echo on || echo 'not in this build')"
echo "soak: trace $lines lines, $warnings warnings, $errors errors; most frequent:"
grep -oE '"text":"(warning|error): ([^"\\]|\\.){0,90}' "$trace" | sed -e 's/"text":"//' -e 's/line [0-9]*/line N/' |
    cut -c1-72 | sort | uniq -c | sort -rn | head -5 | sed 's/^/soak:   /'
echo "soak: resident memory $count samples: ${base} kB after warm-up, ${late} kB in the second half, peak ${peak} kB, last ${last} kB"
if [ ${#failures[@]} -gt 0 ]; then
    keep=1
    for f in "${failures[@]}"; do echo "soak: FAILED: $f" >&2; done
    echo "soak: the script, trace and samples are kept in $work" >&2
    exit 1
fi
echo "soak: held"
