# Cross-builds the Windows executable with Debian's mingw-w64 (64-bit, POSIX
# thread model) and runs what it builds under Wine:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LUMETRA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LUMETRA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMETRA_MINGW}-g++-posix)
set(CMAKE_ASM_COMPILER ${LUMETRA_MINGW}-gcc-posix)
set(CMAKE_RC_COMPILER ${LUMETRA_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LUMETRA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file that needs nothing beyond Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(LUMETRA_WINE NAMES wine)
if(LUMETRA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMETRA_WINE})
endif()
