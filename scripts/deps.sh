#!/usr/bin/env bash
# Installs the Debian packages Highline builds and tests with, when any is missing.
# With --bench: what scripts/bench.sh measures with besides (an empty Godot 3 project as the anchor
# of the start-up and memory figures, GNU time for peak memory).
set -euo pipefail
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libglm-dev nlohmann-json3-dev
          libsdl2-dev libsdl2-mixer-dev libimgui-dev libbullet-dev libstb-dev libgl-dev libgl1-mesa-dri
          fonts-dejavu-core xvfb xauth)
[ "${1:-}" = "--bench" ] && packages=(godot3-server time)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Highline needs these Debian packages: ${missing[*]}" >&2
    echo "Install them as root: apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y --no-install-recommends "${missing[@]}" || { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
