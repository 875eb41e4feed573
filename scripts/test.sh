#!/usr/bin/env bash
# Builds Highline with a CMake preset and runs every test:
#
#   scripts/test.sh [PRESET]     default (the default), asan, debug
#
# In order: a short kill trial of the preference store (scripts/kill-trials.sh), a soak of one
# hour of game time (a quarter of an hour for asan; scripts/soak.sh), a few seconds of each fuzz
# target (scripts/fuzz.sh, clang's libFuzzer; they have a build of their own), then the unit and
# end-to-end tests (ctest; rendering tests under Xvfb when no display exists). Missing Debian
# packages, clang among them, are installed first (scripts/deps.sh test, as root). It exits 1 when
# any of them failed.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
case "$preset" in
    default | asan | debug) ;;
    *) echo "usage: scripts/test.sh [default|asan|debug]" >&2; exit 2 ;;
esac
jobs=$(nproc)
scripts/deps.sh test
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"

failed=()
stage() {
    local name=$1
    shift
    echo "== $name"
    "$@" || failed+=("$name")
}
stage "kill trials" env BUILD="build/$preset" scripts/kill-trials.sh 30
# An hour of game time takes seconds in the default build but minutes under the sanitizers, so
# the asan build soaks a quarter of an hour to keep CI within its time.
soak_hours=1
[ "$preset" = asan ] && soak_hours=0.25
stage "soak" env BUILD="build/$preset" scripts/soak.sh "$soak_hours"
stage "fuzz smoke" scripts/fuzz.sh 3
echo "== unit and end-to-end tests"
run_ctest() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs"
    else
        ctest --preset "$preset" -j "$jobs"
    fi
}
run_ctest || failed+=("ctest")
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}" >&2
    exit 1
fi
