# Cross build for 64-bit Windows with Debian's MinGW-w64 toolchain. How the
# tests run the .exe files (Wine) is set up with the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ENROLL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ENROLL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ENROLL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ENROLL_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ENROLL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthread linked in, so that the .exe needs no DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
