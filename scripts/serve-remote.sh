#!/usr/bin/env bash
# Serves the sample remote documents of assets/remote on this machine only, so
# a run can fetch them:
#   ./scripts/serve-remote.sh [PORT]            (default 8765)
#   vantage --verbose --config-url http://127.0.0.1:8765/full/
#   vantage --verbose --config-url http://127.0.0.1:8765/india-off/ --location-url http://127.0.0.1:8765/india-off/
#   vantage --verbose --switches-url http://127.0.0.1:8765/switches.json
# Each folder holds one rule: full, ads-off, india-off, malformed, more-games.
set -euo pipefail
cd "$(dirname "$0")/../assets/remote"
PORT="${1:-8765}"
echo "serving $(pwd) on http://127.0.0.1:${PORT}/ (Ctrl-C stops)"
exec python3 -m http.server "$PORT" --bind 127.0.0.1
