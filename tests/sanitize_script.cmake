# scripts/sanitize with stand-ins for the compiler, cmake and ctest: the
# tests run with leak checking on (the suppressions of libraries not ours
# given) and with a temporary folder of the run's own, which goes with the
# run, whatever the tests left in it; ctest's exit status is the script's.
#   cmake -DSANITIZE=<scripts/sanitize> -DWORK=<folder> -P sanitize_script.cmake
# WORK becomes a folder of this run's own under the one given.
include("${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake")
make_run_folder(WORK "${WORK}")
set(repo "${WORK}/repo")
file(MAKE_DIRECTORY "${WORK}/bin" "${repo}/scripts" "${repo}/build-asan" "${WORK}/tmp")
file(COPY_FILE "${SANITIZE}" "${repo}/scripts/sanitize")
get_filename_component(scripts "${SANITIZE}" DIRECTORY)
file(COPY_FILE "${scripts}/leak_suppressions.txt" "${repo}/scripts/leak_suppressions.txt")
file(WRITE "${repo}/scripts/setup" "#!/bin/sh\n")
file(WRITE "${repo}/build-asan/build.ninja" "")
foreach(tool cmake clang++)
  file(WRITE "${WORK}/bin/${tool}" "#!/bin/sh\n")
endforeach()
# ctest notes the folder and options it ran with, and leaves files behind
# as tests do, a read-only folder among them.
file(WRITE "${WORK}/bin/ctest" [=[#!/bin/sh
printf '%s\n%s\n%s\n' "$TMPDIR" "$ASAN_OPTIONS" "$LSAN_OPTIONS" > "$SEEN"
mkdir -p "$TMPDIR/qortest-1/locked" && touch "$TMPDIR/qortest-1/locked/file" "$TMPDIR/QtProject.conf"
chmod a-w "$TMPDIR/qortest-1/locked"
exit 8
]=])
foreach(f "${repo}/scripts/sanitize" "${repo}/scripts/setup" "${WORK}/bin/cmake" "${WORK}/bin/clang++" "${WORK}/bin/ctest")
  file(CHMOD "${f}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(ENV{PATH} "${WORK}/bin:$ENV{PATH}")
set(ENV{TMPDIR} "${WORK}/tmp")
set(ENV{SEEN} "${WORK}/seen")
unset(ENV{ASAN_OPTIONS})
unset(ENV{LSAN_OPTIONS})

execute_process(COMMAND bash "${repo}/scripts/sanitize" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 8)
  message(FATAL_ERROR "ctest's exit status 8 came back as ${result}: ${output}")
endif()
file(STRINGS "${WORK}/seen" seen)
list(GET seen 0 tmp)
list(GET seen 1 asan)
list(GET seen 2 lsan)
string(FIND "${tmp}" "${WORK}/tmp/" at)
if(NOT at EQUAL 0 OR tmp STREQUAL "${WORK}/tmp/")
  message(FATAL_ERROR "The tests ran with TMPDIR ${tmp}, not a folder of their own under the caller's")
endif()
if(NOT asan MATCHES "(^|:)detect_leaks=1(:|$)" OR asan MATCHES "detect_leaks=0")
  message(FATAL_ERROR "Leaks are not checked: ASAN_OPTIONS=${asan}")
endif()
if(NOT lsan STREQUAL "suppressions=\"${repo}/scripts/leak_suppressions.txt\"")
  message(FATAL_ERROR "The leak suppressions of the repository are not given: LSAN_OPTIONS=${lsan}")
endif()
file(GLOB left "${WORK}/tmp/*")
if(left)
  message(FATAL_ERROR "The run left files in the caller's temporary folder: ${left}")
endif()
file(REMOVE_RECURSE "${WORK}")
