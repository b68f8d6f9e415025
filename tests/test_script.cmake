# scripts/test with stand-ins for the build and ctest: a hang-up, Ctrl+C or
# TERM to the script (a job runner ending the job) reaches a test that
# ctest started while the test's temporary folder is still there, no test
# outlives the script, the folder goes with the run and the script ends
# with the signal's status.
#   cmake -DTEST_SCRIPT=<scripts/test> -DWORK=<folder> -P test_script.cmake
include("${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake")
make_run_folder(run "${WORK}")
set(repo "${run}/repo")
file(MAKE_DIRECTORY "${run}/bin" "${repo}/scripts" "${repo}/build" "${run}/tmp")
file(COPY_FILE "${TEST_SCRIPT}" "${repo}/scripts/test")
file(WRITE "${repo}/scripts/build" "#!/bin/sh\n")
# ctest starts a test and ends with the signal, as ctest does, leaving the
# test behind. The test signals the script as a job runner would and, when
# the signal comes on to it, notes it in its temporary folder and copies
# the note out, which fails once that folder is gone.
file(WRITE "${run}/bin/ctest" [=[#!/usr/bin/env bash
( trap - INT QUIT; exec sh -c '
trap "echo $1 > \"\$TMPDIR/got\" && cp \"\$TMPDIR/got\" \"\$SEEN/got\"; kill \$s; exit 1" $1
echo $$ > "$SEEN/test"
sleep 20 & s=$!
kill -$1 $2
wait $s' sh "$SIGNAL" "$PPID" ) &
wait
]=])
foreach(f "${repo}/scripts/test" "${repo}/scripts/build" "${run}/bin/ctest")
  file(CHMOD "${f}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(ENV{PATH} "${run}/bin:$ENV{PATH}")
set(ENV{TMPDIR} "${run}/tmp")
set(ENV{SEEN} "${run}")

# signal | the script's exit status
foreach(c "TERM|143" "INT|130" "HUP|129")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 signal)
  list(GET c 1 want)
  set(ENV{SIGNAL} "${signal}")
  file(REMOVE "${run}/got" "${run}/test")
  execute_process(COMMAND bash "${repo}/scripts/test" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result STREQUAL want)
    message(FATAL_ERROR "${signal}: the script ended with ${result}, not ${want}: ${output}")
  endif()
  set(got "nothing")
  if(EXISTS "${run}/got")
    file(STRINGS "${run}/got" got)
  endif()
  if(NOT got STREQUAL signal)
    message(FATAL_ERROR "${signal}: the test got ${got} in its temporary folder, not ${signal}: ${output}")
  endif()
  file(STRINGS "${run}/test" test)
  if(EXISTS "/proc/${test}/stat")
    file(READ "/proc/${test}/stat" stat)
    if(NOT stat MATCHES "\\) Z ")
      execute_process(COMMAND kill -KILL ${test})
      message(FATAL_ERROR "${signal}: the test outlived the script")
    endif()
  endif()
  file(GLOB left "${run}/tmp/*")
  if(left)
    message(FATAL_ERROR "${signal}: the run left files in the caller's temporary folder: ${left}")
  endif()
endforeach()
file(REMOVE_RECURSE "${run}")
