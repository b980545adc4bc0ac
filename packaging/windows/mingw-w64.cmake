# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, its posix
# thread model (Qt needs std::thread and its kin; the win32 model has none).
# PADBINDER_WINDOWS_PREFIX, a cache variable or in the environment, is
# where Qt and SDL2 for Windows were installed (scripts/build-windows builds
# them there).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(NOT PADBINDER_WINDOWS_PREFIX AND DEFINED ENV{PADBINDER_WINDOWS_PREFIX})
    set(PADBINDER_WINDOWS_PREFIX "$ENV{PADBINDER_WINDOWS_PREFIX}")
endif()
if(PADBINDER_WINDOWS_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH "${PADBINDER_WINDOWS_PREFIX}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PADBINDER_WINDOWS_PREFIX)
# Programs are the build machine's; libraries, headers and packages only
# Windows ones.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
