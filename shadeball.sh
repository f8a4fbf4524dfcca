#!/usr/bin/env bash
# One entry point for players and developers:
#   ./shadeball.sh play [game options]   set up, build the release preset and start the game
#   ./shadeball.sh test [preset...|web]  set up, build and run every test (release, asan, then web)
#   ./shadeball.sh build [preset]        set up and build one preset (default release)
#   ./shadeball.sh web [--port N]        set up the browser toolchain (once), build, serve on 127.0.0.1
#   ./shadeball.sh web build             only build the page into build/web/
set -euo pipefail
cd "$(dirname "$0")"

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(nproc)"
}

# The browser build runs inside the toolchain's Debian 13 root (scripts/web-setup).
web_build() {
  scripts/web-setup
  scripts/web-setup run bash -c "cmake --preset web >/dev/null && cmake --build --preset web -j $(nproc)"
}

# The page's tests compare a match with the desktop's own picture of it: both builds.
web_test() {
  build release
  web_build
  (cd web/tests && { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error; })
  node web/tests/run.mjs build/web
}

command="${1:-play}"
shift || true
case "$command" in
  play)
    scripts/setup
    build release
    exec build/release/shadeball "$@"
    ;;
  test)
    scripts/setup
    presets=("$@")
    [ ${#presets[@]} -gt 0 ] || presets=(release asan web)
    for preset in "${presets[@]}"; do
      if [ "$preset" = web ]; then
        web_test
        continue
      fi
      build "$preset"
      ctest --preset "$preset" -j "$(nproc)"
    done
    ;;
  build)
    scripts/setup
    if [ "${1:-}" = web ]; then web_build; else build "${1:-release}"; fi
    ;;
  web)
    port=8080
    case "${1:-}" in
      build) web_build; exit ;;
      --port) port="${2:?--port needs a number}" ;;
      "") ;;
      *) echo "usage: $0 web [build | --port N]" >&2; exit 2 ;;
    esac
    web_build
    exec python3 web/serve.py build/web "$port"
    ;;
  *)
    echo "usage: $0 play [game options] | test [preset...|web] | build [preset] | web [build | --port N]" >&2
    exit 2
    ;;
esac
