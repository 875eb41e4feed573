#!/usr/bin/env bash
# Installs the Debian packages Highline needs, when any is missing (as root; otherwise it names
# them and exits 1).
#
#   scripts/deps.sh          what the game builds, plays and tests with
#   scripts/deps.sh fuzz     what the fuzz targets build with: clang and its libFuzzer
#   scripts/deps.sh test     both: what the test command needs
#   scripts/deps.sh web      what the browser build and its tests need: Debian's emscripten and
#                            chromium, node and npm where the machine has none, and a deb-src line
#                            for Debian's own suites so that the build fetches Bullet's and Dear
#                            ImGui's source packages (apt-get source)
#   scripts/deps.sh --bench  what scripts/bench.sh measures with besides (an empty project of
#                            another engine as the anchor of the start-up and memory figures, GNU
#                            time for peak memory)
set -euo pipefail
build=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libglm-dev nlohmann-json3-dev
       libsdl2-dev libsdl2-mixer-dev libimgui-dev libbullet-dev libstb-dev libgl-dev libgl1-mesa-dri
       fonts-dejavu-core xvfb xauth)
fuzz=(cmake make pkg-config clang libclang-rt-dev libglm-dev nlohmann-json3-dev libbullet-dev)
web=(cmake make emscripten chromium dpkg-dev libglm-dev nlohmann-json3-dev libgl-dev libstb-dev fonts-dejavu-core)
# A machine may bring its own node and npm (not Debian's, which then conflict); take Debian's only
# where there are none.
command -v node >/dev/null || web+=(nodejs)
command -v npm >/dev/null || web+=(npm)
case "${1:-}" in
    '') packages=("${build[@]}") ;;
    fuzz) packages=("${fuzz[@]}") ;;
    test) packages=("${build[@]}" "${fuzz[@]}") ;;
    web) packages=("${web[@]}") ;;
    --bench) packages=(godot3-server time) ;;
    *) echo "usage: scripts/deps.sh [fuzz|test|web|--bench]" >&2; exit 2 ;;
esac
# Source packages come from the suites the machine installs from: a deb-src twin of each deb entry.
deb_src_missing() {
    [ "${1:-}" = web ] || return 1
    grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 1
    return 0
}
add_deb_src() {
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >/etc/apt/sources.list.d/highline-deb-src.sources
    fi
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/highline-deb-src.list
    fi
}
need_src=0
deb_src_missing "${1:-}" && need_src=1
missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ "$need_src" -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    [ ${#missing[@]} -eq 0 ] || echo "Highline needs these Debian packages: ${missing[*]}" >&2
    [ ${#missing[@]} -eq 0 ] || echo "Install them as root: apt-get install -y ${missing[*]}" >&2
    [ "$need_src" -eq 0 ] || echo "The web build fetches source packages: add deb-src lines for the machine's suites (as root: scripts/deps.sh web)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ "$need_src" -eq 1 ]; then
    echo "Adding deb-src lines for the machine's suites"
    add_deb_src
    apt-get update
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
apt-get install -y --no-install-recommends "${missing[@]}" || { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
