#!/usr/bin/env bash
# One entry point for players and developers:
#   ./shadeball.sh play [game options]   set up, build the release preset and start the game
#   ./shadeball.sh test                  set up, build and run every test (release, then asan)
#   ./shadeball.sh build [preset]        set up and build one preset (default release)
set -euo pipefail
cd "$(dirname "$0")"

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(nproc)"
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
    [ ${#presets[@]} -gt 0 ] || presets=(release asan)
    for preset in "${presets[@]}"; do
      build "$preset"
      ctest --preset "$preset" -j "$(nproc)"
    done
    ;;
  build)
    scripts/setup
    build "${1:-release}"
    ;;
  *)
    echo "usage: $0 play [game options] | test [preset...] | build [preset]" >&2
    exit 2
    ;;
esac
