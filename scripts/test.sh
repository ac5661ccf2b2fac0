#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Vantage and runs the whole test
# suite. By default the suite runs in the sanitizer build (ASan + UBSan), the
# strictest check; `--preset release` or `--preset debug` runs it elsewhere.
# Render tests need a display: without one, a private Xvfb is started; they
# run twice, on desktop GL and on OpenGL ES 3.0.
#
# After the suite, with the sanitizer build, come the checks CI also runs:
# the threaded tests under ThreadSanitizer (tsan preset), every libFuzzer
# target for FUZZ_SECONDS each (default 30) and a soak of SOAK_ATTEMPTS
# random level attempts (default 50). `--suite-only` stops after the suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

PRESET=asan
SUITE_ONLY=0
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) PRESET="${2:?--preset needs release, debug or asan}"; shift 2 ;;
    --suite-only) SUITE_ONLY=1; shift ;;
    *) echo "unknown option $1 (use --preset release|debug|asan, --suite-only)" >&2; exit 64 ;;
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
LOGS="build/test-logs"
mkdir -p "$LOGS"
failures=()
stages=()
passed=0
failed=0
# Runs one stage with its output shown and kept; its time goes to the summary.
stage() {
  local name="$1"; shift
  local start=$SECONDS status=0
  echo "==== $name"
  "$@" 2>&1 | tee "$LOGS/$name.log" || status=$?
  stages+=("$(printf '%-7s %4d s  %s' "$name" $((SECONDS - start)) \
    "$([ "$status" -eq 0 ] && echo passed || echo FAILED)")")
  [ "$status" -eq 0 ] || failures+=("$name")
}
# Adds one ctest run's counts to the totals.
count() {
  local line
  line=$(grep -E "tests passed, [0-9]+ tests failed out of" "$LOGS/$1.log" | tail -1 || true)
  if [ -n "$line" ]; then
    local bad total
    bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
}

suite() {
  # A failed build or an empty test list fails the stage.
  bash scripts/build.sh "$PRESET" && ctest --preset "$PRESET" -j "$JOBS" --no-tests=error
}
threads() {
  bash scripts/build.sh tsan && ctest --preset tsan -j "$JOBS" --no-tests=error
}
stage suite suite
count suite
if [ "$SUITE_ONLY" -eq 0 ] && [ "$PRESET" = asan ]; then
  stage tsan threads
  count tsan
  stage fuzz bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
  # Short attempts: each one's start-up (scene, sounds, navigation) dominates.
  stage soak bash scripts/soak.sh "${SOAK_ATTEMPTS:-50}" --preset asan --no-build --frames 120-480
fi

echo
echo "==== summary"
printf '%s\n' "${stages[@]}"
echo "tests: $passed passed, $failed failed"
[ ${#failures[@]} -eq 0 ] || { echo "failed stages: ${failures[*]}"; exit 1; }
