#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Vantage and runs the whole test
# suite. Render tests need a display: without one, a private Xvfb is started.
# --asan also builds and runs the suite under AddressSanitizer + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

ASAN=0
for a in "$@"; do
  case "$a" in
    --asan) ASAN=1 ;;
    *) echo "unknown option $a" >&2; exit 64 ;;
  esac
done

XVFB_PID=""
cleanup() { if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      break
    fi
  done
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
    sleep 0.1
  done
fi
export LIBGL_ALWAYS_SOFTWARE=1
# No sound device here: the game falls back to its silent mixer.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

JOBS="${JOBS:-$(nproc)}"
bash scripts/build.sh release
ctest --preset release -j "$JOBS"
if [ "$ASAN" = 1 ]; then
  bash scripts/build.sh asan
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$JOBS"
fi
