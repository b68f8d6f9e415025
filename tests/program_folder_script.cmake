# scripts/assemble.cmake, the build's step that fills the program folder,
# run as the build runs it, into a folder of the test's own: every shipped
# file is placed where the folder has none, and a file the user changed
# there (a head code added to the library, a pipe data file saved in the
# editor, an example saved, the last state) is still the user's after the
# next build.
#   cmake -DASSEMBLE=<scripts/assemble.cmake> -DSRC=<source folder> -DWORK=<folder> -P program_folder_script.cmake
# WORK becomes a folder of this run's own under the one given.
include("${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake")
make_run_folder(WORK "${WORK}")
set(bin "${WORK}/bin")

function(assemble)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${SRC} -DDST=${bin} -P ${ASSEMBLE}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "assemble failed (${result}): ${output}")
  endif()
endfunction()

# Where each shipped file lands.
set(shipped)
file(GLOB_RECURSE program RELATIVE "${SRC}/data/program" "${SRC}/data/program/*")
foreach(f IN LISTS program)
  list(APPEND shipped "${f}|data/program/${f}")
endforeach()
file(GLOB examples RELATIVE "${SRC}/data/examples" "${SRC}/data/examples/*.QOR")
foreach(f IN LISTS examples)
  list(APPEND shipped "Examples/${f}|data/examples/${f}")
endforeach()
list(APPEND shipped "qorlast.txt|data/firstrun/qorlast.txt" "qorlast.dat|data/firstrun/qorlast.txt")
foreach(named "Library/user.hcl" "pipedata/STD_PIPE.PDT" "Examples/Example1.QOR")
  if(NOT shipped MATCHES "(^|;)${named}\\|")
    message(FATAL_ERROR "${named} is no longer shipped: ${shipped}")
  endif()
endforeach()

function(expect_each what)
  foreach(entry IN LISTS shipped)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 placed)
    list(GET entry 1 source)
    file(READ "${SRC}/${source}" want HEX)
    if(what STREQUAL "edited")
      string(APPEND want "2a")
    endif()
    if(NOT EXISTS "${bin}/${placed}")
      message(FATAL_ERROR "${placed} was not placed in the program folder")
    endif()
    file(READ "${bin}/${placed}" have HEX)
    if(NOT have STREQUAL want)
      message(FATAL_ERROR "${placed} is not the ${what} file after a build")
    endif()
  endforeach()
endfunction()

assemble()
expect_each(shipped)

# The user's changes, one byte appended to each file.
foreach(entry IN LISTS shipped)
  string(REGEX REPLACE "\\|.*" "" placed "${entry}")
  file(APPEND "${bin}/${placed}" "*")
endforeach()
assemble()
expect_each(edited)

# A file the user deleted comes back as shipped.
foreach(entry IN LISTS shipped)
  string(REGEX REPLACE "\\|.*" "" placed "${entry}")
  file(REMOVE "${bin}/${placed}")
endforeach()
file(REMOVE_RECURSE "${bin}/Library")
assemble()
expect_each(shipped)
file(REMOVE_RECURSE "${WORK}")
