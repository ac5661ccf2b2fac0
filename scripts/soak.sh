#!/usr/bin/env bash
# Soak test: N headless level attempts with random play, each from the store
# the previous one left, checked after every attempt (see scripts/soak.py).
#
#   bash scripts/soak.sh N [--preset asan|release|debug] [--seed S] [--frames MIN-MAX] [--no-build]
#
# The sanitizer build (asan) is the default, so a sanitizer report fails it.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/soak.sh N [--preset asan|release|debug] [--seed S] [--frames MIN-MAX] [--no-build]" >&2
  exit 64
}
[ $# -ge 1 ] || usage
ATTEMPTS="$1"; shift
[[ "$ATTEMPTS" =~ ^[0-9]+$ ]] && [ "$ATTEMPTS" -ge 2 ] || usage
PRESET=asan
BUILD=1
EXTRA=()
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) PRESET="${2:-}"; [ -n "$PRESET" ] || usage; shift 2 ;;
    --seed) EXTRA+=(--seed "${2:-}"); shift 2 ;;
    --frames)
      [[ "${2:-}" =~ ^([0-9]+)-([0-9]+)$ ]] || usage
      EXTRA+=(--min-frames "${BASH_REMATCH[1]}" --max-frames "${BASH_REMATCH[2]}"); shift 2 ;;
    --no-build) BUILD=0; shift ;;
    *) usage ;;
  esac
done

if [ "$BUILD" -eq 1 ]; then
  bash scripts/setup.sh >/dev/null
  bash scripts/build.sh "$PRESET" >/dev/null
fi
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
exec python3 scripts/soak.py "$ATTEMPTS" --binary "build/$PRESET/app/vantage" \
  --keep "build/$PRESET/soak-failures" "${EXTRA[@]}"
