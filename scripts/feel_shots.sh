#!/usr/bin/env bash
# Retakes the README's pictures of play from the scripted runs in tests/data
# (window build, fixed steps, so every frame is the same on every machine):
# the scope on level 2's first target, the hit marker just after that kill,
# level 3 with its controls while the gunmen wear the health down, level 3's
# gunman scoped in as he fires over his barrier, the bullet camera at the
# impact of level 3's last shot, the end panel of the won level 2 and of
# level 3 lost to the gunmen.
#
#   bash scripts/feel_shots.sh          (after bash scripts/build.sh release)
#
# Without a display it starts its own Xvfb on :${SHOTS_DISPLAY:-198}.
# The frames are where the scripted wins put each moment; re-pick them when a
# timeline is re-planned.
set -euo pipefail
cd "$(dirname "$0")/.."
GAME=build/release/app/vantage
[ -x "$GAME" ] || { echo "build the release preset first" >&2; exit 1; }
started=""
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=":${SHOTS_DISPLAY:-198}"
  Xvfb "$DISPLAY" -screen 0 1280x720x24 >/dev/null 2>&1 &
  started=$!
  sleep 2
fi
data=$(mktemp -d)
trap 'rm -rf "$data"; [ -n "$started" ] && kill "$started"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

shot() {  # picture level timeline frame
  rm -rf "$data/store"
  "$GAME" --level "$2" --seed 1 --input "tests/data/$3" --frames "$4" --window 1280x720 \
    --screenshot "docs/screenshots/$1" --data-dir "$data/store" >/dev/null 2>&1
  echo "docs/screenshots/$1"
}
shot scope.png 2 win_level2.json 367
shot hitmarker.png 2 win_level2.json 376
shot level3.png 3 die_level3.json 600
shot shooter.png 3 win_level3.json 575
shot bulletcam.png 3 win_level3.json 2174
shot panel-complete.png 2 win_level2.json 1560
shot panel-fail.png 3 die_level3.json 2540
