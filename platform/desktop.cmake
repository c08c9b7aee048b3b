# The host layer's part in being a good desktop citizen: the command line,
# the settings file and the window icon, painted at build time from the
# game's icon drawing.
set(VANTOREL_ICON_DRAWING ${PROJECT_SOURCE_DIR}/assets/desktop/vantorel.svg)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/generated/window_icon.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND vnticon ${VANTOREL_ICON_DRAWING} --cpp 64 ${CMAKE_BINARY_DIR}/generated/window_icon.cpp
  DEPENDS vnticon ${VANTOREL_ICON_DRAWING}
  COMMENT "Painting the window icon")
target_sources(vnt_platform PRIVATE
  options.cpp
  settings.cpp
  ${CMAKE_BINARY_DIR}/generated/window_icon.cpp)
set_source_files_properties(options.cpp PROPERTIES
  COMPILE_DEFINITIONS VANTOREL_VERSION="${PROJECT_VERSION}")
