# The web build: the three programs linked into one WebAssembly module, the
# data files packed beside it, and the page, written to build-web/site.
#
#   cmake -S . -B build && cmake --build build            (the native tools)
#   emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-web
#
# The data files and the adapter's character shapes are made by the native
# build's own tools (VANTOREL_NATIVE_BUILD), which the web build runs first.
set(VANTOREL_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "A native build directory of this source tree, whose tools make the data files")
if(NOT EXISTS "${VANTOREL_NATIVE_BUILD}/CMakeCache.txt")
  message(FATAL_ERROR "The web build needs a configured native build in ${VANTOREL_NATIVE_BUILD} "
                      "(cmake -S . -B build), or -DVANTOREL_NATIVE_BUILD=DIR")
endif()

# No debugging information in the module the player downloads.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
include_directories(${CMAKE_SOURCE_DIR})
# The game ends programs with exceptions; without -fexceptions at compile
# time the first throw would end the module silently.
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/platform/web/compat/charconv_float.h")
add_link_options(-fexceptions)

include(${CMAKE_SOURCE_DIR}/tools/native_data.cmake)

# The host layer of the page (platform/CMakeLists.txt): the core, the
# headless host (a script in the page), and the web host in the window
# host's place with its children in the module (platform/web/child.cpp in child.cpp's
# place). The data files lie at the root of the module's file system.
set(VANTOREL_DATADIR "/")
set(VANTOREL_DATADIR_FROM_BINDIR ".")
set(VANTOREL_GLYPHS ${native_glyphs})
add_subdirectory(platform)
add_subdirectory(display)
add_subdirectory(table)
add_subdirectory(game)
add_subdirectory(tour)
add_subdirectory(launcher)
# The programs one by one are not made here; the module holds all three.
set_target_properties(vntstart vntplay vnttour PROPERTIES EXCLUDE_FROM_ALL TRUE)

# Each program's main function becomes its entry in the module; the
# picture's arithmetic (picture.cpp) is the page's, called from page.js.
set_source_files_properties(launcher/main.cpp PROPERTIES COMPILE_DEFINITIONS main=vntstartEntry)
set_source_files_properties(game/main.cpp PROPERTIES COMPILE_DEFINITIONS main=vntplayEntry)
set_source_files_properties(tour/main.cpp PROPERTIES COMPILE_DEFINITIONS main=vnttourEntry)

set(VANTOREL_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(vantorel platform/web/main.cpp platform/web/picture.cpp launcher/main.cpp game/main.cpp
  tour/main.cpp)
target_link_libraries(vantorel PRIVATE vnt_launcher vnt_game vnt_tour)
set_target_properties(vantorel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTOREL_SITE})
set(preload)
foreach(file ${VANTOREL_DATA_FILES})
  list(APPEND preload "SHELL:--preload-file ${VANTOREL_NATIVE_BUILD}/${file}@/${file}")
endforeach()
target_link_options(vantorel PRIVATE
  -O2
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency"
  ${preload})
set_property(TARGET vantorel APPEND PROPERTY LINK_DEPENDS ${native_data})

# The page beside the module, its web app manifest and icon, the README the
# closing notice points to, and the service worker of the offline copy.
set(page_outputs)
foreach(file index.html page.js page.css manifest.webmanifest icon.svg ../../README.md)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${VANTOREL_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/${file} ${VANTOREL_SITE}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/${file})
  list(APPEND page_outputs ${VANTOREL_SITE}/${name})
endforeach()
add_custom_command(OUTPUT ${VANTOREL_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${VANTOREL_SITE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/platform/web/sw.js
          -P ${CMAKE_SOURCE_DIR}/platform/web/site_build.cmake
  DEPENDS vantorel ${page_outputs} ${CMAKE_SOURCE_DIR}/platform/web/sw.js ${CMAKE_SOURCE_DIR}/platform/web/site_build.cmake
  COMMENT "Naming the offline copy's cache by the build")
add_custom_target(vnt_page ALL DEPENDS ${page_outputs} ${VANTOREL_SITE}/sw.js)
