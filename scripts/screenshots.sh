#!/usr/bin/env bash
# Regenerates the README's pictures (docs/splash.png, docs/modes.png, docs/mainmenu.png, docs/settings.png, docs/fail.png,
# docs/slackline-tutorial.png, docs/slackline-fall.png, docs/ropelab-side.png, docs/characters.png,
# docs/zipline-boost.png, docs/pause.png, docs/accessibility.png, docs/daily-ghost.png;
# 540 x 960; docs/overlay.png 1080 x 960) from the game itself: a fresh store (or, for the fall, a
# store past the tutorial), a fixed seed and frame time, drawn by Mesa's software renderer under
# Xvfb (when xvfb-run is there) so that every machine makes the same pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target highline
mkdir -p docs

# The store: fresh, unless STORE names a preference file to start from (it is copied, not changed).
shoot() {
    local file="$1"
    shift
    local store=(--fresh)
    if [ -n "${STORE:-}" ]; then
        cp "$STORE" "$scratch/prefs.json"
        store=(--prefs "$scratch/prefs.json")
    fi
    if command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 \
            build/default/highline "${store[@]}" --seed 1 --screen 540x960 "$@" --screenshot "$file"
    else
        build/default/highline "${store[@]}" --seed 1 --screen 540x960 "$@" --screenshot "$file"
    fi
    echo "wrote $file"
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Two slackline runs completed: past the tutorial, so a walker left alone falls.
printf '{"version":1,"ints":{"PP":1,"SL_Tutorial":2}}\n' > "$scratch/past-tutorial.json"

shoot docs/splash.png --seconds 1
shoot docs/modes.png --scene 1 --seconds 1
shoot docs/mainmenu.png --scene 2 --seconds 2
shoot docs/settings.png --scene 2 --seconds 2 --script scripts/settings.script
# A real fall past the tutorial, as a player meets the fail card (no development labels on it).
STORE="$scratch/past-tutorial.json" shoot docs/fail.png --scene 2 --seconds 13 --script scripts/slackline-play.script
shoot docs/pause.png --scene 2 --seconds 2.2 --script scripts/pause.script
shoot docs/accessibility.png --scene 2 --seconds 1.8 --script scripts/accessibility.script
# Play pressed, then no hand: the tutorial's hint as the walker tips, and the fall after it.
shoot docs/slackline-tutorial.png --scene 2 --seconds 9.1 --script scripts/slackline-play.script
STORE="$scratch/past-tutorial.json" shoot docs/slackline-fall.png --scene 2 --seconds 9.85 --script scripts/slackline-play.script
shoot docs/ropelab-side.png --scene 3 --seconds 10 --script scripts/ropelab-side.script
shoot docs/characters.png --scene 4 --seconds 3 --script scripts/characters.script
# The first zipline run, played by the autoplay hand: just after the boost on the second line, a
# crate about to be smashed and more hurdles ahead.
shoot docs/zipline-boost.png --autoplay --remote-config scripts/zipline-remote.json --seconds 18.3
# The daily course of a fixed day: a first attempt played with the keys, then the autoplay hand's
# attempt beside that one's ghost.
printf '{"version":1,"ints":{"PP":1}}\n' > "$scratch/daily.json"
mkdir -p "$scratch/daily" && cp "$scratch/daily.json" "$scratch/daily/prefs.json"
build/default/highline --headless --prefs "$scratch/daily/prefs.json" --seed 1 --autoplay-keys --daily --date 2027-01-04 >/dev/null
cp "$scratch/daily/replays/ghost-2027-01-04-slackline.ghost" "$scratch/first-attempt.ghost"
shoot docs/daily-ghost.png --autoplay --daily --date 2027-01-04 --ghost "$scratch/first-attempt.ghost" --seconds 30
shoot docs/overlay.png --scene 3 --development --inspect SlacklineRope --seconds 4 --screen 1080x960
