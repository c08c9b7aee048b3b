# Run by cpack after the install into the staging tree, before the .deb is
# made from it: what Debian's policy asks of the files that the install does
# not do itself.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")

# The programs look for their data where the build put them: the package
# holds the games layout under /usr, so the build must be that layout too.
if(NOT CPACK_VANTOREL_BINDIR STREQUAL "/usr/games"
   OR NOT CPACK_VANTOREL_DATADIR STREQUAL "/usr/share/games/vantorel")
  message(FATAL_ERROR
    "The .deb is made from a build configured for Debian's games layout, and this one puts "
    "the programs in ${CPACK_VANTOREL_BINDIR} and their data in ${CPACK_VANTOREL_DATADIR}. "
    "Configure one with\n  cmake --preset deb && cmake --build --preset deb\n"
    "or with -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games "
    "-DCMAKE_INSTALL_DATADIR=share/games, then run cpack there.")
endif()
if(NOT IS_DIRECTORY "${root}${prefix}")
  message(FATAL_ERROR "The staging tree ${root}${prefix} is missing")
endif()

find_program(GZIP gzip REQUIRED)
# FILE.gz at the highest compression and with no name or time stamp in it,
# so that the same file gives the same bytes.
function(vnt_gzip file)
  execute_process(COMMAND ${GZIP} -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endfunction()

# The programs, already stripped of their symbols by CPACK_STRIP_FILES,
# lose the compiler's notes too, as Debian's own packages do.
file(GLOB programs LIST_DIRECTORIES false "${root}${CPACK_VANTOREL_BINDIR}/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_VANTOREL_STRIP} --remove-section=.comment --remove-section=.note
                          "${program}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip ${program} failed")
  endif()
endforeach()

# The man pages gzipped; a page that is a symbolic link to another becomes
# a link to the other's .gz.
file(GLOB pages LIST_DIRECTORIES false "${root}${prefix}/${CPACK_VANTOREL_MANDIR}/man*/*")
foreach(page IN LISTS pages)
  if(IS_SYMLINK "${page}")
    file(READ_SYMLINK "${page}" target)
    file(REMOVE "${page}")
    file(CREATE_LINK "${target}.gz" "${page}.gz" SYMBOLIC)
  elseif(NOT page MATCHES "\\.gz$")
    vnt_gzip("${page}")
  endif()
endforeach()

# The documentation: the licence is in the copyright file, in the format
# machines read, and the changelog and the long files are gzipped.
set(doc "${root}${prefix}/${CPACK_VANTOREL_DOCDIR}")
file(REMOVE "${doc}/LICENSE")
file(COPY_FILE "${CPACK_VANTOREL_COPYRIGHT}" "${doc}/copyright")
file(COPY_FILE "${CPACK_VANTOREL_CHANGELOG}" "${doc}/changelog")
file(GLOB documents LIST_DIRECTORIES false "${doc}/*")
foreach(document IN LISTS documents)
  file(SIZE "${document}" size)
  get_filename_component(name "${document}" NAME)
  if(name STREQUAL "changelog" OR (size GREATER 4096 AND NOT name STREQUAL "copyright"))
    vnt_gzip("${document}")
  endif()
endforeach()
file(CHMOD_RECURSE "${doc}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
