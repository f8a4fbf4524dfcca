#!/bin/sh
# Regenerates the README screenshots with the headless binary: the menu, a match in progress
# after a pause and its countdown (scripts/replays/pause_resume.txt), a rally under the
# match's lights, the same match while paused, the end screen of an unattended match, and the
# lighting showcase (opened from the menu's button, and after a crate was pushed, with the
# lighting counters), the rally again under the "Lighting Sun" profile, the showcase under that
# profile, and the lighting inspector over the showcase.
# Usage: scripts/screenshots.sh [preset]   (default: release; the preset is built first)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-release}
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build "build/$preset" -j8 --target shadeball
out="$root/docs/screenshots"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
run() {
  "build/$preset/shadeball" --headless --fixed-dt 0.02 --seed 3 --resolution 1280x720 --data-dir "$data" "$@"
}
run --frames 30 --screenshot "$out/menu.png"
run --frames 470 --input scripts/replays/pause_resume.txt --screenshot "$out/match.png"
run --scene InGame --mode single --input scripts/replays/rally.txt --frames 268 --screenshot "$out/lights.png"
run --frames 240 --input scripts/replays/pause_resume.txt --screenshot "$out/pause.png"
run --scene InGame --mode single --frames 1500 --screenshot "$out/end.png"
run --frames 320 --input scripts/replays/menu_showcase.txt --screenshot "$out/showcase.png"
run --scene Showcase --input scripts/replays/showcase_push.txt --frames 230 --screenshot "$out/showcase_counters.png"
run --scene InGame --mode single --input scripts/replays/rally.txt --frames 268 --lighting-profile "Lighting Sun" \
  --screenshot "$out/sun.png"
run --scene Showcase --frames 300 --lighting-profile "Lighting Sun" --screenshot "$out/showcase_sun.png"
run --scene Showcase --input scripts/replays/showcase_inspector.txt --frames 300 --screenshot "$out/inspector.png"
echo "written: $out/inspector.png $out/menu.png $out/match.png $out/lights.png $out/pause.png $out/end.png $out/showcase.png $out/showcase_counters.png $out/sun.png $out/showcase_sun.png"
