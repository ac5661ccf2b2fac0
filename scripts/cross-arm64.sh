#!/usr/bin/env bash
# Builds the game for 64-bit Arm (aarch64) with Debian's cross compiler and
# runs the whole test suite, except the tests that need a window or GL, under
# qemu user-mode emulation. Installs what it needs first (the arm64 libraries
# through multiarch), prints a summary and exits non-zero on any failure.
#
#   bash scripts/cross-arm64.sh            # build + test (JOBS=N to limit)
#   bash scripts/cross-arm64.sh --no-test  # build only
set -euo pipefail
cd "$(dirname "$0")/.."

RUN_TESTS=1
while [ $# -gt 0 ]; do
  case "$1" in
    --no-test) RUN_TESTS=0; shift ;;
    *) echo "unknown option $1 (use --no-test)" >&2; exit 64 ;;
  esac
done

# The host's own tools and the arm64 -dev packages of every library we link.
HOST_PACKAGES=(build-essential cmake ninja-build pkg-config file g++-aarch64-linux-gnu qemu-user
  libglm-dev nlohmann-json3-dev fonts-dejavu-core sqlite3)
ARM64_PACKAGES=(libbullet-dev librecast-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libepoxy-dev libdbus-1-dev libsqlite3-dev libcurl4-openssl-dev libpugixml-dev libgtest-dev libgmock-dev
  libcpp-httplib-dev)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${HOST_PACKAGES[@]}"; do installed "$p" || missing+=("$p"); done
for p in "${ARM64_PACKAGES[@]}"; do installed "$p:arm64" || missing+=("$p:arm64"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "cross-arm64: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $SUDO dpkg --add-architecture arm64
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # Multiarch needs the host and arm64 copies of a library at the same
  # version, so this may also bring the host's copies up to date.
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "cross-arm64: all packages present"
fi

JOBS="${JOBS:-$(nproc)}"
start=$(date +%s)

# Debian's arm64 Bullet is compiled with fused multiply-adds (arm64 has them in
# its base instruction set; x86-64's base has none), so contacts and ray hits
# differ in the last bit and a recorded replay ends differently. Bullet is
# rebuilt here from Debian's own source with contraction off, as an Android
# build from source does anyway. The navigation library is not rebuilt: its
# meshes ship baked, and the one query whose maths reaches the simulation
# (the closest point on a polygon) is our own code.
DEPS="$PWD/build/arm64-deps"
PREFIX="$DEPS/prefix"
BULLET_VERSION=$(dpkg-query -W -f='${source:Version}' libbullet-dev:arm64)
if [ ! -f "$PREFIX/.bullet-$BULLET_VERSION" ]; then
  echo "cross-arm64: building Bullet $BULLET_VERSION for arm64 without fused multiply-adds"
  if ! apt-get source --download-only --print-uris "bullet=$BULLET_VERSION" >/dev/null 2>&1; then
    # Source packages need a deb-src entry beside the binary one.
    $SUDO tee /etc/apt/sources.list.d/vantage-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    $SUDO apt-get update -qq
  fi
  rm -rf "$DEPS/src" && mkdir -p "$DEPS/src"
  (cd "$DEPS/src" && apt-get source --download-only -qq "bullet=$BULLET_VERSION" >/dev/null)
  tar -xf "$DEPS"/src/bullet_*.orig.tar.* -C "$DEPS/src"
  cmake -S "$DEPS"/src/bullet3-* -B "$DEPS/bullet-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS=-ffp-contract=off -DCMAKE_CXX_FLAGS=-ffp-contract=off \
    -DBUILD_SHARED_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" >/dev/null
  cmake --build "$DEPS/bullet-build" -j "$JOBS" --target install >/dev/null
  touch "$PREFIX/.bullet-$BULLET_VERSION"
fi
fused=$(aarch64-linux-gnu-objdump -d "$PREFIX"/lib/libBulletCollision.so | grep -cE '\sfn?m(add|sub)\s' || true)
if [ "$fused" -ne 0 ]; then
  echo "cross-arm64: the rebuilt Bullet still has $fused fused multiply-adds" >&2
  exit 1
fi

cmake --preset arm64 -DVANTAGE_ARM64_DEPS="$PREFIX" >/dev/null
cmake --build --preset arm64 -j "$JOBS"
built=$(date +%s)
file build/arm64/app/vantage | grep -q "ARM aarch64" || {
  echo "cross-arm64: build/arm64/app/vantage is not an aarch64 executable" >&2
  exit 1
}
if [ "$RUN_TESTS" -eq 0 ]; then
  echo "cross-arm64: built in $((built - start)) s (tests not run)"
  exit 0
fi

# No display and no sound device: window and GL tests stay out (they are the
# render label, and skip as they would on a machine without a display).
LOG=build/arm64/ctest.log
status=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy \
  ctest --preset arm64 -j "$JOBS" 2>&1 | tee "$LOG" || status=$?
finished=$(date +%s)

summary=$(grep -E "tests passed|tests failed" "$LOG" | tail -1 || true)
skipped=$(grep -c "\*\*\*Skipped" "$LOG" || true)
echo
echo "==== arm64 (aarch64, qemu user emulation) ===="
echo "binary:   $(file -b build/arm64/app/vantage | cut -d, -f1-2)"
echo "build:    $((built - start)) s"
echo "tests:    ${summary:-no summary (ctest failed to run)}"
echo "skipped:  ${skipped}"
echo "test run: $((finished - built)) s"
echo "total:    $((finished - start)) s"
if [ "$status" -ne 0 ] || [ -z "$summary" ]; then
  echo "result:   FAILED"
  exit 1
fi
echo "result:   passed"
