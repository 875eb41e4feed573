#!/usr/bin/env bash
# Builds Highline with a CMake preset and runs every test:
#
#   scripts/test.sh [PRESET]     default (the default), asan, debug
#
# In order: a short kill trial of the preference store (scripts/kill-trials.sh) and a few seconds
# of each fuzz target (scripts/fuzz.sh, clang's libFuzzer; they have a build of their own), with a
# soak of one hour of game time beside them (a quarter of an hour for asan; scripts/soak.sh), then
# the unit and end-to-end tests (ctest; rendering tests under Xvfb when no display exists), and for the
# default build the browser build's tests (scripts/web.sh test). Missing Debian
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
    local name=$1 began=$SECONDS
    shift
    echo "== $name"
    "$@" || failed+=("$name")
    echo "== $name: $((SECONDS - began)) s"
}
# An hour of game time takes seconds in the default build but minutes under the sanitizers, so
# the asan build soaks a quarter of an hour to keep CI within its time. The soak is one process on
# one core: it runs beside the kill trials and the fuzz smoke, and its report follows theirs.
soak_hours=1
[ "$preset" = asan ] && soak_hours=0.25
soak_log=$(mktemp "${TMPDIR:-/tmp}/highline-soak-log.XXXXXX")
soak_began=$SECONDS
env BUILD="build/$preset" scripts/soak.sh "$soak_hours" >"$soak_log" 2>&1 &
soak_pid=$!
stage "kill trials" env BUILD="build/$preset" scripts/kill-trials.sh 30
stage "fuzz smoke" scripts/fuzz.sh 3
echo "== soak"
soak_status=0
wait "$soak_pid" || soak_status=$?
cat "$soak_log" && rm -f "$soak_log"
[ "$soak_status" -eq 0 ] || failed+=("soak")
echo "== soak: $((SECONDS - soak_began)) s"
run_ctest() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs"
    else
        ctest --preset "$preset" -j "$jobs"
    fi
}
stage "unit and end-to-end tests" run_ctest
# The browser build and its tests in headless Chromium (scripts/web.sh test), once: the sanitizer
# build's run leaves them to the default one.
if [ "$preset" = default ]; then stage "web" scripts/web.sh test; fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}" >&2
    exit 1
fi
