# Cross build for 64-bit Arm Linux with Debian's cross compiler; the arm64
# libraries come from multiarch packages (`dpkg --add-architecture arm64`),
# so they live beside the host's under /usr/lib/aarch64-linux-gnu.
# scripts/cross-arm64.sh installs all of it and runs the suite under qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Headers are shared between architectures under /usr/include; only the
# libraries and pkg-config files are the target's own.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
# Libraries rebuilt from source without fused multiply-adds (see
# scripts/cross-arm64.sh) come first; they carry their own run path.
set(VANTAGE_ARM64_DEPS "" CACHE PATH "Prefix of arm64 libraries rebuilt for bit-exact replays")
if(VANTAGE_ARM64_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} "${VANTAGE_ARM64_DEPS}/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR}")
  set(CMAKE_BUILD_RPATH "${VANTAGE_ARM64_DEPS}/lib")
endif()
set(ENV{PKG_CONFIG_PATH} "")

# Test executables (and gtest's test discovery) run under user-mode emulation;
# the arm64 loader and libraries are found at their multiarch places.
find_program(VANTAGE_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VANTAGE_QEMU_AARCH64}")
