# Cross build for 64-bit Windows with Debian's MinGW-w64 toolchain; the tests
# run the .exe files under Wine.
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

# Wine keeps its prefix in the build folder and stays quiet; nothing depends on
# the home folder or a display.
# Mono and Gecko are not wanted for console programs.
set(ENROLL_WINE_ENV
    WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= DISPLAY=)
set(CMAKE_CROSSCOMPILING_EMULATOR env ${ENROLL_WINE_ENV} wine)
