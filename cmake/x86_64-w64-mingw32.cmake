# Cross-building for 64-bit Windows with Debian's mingw-w64 compilers (the
# posix-threads variant: the win32 one has no std::thread). Programs built here
# run under Wine. FERVOX_PREFIJO_WINDOWS names the folder of the codec and
# image libraries built for Windows (scripts/bibliotecas_windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $ENV{FERVOX_PREFIJO_WINDOWS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The framework's package lives in the build machine's tree (its juceaide runs here).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
if(DEFINED ENV{FERVOX_PREFIJO_WINDOWS})
    set(ENV{PKG_CONFIG_LIBDIR} "$ENV{FERVOX_PREFIJO_WINDOWS}/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
    set(ENV{PKG_CONFIG_PATH} "")
endif()

# Every program and module carries its own copy of the compiler's runtimes, so
# that it imports Windows' own DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# GCC cannot realign the stack beyond 16 bytes on Windows x64, so a spilled
# 32- or 64-byte vector would be stored with an aligned move to a misaligned
# slot and fault. The assembler turns every aligned vector move into an
# unaligned one, which costs nothing on an aligned address.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")

find_program(FERVOX_WINE wine)
if(FERVOX_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${FERVOX_WINE}")
endif()
