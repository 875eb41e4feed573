#!/usr/bin/env bash
# Builds Highline and plays it: a window where a display exists, otherwise a headless demo run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target highline
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/default/highline "$@"
fi
echo "No display found: running the headless demo (trace on standard output)."
exec build/default/highline --headless --fresh --seconds 12 --script scripts/demo.script --trace - "$@"
