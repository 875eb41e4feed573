#!/usr/bin/env bash
# Measures Highline's performance figures on this machine and prints the table of
# docs/performance.md: each figure, its anchor (a goal, or an empty Godot 3 project measured side by
# side), their ratio and the command that measures it. With --write the table in
# docs/performance.md is replaced by the one measured here.
#
#   scripts/bench.sh [--write] [--quick]
#
# CORES (default 0,1) are the cores the window runs and the renderer's threads may use (the game
# chooses its software rasteriser's threads for them; the off-screen drawing gets one, as the
# game's choice for two cores);
# BENCH_CORE (default the first of them) runs the micro-benchmarks; the start-up pairs, peak memory
# and headless runs run on CORES too. JOBS (default all cores) builds. --quick shortens every
# measurement (for a check that the script works, not for figures).
set -euo pipefail
cd "$(dirname "$0")/.."

write=0
quick=0
for arg in "$@"; do
    case "$arg" in
        --write) write=1 ;;
        --quick) quick=1 ;;
        *) echo "usage: scripts/bench.sh [--write] [--quick]" >&2; exit 2 ;;
    esac
done

CORES=${CORES:-0,1}
BENCH_CORE=${BENCH_CORE:-${CORES%%[,-]*}}
reps=7; pairs=21; runs=5; window_seconds=60
if [ $quick = 1 ]; then reps=2; pairs=3; runs=1; window_seconds=14; fi

scripts/deps.sh
scripts/deps.sh --bench || echo "bench: without the optional packages some anchors are left out" >&2
cmake --preset default >/dev/null
cmake --build --preset default -j "${JOBS:-$(nproc)}" --target highline highline_bench highline_tests >/dev/null

B=build/default/highline
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows=()

row() { rows+=("| $1 | $2 | $3 | $4 | \`$5\` |"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "-" && b != "-" && b > 0) printf "%.2f", a / b; else printf "-" }'; }
# Nearest-rank percentile of the numbers on standard input.
percentile() { sort -g | awk -v p="$1" '{ v[NR] = $1 } END { if (NR == 0) { printf "-"; exit } i = int((p * NR + 99) / 100); if (i < 1) i = 1; printf "%.2f", v[i] }'; }
have() { command -v "$1" >/dev/null 2>&1; }
in_window() { if have xvfb-run; then xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; else "$@"; fi; }

# --- micro-benchmarks (Google Benchmark): the smallest time over the repetitions --------------------
bench() {  # FILTER [UNIT]: prints the least real time of the one benchmark FILTER selects, in UNIT
    taskset -c "$BENCH_CORE" build/default/highline_bench --benchmark_filter="$1" --benchmark_repetitions=$reps \
        --benchmark_format=csv 2>/dev/null |
        awk -F, -v unit="${2:-us}" '
            /^"/ && $1 !~ /_(mean|median|stddev|cv)"$/ {
                t = $3; u = $5; gsub(/"/, "", u)
                f = (u == "ns") ? 1e-3 : (u == "us") ? 1 : (u == "ms") ? 1e3 : 1e6
                t = t * f / ((unit == "ns") ? 1e-3 : (unit == "ms") ? 1e3 : 1)
                if (best == "" || t < best) best = t
            }
            END { if (best == "") printf "-"; else printf (best < 10 ? "%.2f" : "%.1f"), best }'
}
bench_row() {  # LABEL FILTER UNIT GOAL
    local v; v=$(bench "$2" "$3")
    [ "$v" = "-" ] && return 0
    local unit=$3
    [ "$unit" = us ] && unit="µs"
    row "$1" "$v $unit" "$4 $unit (goal)" "$(ratio "$v" "$4")" "build/default/highline_bench --benchmark_filter='$2'"
}
bench_row "Rope reshape with its mesh rebuilt (596 vertices)" '^BM_RopeReshapeWithMeshRebuild$' us 10
bench_row "Spline distance sample" '^BM_SplineDistanceSample$' ns 50
bench_row "Logic frame, slackline run, the tutorial level" '^BM_SlacklineLogicFrameOnTheRope/0$' us 80
bench_row "Logic frame, slackline run, level 2 (the bird, gusts)" '^BM_SlacklineLogicFrameOnTheRope/2$' us 80
bench_row "Logic frame, zipline run" '^BM_ZiplineLogicFrameOnTheLines/0$' us 80
bench_row "Logic frame, zipline run, boosting" '^BM_ZiplineLogicFrameOnTheLines/1$' us 80
bench_row "Logic frame, zipline end screen from 3 s after a crash (the ragdoll asleep)" '^BM_ZiplineLogicFrameOnTheEndScreenAfterACrash$' us 10
bench_row "Animator evaluation, 20 bones, IK" '^BM_AnimatorEvaluationOf20BoneCharacter$' us 5
bench_row "Ragdoll step, 11 bodies" '^BM_RagdollStepOnStaticColliders$' us 28
bench_row "Daily ghost: posing the walker's ghost, 21 parts (each frame it plays)" '^BM_GhostPoseOfTheWalker$' us 1
bench_row "Daily ghost: one pose sample of the walker (10 a second while recording)" '^BM_PoseTrackSampleOfTheWalker$' us 1
v=$(bench '^BM_StepThroughFiftyTriggers$' us)
[ "$v" != "-" ] && row "Physics step of a body sweeping through 50 triggers" "$v µs" "-" "-" \
    "build/default/highline_bench --benchmark_filter='^BM_StepThroughFiftyTriggers\$'"

# The arc-length error: the worst over the spline tests' shapes, as the test prints it.
arc=$({ build/default/highline_tests --gtest_filter='SplineTest.ADistanceSample*' 2>/dev/null || true; } |
      sed -n 's/.*worst error of a distance sample \([0-9.e+-]*\) of the length.*/\1/p' | head -n1)
[ -n "$arc" ] && row "Arc-length error of a distance sample (of the length)" "$arc" "1e-4 (goal)" "$(ratio "$arc" 0.0001)" \
    "build/default/highline_tests --gtest_filter='SplineTest.ADistanceSample*'"

# --- start-up: to the end of the splash's first frame, headless, against an empty Godot 3 project -
godot_project="$work/empty-godot"
if have godot3-server; then
    mkdir -p "$godot_project"
    printf 'config_version=4\n\n[application]\nconfig/name="Empty"\nrun/main_scene="res://main.tscn"\n' > "$godot_project/project.godot"
    printf '[gd_scene load_steps=2 format=2]\n\n[ext_resource path="res://main.gd" type="Script" id=1]\n\n[node name="Main" type="Node"]\nscript = ExtResource( 1 )\n' > "$godot_project/main.tscn"
    printf 'extends Node\n\nfunc _process(_delta):\n\tget_tree().quit()\n' > "$godot_project/main.gd"
    godot3-server --path "$godot_project" >/dev/null 2>&1 || true  # its first run imports the project
fi
: > "$work/start-hl"; : > "$work/start-godot"
# Pairs side by side, in a shell pinned to CORES (so no taskset process is timed); the clock is read
# without a subshell, so each figure is the program's own launch to exit.
(
    taskset -pc "$CORES" "$BASHPID" >/dev/null 2>&1 || true
    for _ in $(seq "$pairs"); do
        t0=$EPOCHREALTIME; "$B" --headless --fresh --frames 1 >/dev/null 2>&1; t1=$EPOCHREALTIME
        echo "$t0 $t1" >> "$work/start-hl"
        if have godot3-server; then
            t0=$EPOCHREALTIME; godot3-server --path "$godot_project" >/dev/null 2>&1; t1=$EPOCHREALTIME
            echo "$t0 $t1" >> "$work/start-godot"
        fi
    done
)
millis() { tr ',' '.' | awk '{ printf "%.2f\n", ($2 - $1) * 1000 }'; }
start_hl=$(millis < "$work/start-hl" | percentile 50)
start_godot=$(millis < "$work/start-godot" | percentile 50)
row "Start-up to the first frame of the splash, headless (median of $pairs pairs)" "$start_hl ms" \
    "$([ "$start_godot" = "-" ] && echo "no godot3-server" || echo "$start_godot ms (empty Godot 3 project)")" \
    "$(ratio "$start_hl" "$start_godot")" "$B --headless --fresh --frames 1"

if [ -x /usr/bin/time ]; then
    peak() { taskset -c "$CORES" /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n1 | awk '{ printf "%.1f", $1 / 1024 }'; }
    mem_godot="-"
    have godot3-server && mem_godot=$(peak godot3-server --path "$godot_project")
    anchor=$([ "$mem_godot" = "-" ] && echo "no godot3-server" || echo "$mem_godot MB (empty Godot 3 project)")
    mem_hl=$(peak "$B" --headless --fresh --frames 1)
    row "Peak memory (max RSS) to the first frame of the splash, headless" "$mem_hl MB" "$anchor" \
        "$(ratio "$mem_hl" "$mem_godot")" "/usr/bin/time -f %M $B --headless --fresh --frames 1"
    mem_hl=$(peak "$B" --headless --fresh --autoplay)
    row "Peak memory (max RSS) of a whole autoplay run, headless" "$mem_hl MB" "$anchor" \
        "$(ratio "$mem_hl" "$mem_godot")" "/usr/bin/time -f %M $B --headless --fresh --autoplay"
fi

# --- the mini-games' runs: headless speed, and the window's frame times under Xvfb -----------------
autoplay=0
help=$("$B" --help)
[[ $help == *--autoplay* ]] && autoplay=1

# A run of a mini-game (0 slackline, 1 zipline) from a store of its own: the stored level picks it.
run_prefs() { printf '{"version":1,"ints":{"PP":1,"LevelId":%s}}\n' "$1" > "$work/prefs-$1.json"; echo "$work/prefs-$1.json"; }
first_t() { { grep -m1 "$2" "$1" || true; } | sed -n 's/.*"t":\([0-9.]*\).*/\1/p'; }

measure_run() {  # NAME LEVEL
    local name=$1 level=$2 trace="$work/$1.trace" prefs t0 t1 game start end
    # The median of a few runs: a run saves the preferences with fsync, which a busy disk can
    # hold up for a large part of a second.
    : > "$work/$name.walls"
    for _ in $(seq "$runs"); do
        prefs=$(run_prefs "$level")
        t0=$EPOCHREALTIME; taskset -c "$CORES" "$B" --headless --prefs "$prefs" --autoplay --trace "$trace" >/dev/null 2>&1 || true
        t1=$EPOCHREALTIME
        echo "$t0 $t1" | tr ',' '.' | awk '{ printf "%.3f\n", ($2 - $1) * 1000 }' >> "$work/$name.walls"
    done
    local wall; wall=$(percentile 50 < "$work/$name.walls")  # ms
    start=$(first_t "$trace" '"ev":"show","obj":"GamePlayScreen"')
    end=$(first_t "$trace" '"ev":"show","obj":"Level\(Complete\|Fail\)Screen"')
    if [ -z "$start" ] || [ -z "$end" ]; then
        echo "bench: no $name run in this build (its autoplay never reached an end screen)" >&2
        return 0
    fi
    game=$(tail -n1 "$trace" | sed -n 's/.*"t":\([0-9.]*\).*/\1/p')
    game=$(awk -v g="$game" 'BEGIN { printf "%.1f", g }')
    local speed; speed=$(awk -v g="$game" -v w="$wall" 'BEGIN { printf "%.0f", g * 1000 / w }')
    row "Headless speed, a whole $name autoplay run ($game s of game; median of $runs)" "${speed}x real time" "200x (goal)" \
        "$(ratio "$speed" 200)" "$B --headless --prefs P --autoplay --trace T  (P: LevelId $level)"

    # The window: the same run in real time, software-drawn on $CORES, frames of the run itself.
    local log="$work/$name.frames" from to
    prefs=$(run_prefs "$level")
    in_window env -u LP_NUM_THREADS LIBGL_ALWAYS_SOFTWARE=1 taskset -c "$CORES" "$B" --prefs "$prefs" --autoplay \
        --screen 540x960 --seconds "$(awk -v e="$end" -v q="$quick" -v w="$window_seconds" 'BEGIN { s = e + 2; if (q && s > w) s = w; printf "%.0f", s }')" \
        --frame-times "$log" >"$work/$name.window" 2>&1 || true
    from=$(awk -v s="$start" 'BEGIN { printf "%.1f", s + 1 }')
    to=$(awk -v e="$end" 'BEGIN { printf "%.1f", e - 1 }')
    awk -v a="$from" -v b="$to" '!/^#/ && $2 >= a && $2 <= b { print $3 }' "$log" > "$work/$name.busy"
    awk -v a="$from" -v b="$to" '!/^#/ && $2 >= a && $2 <= b { print $6 }' "$log" > "$work/$name.cpu"
    if [ ! -s "$work/$name.busy" ]; then
        echo "bench: the $name window run logged no frames (see $work/$name.window)" >&2
        return 0
    fi
    local median p95 slow aa threads
    median=$(percentile 50 < "$work/$name.busy"); p95=$(percentile 95 < "$work/$name.busy")
    slow=$(awk '$1 > 16.7 { n++ } END { printf "%.1f", (NR > 0 ? 100 * n / NR : 0) }' "$work/$name.busy")
    aa=$(sed -n 's/^highline: anti-aliasing: \([^(;]*\).*/\1/p' "$work/$name.window" | head -n1 | sed 's/ *$//')
    threads=$(sed -n 's/^highline: software renderer threads: \([0-9]*\).*/\1/p' "$work/$name.window" | head -n1)
    local cmd="xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 taskset -c $CORES $B --prefs P --autoplay --frame-times F"
    local what="$name run, 540 x 960, 2 cores, software ($aa, ${threads:-?} rasteriser thread(s))"
    row "Window frame, $what: median" "$median ms" "8.3 ms (goal, 120 Hz)" "$(ratio "$median" 8.3)" "$cmd"
    row "Window frame, $what: 95th percentile" "$p95 ms" "12 ms (goal)" "$(ratio "$p95" 12)" "$cmd"
    row "Window frame, $what: frames over 16.7 ms" "$slow %" "-" "-" "$cmd"
    row "Window frame, $what: processor time a frame, all threads (median)" "$(percentile 50 < "$work/$name.cpu") ms" "-" "-" "$cmd"
}

if [ $autoplay = 1 ]; then
    measure_run slackline 0
    measure_run zipline 1
else
    echo "bench: this build has no --autoplay: the window is measured on the gameplay scene's main menu" >&2
    log="$work/menu.frames"
    in_window env LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 taskset -c "$CORES" "$B" --fresh --scene 2 --screen 540x960 \
        --seconds 15 --frame-times "$log" >/dev/null 2>&1 || true
    awk '!/^#/ && $2 >= 3 { print $3 }' "$log" > "$work/menu.busy"
    median=$(percentile 50 < "$work/menu.busy"); p95=$(percentile 95 < "$work/menu.busy")
    cmd="xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 taskset -c $CORES $B --fresh --scene 2 --frame-times F"
    row "Window frame, gameplay main menu, 2 cores, software: median" "$median ms" "16.7 ms (60 Hz)" "$(ratio "$median" 16.7)" "$cmd"
    row "Window frame, gameplay main menu, 2 cores, software: 95th percentile" "$p95 ms" "20 ms (goal)" "$(ratio "$p95" 20)" "$cmd"
fi

# --- still screens: the processor time of the window, against a trivial clear-and-swap window -----
# measured on the same cores just before (scripts/measure-cpu.sh; both at 30 frames a second).
if have xvfb-run && have sdl2-config && have cc; then
    span=10
    [ $quick = 1 ] && span=3
    cpu_of() { CORES="$CORES" BINARY="$B" scripts/measure-cpu.sh "$1" "$span" 2>/dev/null | sed -n 's/.*: \([0-9.]*\)% of one core$/\1/p'; }
    trivial=$(cpu_of trivial)
    row "Processor time, a trivial clear-and-swap window, 30 fps, 2 cores, software" "${trivial:--} %" "-" "-" "scripts/measure-cpu.sh trivial"
    for screen in "mode:the mode menu" "menu:the gameplay menu" "settings:the settings screen" "pause:the pause panel" "attract:the attract demo"; do
        v=$(cpu_of "${screen%%:*}")
        [ -z "$v" ] && continue
        row "Processor time, ${screen#*:}, 540 x 960, 2 cores, software (of one core)" "$v %" "2 x $trivial % (the trivial window)" \
            "$(awk -v a="$v" -v b="$trivial" 'BEGIN { if (b > 0) printf "%.2f", a / (2 * b); else printf "-" }')" "scripts/measure-cpu.sh ${screen%%:*}"
    done
fi

# Drawing alone, off screen, by anti-aliasing mode: steadier than the window's figures on a busy machine.
if have xvfb-run; then
    draw_edge=$(in_window env LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 taskset -c "$CORES" build/default/highline_bench \
        --benchmark_filter='^BM_GameplayFrameDrawing/aa:2/scale%:100' --benchmark_repetitions=$reps --benchmark_format=csv 2>/dev/null |
        awk -F, '/^"/ && $1 !~ /_(mean|median|stddev|cv)"$/ { if (b == "" || $3 < b) b = $3 } END { if (b == "") printf "-"; else printf "%.2f", b }')
    [ "$draw_edge" != "-" ] && row "Drawing a slackline frame off screen, edge filter, 2 cores, software, 2 rasteriser threads (least of $reps)" "$draw_edge ms" \
        "16.7 ms (60 Hz)" "$(ratio "$draw_edge" 16.7)" "xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 taskset -c $CORES build/default/highline_bench --benchmark_filter=Drawing"
fi

table=$(
    echo "| Figure | Highline | Anchor | Ratio | Command |"
    echo "|---|---|---|---|---|"
    printf '%s\n' "${rows[@]}"
)
echo "$table"
echo
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores ($(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)), load average $(cut -d' ' -f1-3 /proc/loadavg)."

if [ $write = 1 ]; then
    doc=docs/performance.md
    TABLE="$table" awk '
        /<!-- bench:begin -->/ { print; print ENVIRON["TABLE"]; skip = 1; next }
        /<!-- bench:end -->/ { skip = 0 }
        !skip { print }' "$doc" > "$work/doc" && cp "$work/doc" "$doc"
    echo "wrote the table into $doc"
fi
