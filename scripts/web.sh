#!/usr/bin/env bash
# The game in the browser (WebAssembly and WebGL 2; the web preset, Debian's emscripten):
#
#   scripts/web.sh [build]             builds the site into build/web/site (installs what it needs
#                                      first: scripts/deps.sh web, as root)
#   scripts/web.sh serve [PORT] [ADDR] builds, then serves the site on 127.0.0.1:PORT (8080); give
#                                      an ADDR such as 0.0.0.0 to let a phone on the same network in
#   scripts/web.sh test                builds, then runs the browser tests in headless Chromium
#                                      (pictures of the page in build/web/shots)
#                                      (tests/web/run.mjs; the desktop build's traces are the
#                                      reference, so build/default is built first when missing)
#   scripts/web.sh figures FILE        the tests, then the page's frame times while each mini-game
#                                      plays, as JSON in FILE (docs/performance.md)
#   scripts/web.sh icons               remakes web/icon-*.png from the desktop build's picture of
#                                      the walker on the rope (needs a display or xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

build() {
    scripts/deps.sh web
    cmake --preset web >/dev/null
    cmake --build --preset web -j "$jobs" --target highline_web highline_node
}
browser_tools() {
    # playwright-core at the version package-lock.json pins; it drives Debian's chromium and never
    # downloads a browser of its own.
    if [ ! -d tests/web/node_modules/playwright-core ]; then
        (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    fi
}
desktop() {
    if [ ! -x build/default/highline ]; then
        cmake --preset default >/dev/null
        cmake --build --preset default -j "$jobs" --target highline
    fi
}
run_tests() {
    build
    browser_tools
    desktop
    node tests/web/run.mjs --site build/web/site --node build/web/highline_node.js --desktop build/default/highline "$@"
}

case "${1:-build}" in
    build) build ;;
    serve)
        build
        port=${2:-8080}
        address=${3:-127.0.0.1}
        echo "Highline: http://$address:$port/ (Ctrl-C stops it)"
        exec python3 -m http.server --bind "$address" --directory build/web/site "$port"
        ;;
    test) mkdir -p build/web/shots && run_tests --shots build/web/shots ;;
    figures) run_tests --figures "${2:?figures needs a FILE}" ;;
    icons)
        desktop
        browser_tools
        shot=$(mktemp --suffix=.png)
        prefs=$(mktemp -d)
        run=(build/default/highline --autoplay --seed 1 --fresh --prefs "$prefs/prefs" --seconds 14 --screen 512x512 --screenshot "$shot")
        if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 "${run[@]}"); fi
        "${run[@]}"
        node tests/web/icons.mjs "$shot" web
        rm -rf "$shot" "$prefs"
        ;;
    *) sed -n '2,/^set -euo/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
esac
