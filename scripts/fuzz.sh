#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, clang + ASan) and runs each one
# for a bounded time, starting from its committed corpus. New inputs go to a
# scratch folder, never into fuzz/corpus; a crash leaves its input under
# build/fuzz/artifacts/ and fails the run.
#
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-30}"
[[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] || { echo "usage: scripts/fuzz.sh [SECONDS_PER_TARGET]" >&2; exit 64; }

bash scripts/setup.sh >/dev/null
# Quiet unless the build fails; then its last lines say why.
if ! build_log=$(bash scripts/build.sh fuzz 2>&1); then
  printf '%s\n' "$build_log" | tail -40
  echo "fuzz: the fuzz build failed" >&2
  exit 1
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
ARTIFACTS="$PWD/build/fuzz/artifacts"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
mkdir -p "$ARTIFACTS"

# Targets run side by side, JOBS at a time; each is single-threaded.
JOBS="${JOBS:-$(nproc)}"
fuzz_one() {
  local name="$1" corpus="fuzz/corpus/${1#fuzz_}" log="$SCRATCH/$1.log"
  local dirs=("$SCRATCH/$name")
  mkdir -p "$SCRATCH/$name"
  [ -d "$corpus" ] && dirs+=("$corpus")
  if "build/fuzz/fuzz/$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$ARTIFACTS/$name-" "${dirs[@]}" >"$log" 2>&1; then
    echo ok >"$SCRATCH/$name.status"
  else
    echo failed >"$SCRATCH/$name.status"
  fi
}
names=()
for src in fuzz/fuzz_*.cpp; do
  names+=("$(basename "$src" .cpp)")
done
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
  fuzz_one "$name" &
done
wait

passed=0
failed=0
for name in "${names[@]}"; do
  log="$SCRATCH/$name.log"
  if [ "$(cat "$SCRATCH/$name.status" 2>/dev/null)" = ok ]; then
    runs=$(grep -oE "stat::number_of_executed_units: *[0-9]+" "$log" | grep -oE "[0-9]+$" || echo "?")
    echo "fuzz: $name ok, $runs inputs in ${SECONDS_EACH} s"
    passed=$((passed + 1))
  else
    echo "fuzz: $name FAILED; the last lines of its log:"
    tail -40 "$log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed targets passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
