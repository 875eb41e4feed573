#!/usr/bin/env bash
# Soak: one headless run of the game for HOURS of game time (default 1; fractions allowed), going
# round every screen and both mini-games, and checks that it holds up.
#
#   scripts/soak.sh [HOURS]
#
# The input script is made up here from a seeded random generator (SOAK_SEED, default 1), in
# rounds of under three minutes, the slackline and the zipline taking turns, each first finding
# its way back to the mode menu from wherever the last one was left: the mode menu; the
# gameplay menu left alone until the attract mode's demonstration plays (the autoplay's hand),
# ended by a tap; the settings with their toggles and the accessibility screen with its options;
# a run paused by its button, by Escape and by the window losing its focus, resumed and restarted
# from the pause panel; forty seconds of random taps, drags, lean keys and stick; the fail and
# complete screens (F3 and F2, so the run is a development run) and home, from the end screen or
# from the pause panel.
#
# Checks: the run exits 0 and was alive to its last second (a click on a name no screen has, at the
# end, must show up in the trace); no number in the trace is NaN or infinite (the trace writes
# those as null); every screen, each way of pausing, the demonstration and both mini-games were
# reached in three rounds out of four at least; the resident memory, sampled five times a second,
# stays flat after the first tenth of the run (growth at most SOAK_RSS_SLACK_KB, default 4096 kB,
# plus 2 %). Figures are printed at the end. BUILD names the build folder (default build/default);
# SOAK_WALL_LIMIT the wall-clock seconds the run may take (default: game time / 4 + 300).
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

script=$work/soak.script
round=164  # seconds of runner time a round takes
rounds=$(( (2 * seconds - 25) / (2 * round) ))  # as many as the loop below makes
awk -v seconds="$seconds" -v seed="$seed" -v round="$round" '
function at(t, action) { if (t < seconds - 2) printf "%.3f %s\n", t, action }
function rnd(lo, hi) { return lo + rand() * (hi - lo) }
function tap(t, name) { at(t, "click " name) }
function key(t, name) { at(t, "key " name); at(t + 0.1, "keyup " name) }
BEGIN {
    srand(seed)
    tap(1.0, "AcceptButton")  # the terms, at the first launch only
    n = 0
    for (s = 9.5; s + round <= seconds - 3; s += round) {
        # Back to the mode menu from wherever the last round was left (its random play, or a
        # zipline rider who slid on past F2 into a hurdle): F3 ends a run that may still be on,
        # and the end screen leads home. On the mode menu already, both change nothing.
        key(s - 1.5, "f3"); tap(s - 0.3, "HomeButton")
        # The mode menu: the two mini-games take turns.
        tap(s + 1.0, n % 2 == 0 ? "SlackLineButton" : "ZiplineButton")
        # The gameplay menu left alone: the attract mode plays a demonstration after 30 s, which
        # may reach its end screen and start over by itself; a tap ends whatever is left of it.
        at(s + 78.0, "press 540 1000"); at(s + 78.1, "release")
        # Settings and its toggles, the accessibility screen (its options change every other
        # round, so both mini-games are played with them on and off), then back to the menu.
        tap(s + 80.0, "SettingsButton")
        tap(s + 81.0, "SoundButton"); tap(s + 81.5, "VibrationButton")
        tap(s + 82.0, "RateButton"); tap(s + 82.5, "SettingsTermsButton")
        tap(s + 83.5, "AccessibilityButton")
        split("ReducedMotionButton SlowGameButton LargeTextButton HighContrastButton CaptionsButton", options, " ")
        for (i = 1; i <= 5; ++i) {
            tap(s + 84.0 + i, options[i])
            if (n % 2 == 1) tap(s + 84.5 + i, options[i])
        }
        tap(s + 90.5, "AccessibilityBackButton")
        tap(s + 91.0, "SoundButton"); tap(s + 91.5, "VibrationButton")
        tap(s + 92.0, "SettingsBackButton")
        # A run, paused every way there is (the window losing its focus, the pause button,
        # Escape) in its first two seconds, before an unsteered zipline rider meets a hurdle; then
        # restarted from the pause panel.
        tap(s + 94.0, "PlayButton")
        at(s + 94.5, "focus lost"); at(s + 95.0, "focus gained"); tap(s + 95.5, "ResumeButton")
        tap(s + 96.0, "PauseButton"); tap(s + 96.5, "ResumeButton")
        key(s + 97.0, "escape"); key(s + 97.5, "escape")
        tap(s + 98.0, "PauseButton"); tap(s + 98.5, "PauseRestartButton")
        tap(s + 100.0, "PlayButton")
        # Forty-five seconds of random play on the play field (clear of the pause button in its
        # top corner): taps and drags of one or two fingers, the lean keys held, the stick pushed.
        t = s + 101.0
        while (t < s + 146.0) {
            r = rand()
            if (r < 0.1) {
                k = rand() < 0.5 ? "left" : "right"
                at(t, "key " k); t += rnd(0.1, 1.5); at(t, "keyup " k)
            } else if (r < 0.2) {
                at(t, sprintf("stick %.2f %.2f", rnd(-1, 1), rnd(-1, 1))); t += rnd(0.1, 1.5); at(t, "stick 0 0")
            } else {
                finger = rand() < 0.2 ? " 1" : ""
                at(t, sprintf("press %.1f %.1f%s", rnd(0, 1080), rnd(150, 1600), finger))
                moves = int(rnd(0, 6))
                for (m = 0; m < moves; ++m) {
                    t += rnd(0.02, 0.3)
                    at(t, sprintf("move %.1f %.1f%s", rnd(0, 1080), rnd(150, 1600), finger))
                }
                t += rnd(0.02, 0.5)
                at(t, "release" finger)
            }
            t += rnd(0.05, 1.5)
        }
        # The end screens, whatever the random play left: F3 fails the run, F2 completes the next
        # one; then home to the mode menu, from the end screen or from the pause panel.
        key(s + 147.0, "f3"); tap(s + 149.0, "RestartButton")
        tap(s + 151.0, "PlayButton"); key(s + 153.0, "f2")
        if (n % 2 == 0) {
            tap(s + 155.0, "HomeButton")
        } else {
            tap(s + 155.0, "RestartButton"); tap(s + 157.0, "PlayButton")
            tap(s + 159.0, "PauseButton"); tap(s + 160.0, "PauseHomeButton")
        }
        # (The next round begins at s + 164 with its way back home at s + 162.5.)
        ++n
    }
    # A name no screen has: its warning in the trace shows the run was alive to the end.
    printf "%.3f click SoakEndMarker\n", seconds - 1
}' | sort -s -n -k1,1 >"$script"  # a random gesture may end after the next scripted line

# A sanitizer build holds freed memory back in a quarantine of up to 256 MB, which looks like
# growth; without it its resident memory follows the game's own.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0
prefs=$work/prefs.json
trace=$work/trace.jsonl
began=$(date +%s)
"$game" --headless --development --seed "$seed" --prefs "$prefs" --fresh --seconds "$seconds" \
    --attract --script "$script" --trace "$trace" 2>"$work/stderr.log" &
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
[ -f "$trace" ] || : >"$trace"  # a game that could not start wrote none; the checks below say so

failures=()
[ "$status" -eq 0 ] || failures+=("the run exited with status $status")
end_t=$({ grep '"SoakEndMarker' "$trace" || true; } | sed -n 's/.*"t":\([0-9.]*\).*/\1/p' | tail -1)
if [ -z "$end_t" ]; then
    failures+=("the run did not live to its end (no trace of its last click)")
fi
nulls=$(grep -c -E '[:,[]null[],}]' "$trace" || true)
[ "$nulls" -eq 0 ] || failures+=("$nulls trace lines hold a NaN or infinite number, e.g. $(grep -m1 -E '[:,[]null[],}]' "$trace")")

# Every screen and both mini-games were reached round after round: a renamed button or a screen
# the rounds no longer find shows up here, not as a soak that quietly tests less. A round whose
# random play happened to leave a screen early may miss one, so three rounds in four must show it.
reached() { grep -c -E "$1" "$trace" || true; }
need=$(( (rounds * 3 + 3) / 4 ))
half=$(( (rounds / 2 * 3 + 3) / 4 ))
coverage=""
shown() { echo "\"ev\":\"show\",\"obj\":\"$1\""; }
for item in "MainMenuScreen|$(shown MainMenuScreen)|$need" "SettingsScreen|$(shown SettingsScreen)|$need" \
            "AccessibilityScreen|$(shown AccessibilityScreen)|$need" "PausePanel|$(shown PausePanel)|$need" \
            "pause by button|\"ev\":\"pause\",\"cause\":\"button\"|$need" \
            "pause by escape|\"ev\":\"pause\",\"cause\":\"escape\"|$need" \
            "pause by focus|\"ev\":\"pause\",\"cause\":\"focus\"|$need" \
            "LevelFailScreen|$(shown LevelFailScreen)|$need" "LevelCompleteScreen|$(shown LevelCompleteScreen)|$need" \
            "demo|\"ev\":\"demo\",\"phase\":\"start\"|$need" \
            "slackline run|\"status\":\"Start\",\"names\":\[\"SlackLine\"|$half" \
            "zipline run|\"status\":\"Start\",\"names\":\[\"Zipline\"|$half"; do
    IFS='|' read -r what pattern least <<<"$item"
    got=$(reached "$pattern")
    coverage+=" $what $got,"
    [ "$got" -ge "$least" ] || failures+=("$what was reached $got times in $rounds rounds (at least $least expected)")
done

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
echo "soak: $hours h of game time (${seconds} s) in ${wall} s of wall-clock time"
echo "soak: $rounds rounds reached:${coverage%,}"
echo "soak: trace $lines lines, $warnings warnings, $errors errors; most frequent:"
{ grep -oE '"text":"(warning|error): ([^"\\]|\\.){0,90}' "$trace" || true; } | sed -e 's/"text":"//' -e 's/line [0-9]*/line N/' |
    cut -c1-72 | sort | uniq -c | sort -rn | head -5 | sed 's/^/soak:   /'
echo "soak: resident memory $count samples: ${base} kB after warm-up, ${late} kB in the second half, peak ${peak} kB, last ${last} kB"
if [ ${#failures[@]} -gt 0 ]; then
    keep=1
    for f in "${failures[@]}"; do echo "soak: FAILED: $f" >&2; done
    echo "soak: the script, trace and samples are kept in $work" >&2
    exit 1
fi
echo "soak: held"
