#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Vantage and runs the whole test
# suite. By default the suite runs in the sanitizer build (ASan + UBSan), the
# strictest check; `--preset release` or `--preset debug` runs it elsewhere.
# Render tests need a display: without one, a private Xvfb is started.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

PRESET=asan
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) PRESET="${2:?--preset needs release, debug or asan}"; shift 2 ;;
    *) echo "unknown option $1 (use --preset release|debug|asan)" >&2; exit 64 ;;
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
# No sound device here: keep SDL on its dummy driver so runs are repeatable.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

JOBS="${JOBS:-$(nproc)}"
bash scripts/build.sh "$PRESET"
ctest --preset "$PRESET" -j "$JOBS"
