# Cross-building the Windows edition on Debian with mingw-w64 (the posix
# thread model, for std::thread and friends):
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=platform/windows/mingw-w64.cmake
#   cmake --build build-win
#
# See platform/windows/windows.cmake for what the build makes.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VANTOREL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTOREL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTOREL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTOREL_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VANTOREL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
