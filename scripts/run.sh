#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Vantage and starts it.
# Extra arguments go to the game, e.g. ./scripts/run.sh --level 3
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
GAME=build/release/app/vantage
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display found. Run the game headless instead, for example:"
  echo "  $GAME --headless --frames 600 --report json"
  echo "or start a virtual display first: Xvfb :99 & DISPLAY=:99 $GAME"
  exit 0
fi
exec "$GAME" "$@"
