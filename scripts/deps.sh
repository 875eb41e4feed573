#!/usr/bin/env bash
# Installs the Debian packages Highline needs, when any is missing (as root; otherwise it names
# them and exits 1).
#
#   scripts/deps.sh          what the game builds, plays and tests with
#   scripts/deps.sh fuzz     what the fuzz targets build with: clang and its libFuzzer
#   scripts/deps.sh test     both: what the test command needs
#   scripts/deps.sh --bench  what scripts/bench.sh measures with besides (an empty project of
#                            another engine as the anchor of the start-up and memory figures, GNU
#                            time for peak memory)
set -euo pipefail
build=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libglm-dev nlohmann-json3-dev
       libsdl2-dev libsdl2-mixer-dev libimgui-dev libbullet-dev libstb-dev libgl-dev libgl1-mesa-dri
       fonts-dejavu-core xvfb xauth)
fuzz=(cmake make pkg-config clang libclang-rt-dev libglm-dev nlohmann-json3-dev libbullet-dev)
case "${1:-}" in
    '') packages=("${build[@]}") ;;
    fuzz) packages=("${fuzz[@]}") ;;
    test) packages=("${build[@]}" "${fuzz[@]}") ;;
    --bench) packages=(godot3-server time) ;;
    *) echo "usage: scripts/deps.sh [fuzz|test|--bench]" >&2; exit 2 ;;
esac
missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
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
