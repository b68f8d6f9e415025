# What the script tests share: the stand-in repositories (scripts/test with
# its two helpers, and setup and a build that do nothing), their lanes and
# suites, the child that signals a script as a job runner would and the run
# it signals, and the check of the command sweep's words.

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

# Writes into the folder $dir the ctest project $name of two entries:
# `passes`, which runs the shell command $passes, and `skips`, which skips
# by its status, as an entry does that only root can run.
function(make_two_entry_project dir name passes)
  file(WRITE "${dir}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)\nproject(${name} NONE)\nenable_testing()\n"
             "add_test(NAME passes COMMAND sh -c \"${passes}\")\n" [=[
add_test(NAME skips COMMAND sh -c "echo only root can make one; exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
]=])
endfunction()

# Writes to $path a child that signals the script as a job runner would
# ($1: the signal; $2: the script's process) and, when the signal comes on
# to it, notes it in the folder $3 and copies the note into the folder $4,
# which fails once $3 is gone. Its own id goes to $4/signaller.
function(write_signaller path)
  file(WRITE "${path}" [=[
trap "echo $1 > \"\$3/got\" && cp \"\$3/got\" \"\$4/got\"; kill \$s; exit 1" $1
echo $$ > "$4/signaller"
sleep 20 & s=$!
kill -$1 $2
wait $s
]=])
endfunction()

# Runs the script $script with the signal $signal (SIGNAL) to come in the
# step $step (STEP), the signalling child noting in the folder $folder what
# came on to it; fails, naming the run $name, where the script ends with
# other than $want or the child got other than the signal. The script's
# words into `outputOut`.
function(run_signalled outputOut name script folder signal step want)
  set(ENV{SIGNAL} "${signal}")
  set(ENV{STEP} "${step}")
  file(REMOVE "${folder}/got" "${folder}/signaller")
  execute_process(COMMAND bash "${script}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result STREQUAL want)
    message(FATAL_ERROR "${name}: the script ended with ${result}, not ${want}: ${output}")
  endif()
  set(got "nothing")
  if(EXISTS "${folder}/got")
    file(STRINGS "${folder}/got" got)
  endif()
  if(NOT got STREQUAL signal)
    message(FATAL_ERROR "${name}: the signalling child got ${got} (in the tests' temporary folder), not ${signal}: ${output}")
  endif()
  set(${outputOut} "${output}" PARENT_SCOPE)
endfunction()

# True (into `out`) while the process whose id the file `idFile` holds runs;
# it is killed then.
function(still_runs out idFile)
  set(${out} FALSE PARENT_SCOPE)
  if(EXISTS "${idFile}")
    file(STRINGS "${idFile}" pid)
    # The id may be another's by now (ids come round again soon where many
    # processes start): only a process with this test's SEEN is the one.
    execute_process(COMMAND grep -qxzF "SEEN=$ENV{SEEN}" "/proc/${pid}/environ" RESULT_VARIABLE other
                    OUTPUT_QUIET ERROR_QUIET)
    if(other EQUAL 0)
      execute_process(COMMAND cat "/proc/${pid}/stat" OUTPUT_VARIABLE stat RESULT_VARIABLE gone ERROR_QUIET)
      if(gone EQUAL 0 AND NOT stat MATCHES "\\) Z ")
        execute_process(COMMAND kill -KILL ${pid})
        set(${out} TRUE PARENT_SCOPE)
      endif()
    endif()
  endif()
endfunction()

# Fails, saying "$how, the runs (N commands) ended so:" and the output, where
# the command sweep (tests/script_command_stops.bash), which ended with
# `result` and said `output`, failed, said a fault, or stopped fewer than 20
# commands, or fewer than 20 as the script waited for its tree.
function(check_command_stops result output how)
  set(commands 0)
  set(waited 0)
  if(output MATCHES "(^|\n)commands ([0-9]+):[^\n]*\n")
    set(commands "${CMAKE_MATCH_2}")
  endif()
  if(output MATCHES "(^|\n)commands as it waited ([0-9]+):[^\n]*\n")
    set(waited "${CMAKE_MATCH_2}")
  endif()
  string(REGEX REPLACE "(^|\n)commands[a-z ]* [0-9]+:[^\n]*\n" "\\1" faults "${output}")
  if(NOT result EQUAL 0 OR commands LESS 20 OR waited LESS 20 OR faults)
    message(FATAL_ERROR "${how} (the sweep ended with ${result}), the runs (${commands} commands) ended so:\n${output}")
  endif()
endfunction()
