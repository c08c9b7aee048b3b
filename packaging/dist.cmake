# cmake -DSOURCE=DIR -DNAME=vantorel-VERSION -DOUTPUT=FILE.tar.gz -P dist.cmake
# The release tarball: the files git tracks in the last commit of SOURCE,
# under the folder NAME, with the commit's time on every file, in git's
# order, gzipped without a time stamp: the same commit gives the same bytes.
foreach(variable SOURCE NAME OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "dist.cmake needs -D${variable}=...")
  endif()
endforeach()
find_program(GIT git)
if(NOT GIT)
  message(FATAL_ERROR "The release tarball is made with git, which is missing")
endif()
# SOURCE itself must be the checkout: a tree unpacked from a tarball inside
# another checkout is not that checkout's.
execute_process(COMMAND ${GIT} -C ${SOURCE} rev-parse --show-toplevel
                OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
execute_process(COMMAND ${GIT} -C ${SOURCE} rev-parse --verify -q HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
file(REAL_PATH "${SOURCE}" source_path)
if(top)
  file(REAL_PATH "${top}" top)
endif()
if(NOT status EQUAL 0 OR NOT top STREQUAL source_path)
  message(FATAL_ERROR "${SOURCE} is not a git checkout with a commit: the release tarball "
                      "is made from one")
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE} status --porcelain --untracked-files=no
                OUTPUT_VARIABLE changed)
if(changed)
  message(WARNING "Tracked files differ from the last commit; the tarball holds the commit "
                  "${commit}, without those changes:\n${changed}")
endif()
# The settings that would change the bytes are given here, whatever the
# user's git configuration says.
execute_process(COMMAND ${GIT} -C ${SOURCE} -c tar.umask=0022 -c "tar.tar.gz.command=gzip -9n"
                        archive --format=tar.gz --prefix=${NAME}/ -o ${OUTPUT} ${commit}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "git archive failed")
endif()
message(STATUS "${OUTPUT}: the tracked files of ${commit}")
