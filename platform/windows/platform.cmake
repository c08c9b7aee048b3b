# The host layer of the Windows edition, included by platform/CMakeLists.txt:
# the core as it is, with the shots written by the project's own PNG writer
# (web/png, no libpng), and the Windows flavour of child programs and the
# Win32 window host in vnt_platform. The window host's scaling arithmetic
# (window/scale.cpp) is shared; its rectangle type comes from
# windows/compat/sdl in place of SDL's. The window icon's pixels are the
# native build's (window/icon.h).
target_include_directories(vnt_platform_core PRIVATE web/png)
add_dependencies(vnt_platform_core vnt_native_data)
add_library(vnt_platform STATIC
  windows/child.cpp
  windows/host.cpp
  window/scale.cpp
  window/settings.cpp
  ${VANTOREL_NATIVE_BUILD}/generated/window_icon.cpp)
target_include_directories(vnt_platform PRIVATE windows/compat/sdl)
add_dependencies(vnt_platform vnt_native_data)
target_link_libraries(vnt_platform PUBLIC user32 gdi32 winmm)
# Files in the Win32 way: identity by volume and file index, links never
# followed (windows/files.cpp, in place of the POSIX half of files.cpp).
target_sources(vnt_platform_core PRIVATE windows/files.cpp)
