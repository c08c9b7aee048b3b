# The Windows edition, cross-built with mingw-w64 (mingw-w64.cmake beside
# this file): vntstart.exe, vntplay.exe and vnttour.exe, linked statically
# (no DLL to ship), the data files beside them, and a zip of the lot ready
# to hand to a player (vantorel-VERSION-windows.zip).
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=platform/windows/mingw-w64.cmake
#   cmake --build build-win
#
# The data files and the adapter's character shapes are made by the game's
# own tools, which must run on the build machine: a native build of this
# source tree makes them. By default the cross build configures one of its
# own in build-win/native (with the machine's own compilers: CC and CXX
# are not handed on, they may name the cross compilers); -DVANTOREL_NATIVE_BUILD=DIR takes an existing
# native build directory instead (./check hands it its gcc build).
set(VANTOREL_NATIVE_BUILD "${CMAKE_BINARY_DIR}/native" CACHE PATH
    "A native build directory of this source tree, whose tools make the data files")
if(NOT EXISTS "${VANTOREL_NATIVE_BUILD}/CMakeCache.txt")
  message(STATUS "Configuring the native build of the tools in ${VANTOREL_NATIVE_BUILD}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX
            ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${VANTOREL_NATIVE_BUILD}
            -DCMAKE_BUILD_TYPE=Release
    RESULT_VARIABLE native_failed)
  if(native_failed)
    message(FATAL_ERROR "The native build of the tools in ${VANTOREL_NATIVE_BUILD} "
                        "could not be configured (./setup installs what it needs)")
  endif()
endif()

include_directories(${CMAKE_SOURCE_DIR})
# What the POSIX calls of the core need on Windows (compat/posix.h); files
# open in binary mode (platform/windows/child.cpp sets it at the start).
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/platform/windows/compat/posix.h")
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# Programs of the windowed kind (-mwindows): started from the desktop, they
# open no console of their own; reports go to standard error where there
# is one, and to the player in a message box.
add_link_options(-static -mwindows)

include(${CMAKE_SOURCE_DIR}/tools/native_data.cmake)

set(VANTOREL_DATADIR ".")
set(VANTOREL_DATADIR_FROM_BINDIR ".")
set(VANTOREL_GLYPHS ${native_glyphs})
add_subdirectory(platform)
add_subdirectory(display)
add_subdirectory(table)
add_subdirectory(game)
add_subdirectory(tour)
add_subdirectory(launcher)

# The data files beside the programs.
set(data_copies)
foreach(file ${VANTOREL_DATA_FILES})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${VANTOREL_NATIVE_BUILD}/${file} ${CMAKE_BINARY_DIR}/${file}
    DEPENDS vnt_native_data ${VANTOREL_NATIVE_BUILD}/${file})
  list(APPEND data_copies ${CMAKE_BINARY_DIR}/${file})
endforeach()
add_custom_target(vnt_windows_data ALL DEPENDS ${data_copies})

# The zip a player unpacks: a folder Vantorel with the programs (without
# their debugging information), the data files, the README and the licence.
set(VANTOREL_ZIP ${CMAKE_BINARY_DIR}/vantorel-${PROJECT_VERSION}-windows.zip)
set(zip_dir ${CMAKE_BINARY_DIR}/zip/Vantorel)
add_custom_command(OUTPUT ${VANTOREL_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${data_copies} ${zip_dir}
  COMMAND ${CMAKE_STRIP} -o ${zip_dir}/vntstart.exe $<TARGET_FILE:vntstart>
  COMMAND ${CMAKE_STRIP} -o ${zip_dir}/vntplay.exe $<TARGET_FILE:vntplay>
  COMMAND ${CMAKE_STRIP} -o ${zip_dir}/vnttour.exe $<TARGET_FILE:vnttour>
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/README.md ${zip_dir}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${zip_dir}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VANTOREL_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
          ${CMAKE_COMMAND} -E tar cf ${VANTOREL_ZIP} --format=zip Vantorel
  DEPENDS vntstart vntplay vnttour ${data_copies} ${CMAKE_SOURCE_DIR}/README.md
  COMMENT "Packing the zip for Windows players")
add_custom_target(vnt_windows_zip ALL DEPENDS ${VANTOREL_ZIP})
