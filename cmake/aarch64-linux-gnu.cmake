# Cross-compiling for 64-bit Arm Linux (the phones' CPUs) with Debian's aarch64 cross compilers
# and the arm64 libraries of Debian multiarch (/usr/lib/aarch64-linux-gnu). Programs built here
# run on this machine under qemu's user-mode emulator: ctest and the test discovery go through it,
# while the asset tools are built for the build machine itself (tools/CMakeLists.txt).
#   cmake -S . -B build/arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# scripts/test-arm64 installs what this needs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The libraries are the system's own arm64 copies, so there is no sysroot; pkg-config reads only
# their .pc files (and the architecture-independent ones).
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

find_program(SEA_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(SEA_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SEA_QEMU_AARCH64})
endif()
