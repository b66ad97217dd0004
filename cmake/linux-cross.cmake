# What the Linux cross toolchain files share: Debian's cross compilers for
# ENROLL_TARGET_TRIPLE, and the target's headers and libraries from their
# root, /usr/<triple>. The including file sets CMAKE_SYSTEM_PROCESSOR and
# ENROLL_TARGET_TRIPLE first.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${ENROLL_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ENROLL_TARGET_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${ENROLL_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
