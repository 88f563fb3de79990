# Cross-building for 64-bit ARM Linux with Debian's cross compilers and its
# multiarch (:arm64) development packages; programs built here run under
# qemu-aarch64, both in the build (the LV2 manifest helper) and in the tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The multiarch libraries live in the build machine's own tree.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# With the multiarch C and C++ runtimes (libc6:arm64, libstdc++6:arm64) the
# programs run as on an arm64 machine; the cross compiler's own copies serve
# only as a fallback, since under qemu 7.2 their pthread_create never returns.
find_program(FERVOX_QEMU_AARCH64 qemu-aarch64 REQUIRED)
if(EXISTS /lib/ld-linux-aarch64.so.1 AND EXISTS /usr/lib/aarch64-linux-gnu/libstdc++.so.6)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${FERVOX_QEMU_AARCH64}")
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR "${FERVOX_QEMU_AARCH64};-L;/usr/aarch64-linux-gnu")
endif()
