#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang's libFuzzer under address and undefined-behaviour
# sanitizers) and runs them all side by side.
#
#   scripts/fuzz.sh [SECONDS]          each target for SECONDS (default 60)
#   scripts/fuzz.sh --runs N           each target for N executions
#   scripts/fuzz.sh ... TARGET...      only these (float_chars, ghost_file, input_script, prefs_codec, remote_config, url)
#
# The seeds in fuzz/corpus/TARGET are only read; inputs that reach new code are kept in
# build/fuzz/corpus/TARGET for the next run. A finding stops that target, keeps its input in
# build/fuzz/findings/ and makes the script exit 1. Each target's log is in build/fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
runs=
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=${2:?--runs needs a number of executions}; shift 2 ;;
        --help|-h) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        [0-9]*) seconds=$1; shift ;;
        *) targets+=("$1"); shift ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(float_chars ghost_file input_script prefs_codec remote_config url)

scripts/deps.sh fuzz
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is not installed; the fuzz targets cannot be built" >&2
    exit 1
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

out=build/fuzz
if [ -n "$runs" ]; then limit=(-runs="$runs"); logs=$out/logs/$runs-runs; else limit=(-max_total_time="$seconds"); logs=$out/logs/$seconds-seconds; fi
mkdir -p "$logs" "$out/findings"
pids=()
for t in "${targets[@]}"; do
    [ -x "$out/fuzz/fuzz_$t" ] || { echo "fuzz: no target named $t" >&2; exit 2; }
    mkdir -p "$out/corpus/$t"
    dict=()
    case "$t" in
        prefs_codec|remote_config) dict=(-dict=fuzz/json.dict) ;;
        input_script) dict=(-dict=fuzz/input_script.dict) ;;
        url) dict=(-dict=fuzz/url.dict) ;;
    esac
    "$out/fuzz/fuzz_$t" "${limit[@]}" "${dict[@]}" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$out/findings/$t-" "$out/corpus/$t" "fuzz/corpus/$t" >"$logs/$t.log" 2>&1 &
    pids+=($!)
done

status=0
printf '%-14s %12s %8s %10s %8s  %s\n' target executions seconds "per second" corpus result
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    result=ok
    wait "${pids[$i]}" || { result="FINDING (see $logs/$t.log)"; status=1; }
    log=$logs/$t.log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    corpus=$(grep -o 'corp: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    printf '%-14s %12s %8s %10s %8s  %s\n' "$t" "${execs:-?}" "${time:-?}" "${rate:-?}" "${corpus:-?}" "$result"
done
exit $status
