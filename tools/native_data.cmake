# The data files and the character shapes of a build for another machine
# (the web page, Windows): made by the native tools of the native build in
# VANTOREL_NATIVE_BUILD, which runs as a make of its own, not a part of this
# one's jobs. Gives VANTOREL_DATA_FILES (the files' names), native_data
# (their paths there), native_glyphs and the target vnt_native_data.
include(${CMAKE_SOURCE_DIR}/assets/pictures/pictures.cmake)
set(VANTOREL_DATA_FILES ASCII.VEC ${VANTOREL_PICTURE_FILES})
list(TRANSFORM VANTOREL_DATA_FILES PREPEND ${VANTOREL_NATIVE_BUILD}/ OUTPUT_VARIABLE native_data)
set(native_glyphs ${VANTOREL_NATIVE_BUILD}/generated/glyphs.cpp)
add_custom_target(vnt_native_data
  COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
          ${CMAKE_COMMAND} --build ${VANTOREL_NATIVE_BUILD} --target vnt_platform vnt_data
  BYPRODUCTS ${native_glyphs} ${VANTOREL_NATIVE_BUILD}/generated/window_icon.cpp ${native_data}
  COMMENT "Making the data files and the character shapes with the native tools")
