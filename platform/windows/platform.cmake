# The host layer of the Windows edition, included by platform/CMakeLists.txt:
# the core as it is, with the shots written by the project's own PNG writer
# (web/png, no libpng), and the Windows flavour of child programs and the
# Win32 window host in vnt_platform.
target_include_directories(vnt_platform_core PRIVATE web/png)
add_dependencies(vnt_platform_core vnt_native_data)
add_library(vnt_platform STATIC
  windows/child.cpp
  windows/host.cpp)
target_link_libraries(vnt_platform PUBLIC user32 gdi32 winmm)
