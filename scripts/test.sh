#!/usr/bin/env bash
# Builds Highline and runs every test (rendering tests under Xvfb when no display exists).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset default -j "$(nproc)"
fi
exec ctest --preset default -j "$(nproc)"
