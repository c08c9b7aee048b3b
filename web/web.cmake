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
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/charconv_float.h")
add_link_options(-fexceptions)

set(VANTOREL_WEB_DATA ASCII.VEC
  vntnw.bax vntne.bax vntsw.bax vntse.bax vntla.BAX vntm.bax vnts.bax
  sigfoot2.bax stopsign.bax
  dc1.ttl dc2.ttl dc3.ttl dc4.ttl dc5.ttl dc6.ttl dc7.ttl dc8.ttl
  dc9.ttl dc10.ttl dc11.ttl dc12.ttl dc13.ttl)
list(TRANSFORM VANTOREL_WEB_DATA PREPEND ${VANTOREL_NATIVE_BUILD}/ OUTPUT_VARIABLE native_data)
set(native_glyphs ${VANTOREL_NATIVE_BUILD}/generated/glyphs.cpp)
# The native build runs as a make of its own, not a part of this one's jobs.
add_custom_target(vnt_native_data
  COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
          ${CMAKE_COMMAND} --build ${VANTOREL_NATIVE_BUILD} --target vnt_platform vnt_data
  BYPRODUCTS ${native_glyphs} ${native_data}
  COMMENT "Making the data files and the character shapes with the native tools")

# The host layer of the page: the shared services, the files, the command
# line, the headless host (a script in the page), and the web host in the
# window host's place with its children in the module (web_child.cpp in
# child.cpp's place). The window host's own parts (its settings file and
# icon among them) are not part of the page.
add_library(vnt_platform STATIC
  platform/palette.cpp
  platform/render.cpp
  platform/png.cpp
  platform/timeofday.cpp
  platform/trace.cpp
  platform/trace_watch.cpp
  platform/report.cpp
  platform/datafiles.cpp
  platform/program.cpp
  platform/files.cpp
  platform/handoff.cpp
  platform/options.cpp
  platform/headless_script.cpp
  platform/headless_host.cpp
  platform/host_select.cpp
  platform/web_host.cpp
  platform/web_child.cpp
  ${native_glyphs})
add_dependencies(vnt_platform vnt_native_data)
target_include_directories(vnt_platform PRIVATE ${CMAKE_SOURCE_DIR}/web/png)
# The data files lie at the root of the module's file system.
target_compile_definitions(vnt_platform PRIVATE VANTOREL_DATADIR="/"
  VANTOREL_DATADIR_FROM_BINDIR=".")
set_source_files_properties(platform/options.cpp PROPERTIES
  COMPILE_DEFINITIONS VANTOREL_VERSION="${PROJECT_VERSION}")

add_subdirectory(display)
add_subdirectory(table)
add_subdirectory(game)
add_subdirectory(tour)
add_subdirectory(launcher)
# The programs one by one are not made here; the module holds all three.
set_target_properties(vntstart vntplay vnttour PROPERTIES EXCLUDE_FROM_ALL TRUE)

# Each program's main function becomes its entry in the module.
set_source_files_properties(launcher/main.cpp PROPERTIES COMPILE_DEFINITIONS main=vntstartEntry)
set_source_files_properties(game/main.cpp PROPERTIES COMPILE_DEFINITIONS main=vntplayEntry)
set_source_files_properties(tour/main.cpp PROPERTIES COMPILE_DEFINITIONS main=vnttourEntry)

set(VANTOREL_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(vantorel web/main.cpp launcher/main.cpp game/main.cpp tour/main.cpp)
target_link_libraries(vantorel PRIVATE vnt_launcher vnt_game vnt_tour)
set_target_properties(vantorel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTOREL_SITE})
set(preload)
foreach(file ${VANTOREL_WEB_DATA})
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

# The page beside the module.
set(page_outputs)
foreach(file index.html page.js page.css)
  add_custom_command(OUTPUT ${VANTOREL_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${VANTOREL_SITE}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND page_outputs ${VANTOREL_SITE}/${file})
endforeach()
add_custom_target(vnt_page ALL DEPENDS ${page_outputs})
