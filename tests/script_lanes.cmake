# The stand-in repositories of the script tests: scripts/test with its two
# helpers, and setup and a build that do nothing.

# Makes the folder $dir a repository whose scripts/ holds the script
# $testScript, the helpers beside it, and stand-ins for setup and the build.
function(make_stand_in_repo dir testScript)
  get_filename_component(from "${testScript}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}/scripts")
  file(COPY_FILE "${testScript}" "${dir}/scripts/test")
  file(COPY_FILE "${from}/run_group.bash" "${dir}/scripts/run_group.bash")
  file(COPY_FILE "${from}/build_lock.bash" "${dir}/scripts/build_lock.bash")
  file(WRITE "${dir}/scripts/setup" "#!/bin/sh\n")
  file(WRITE "${dir}/scripts/build" "#!/bin/sh\n")
  foreach(f setup build)
    file(CHMOD "${dir}/scripts/${f}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endforeach()
endfunction()

# Makes the lanes "$prefix 1" to "$prefix $count", each a copy of the
# stand-in repository $repo's scripts in repo/, with a build tree of the
# project in the folder $project, and tmp/, the runs' TMPDIR; their folders
# into $out.
function(make_script_lanes out repo project prefix count)
  set(lanes "")
  foreach(i RANGE 1 ${count})
    set(lane "${prefix} ${i}")
    file(MAKE_DIRECTORY "${lane}/repo/scripts" "${lane}/tmp")
    foreach(f test run_group.bash build_lock.bash setup build)
      file(COPY_FILE "${repo}/scripts/${f}" "${lane}/repo/scripts/${f}")
    endforeach()
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${project}" -B "${lane}/repo/build"
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "no build tree of ${project}: ${output}")
    endif()
    list(APPEND lanes "${lane}")
  endforeach()
  set(${out} "${lanes}" PARENT_SCOPE)
endfunction()
