# scripts/sanitize with stand-ins for the compiler, cmake and ctest: the
# tests run with leak checking on (the suppressions of libraries not ours
# given) and with a temporary folder of the run's own, which goes with the
# run, whatever the tests left in it; ctest's exit status is the script's,
# started through a link too.
# A hang-up, Ctrl+C or TERM to the script reaches the build's children while
# the build runs, and the tests while their folder is still there; none
# outlives the script, which ends with the signal's status.
# The sanitized tree's entries have limits that fit programs three times as
# slow as those of a plain tree.
#   cmake -DSANITIZE=<scripts/sanitize> -DWORK=<folder> -DSRC=<source folder> -DCTEST=<ctest>
#         -DGENERATOR=<generator> -P sanitize_script.cmake
# WORK becomes a folder of this run's own under the one given.
include("${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/script_lanes.cmake")
make_run_folder(WORK "${WORK}")

# The limits of a tree of the sources configured with QOR_SANITIZE `on`, as
# variables `<out>_<entry>`, and the entries as `<out>`.
function(tree_limits on out)
  set(tree "${WORK}/tree")
  # The compiler's probe runs in TMPDIR, and CMake misreads its output when
  # that path holds quotes (the test runner's does): the library folders,
  # and so Qt, are not found. The tree's own folder serves.
  file(MAKE_DIRECTORY "${WORK}/configure-tmp")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${WORK}/configure-tmp"
                          "${CMAKE_COMMAND}" -S "${SRC}" -B "${tree}" -G "${GENERATOR}" -DQOR_SANITIZE=${on}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the sources did not configure with QOR_SANITIZE=${on}: ${output}")
  endif()
  execute_process(COMMAND "${CTEST}" --show-only=json-v1 WORKING_DIRECTORY "${tree}" OUTPUT_VARIABLE json)
  string(JSON count LENGTH "${json}" tests)
  math(EXPR last "${count} - 1")
  set(names "")
  foreach(i RANGE ${last})
    string(JSON name GET "${json}" tests ${i} name)
    string(JSON properties GET "${json}" tests ${i} properties)
    string(JSON p LENGTH "${properties}")
    set(limit 1500)
    if(p GREATER 0)
      math(EXPR p "${p} - 1")
      foreach(k RANGE ${p})
        string(JSON property GET "${properties}" ${k} name)
        if(property STREQUAL "TIMEOUT")
          string(JSON limit GET "${properties}" ${k} value)
        endif()
      endforeach()
    endif()
    string(REGEX REPLACE "\\.0*$" "" limit "${limit}")
    set(${out}_${name} "${limit}" PARENT_SCOPE)
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()
tree_limits(OFF plain)
tree_limits(ON sanitized)
if(NOT plain OR NOT plain STREQUAL sanitized)
  message(FATAL_ERROR "the plain and the sanitized tree have other entries:\n${plain}\n${sanitized}")
endif()
set(short "")
foreach(entry IN LISTS plain)
  math(EXPR need "${plain_${entry}} * 3")
  if(sanitized_${entry} LESS need)
    list(APPEND short "${entry}: ${sanitized_${entry}} s, ${plain_${entry}} s plain")
  endif()
endforeach()
if(short)
  message(FATAL_ERROR "limits of the sanitized tree too short for its programs:\n${short}")
endif()
file(REMOVE_RECURSE "${WORK}/tree")

set(repo "${WORK}/repo")
file(MAKE_DIRECTORY "${WORK}/bin" "${repo}/scripts" "${repo}/build-asan" "${WORK}/tmp")
file(COPY_FILE "${SANITIZE}" "${repo}/scripts/sanitize")
get_filename_component(scripts "${SANITIZE}" DIRECTORY)
file(COPY_FILE "${scripts}/leak_suppressions.txt" "${repo}/scripts/leak_suppressions.txt")
file(COPY_FILE "${scripts}/run_group.bash" "${repo}/scripts/run_group.bash")
file(COPY_FILE "${scripts}/build_lock.bash" "${repo}/scripts/build_lock.bash")
file(WRITE "${repo}/scripts/setup" "#!/bin/sh\n")
file(WRITE "${repo}/build-asan/build.ninja" "")
file(WRITE "${WORK}/bin/clang++" "#!/bin/sh\n")
# The child that signals the script as a job runner would.
write_signaller("${WORK}/signals")
# The build signals the script when STEP is build.
file(WRITE "${WORK}/bin/cmake" [=[#!/usr/bin/env bash
[ "$1" = --build ] && [ "${STEP-}" = build ] || exit 0
( trap - INT QUIT; exec sh "$GOT/signals" "$SIGNAL" "$PPID" "$GOT" "$GOT" ) &
wait
]=])
# ctest notes the folder and options it ran with, and leaves files behind
# as tests do, a read-only folder among them; when STEP is tests it starts
# a test that signals the script and ends with the signal, as ctest does,
# leaving the test behind.
file(WRITE "${WORK}/bin/ctest" [=[#!/usr/bin/env bash
printf '%s\n%s\n%s\n%s\n' "$TMPDIR" "$ASAN_OPTIONS" "$LSAN_OPTIONS" "$(readlink -f "$TMPDIR")" > "$SEEN"
mkdir -p "$TMPDIR/qortest-1/locked" && touch "$TMPDIR/qortest-1/locked/file" "$TMPDIR/QtProject.conf"
chmod a-w "$TMPDIR/qortest-1/locked"
if [ "${STEP-}" = tests ]; then
  ( trap - INT QUIT; exec sh "$GOT/signals" "$SIGNAL" "$PPID" "$TMPDIR" "$GOT" ) &
  wait
fi
exit 8
]=])
# find, as the run clears its folder, stops the run where CLEARING says
# (a Ctrl+C to the script's group, or a signal to the script) before it
# does its work.
find_program(REAL_FIND find REQUIRED)
file(WRITE "${WORK}/bin/find" "#!/bin/sh\nREAL_FIND='${REAL_FIND}'\n")
file(APPEND "${WORK}/bin/find" [=[
# The script: the first of this one's forebears that runs it (the others
# are its subshells), which leads a process group of its own.
if [ -n "${CLEARING-}" ] && [ "$2" = -mindepth ]; then
  script=
  p=$PPID
  while [ "$p" -gt 1 ] && [ "$(cat "/proc/$p/comm")" = bash ] &&
        tr '\0' ' ' < "/proc/$p/cmdline" | grep -q 'scripts/sanitize'; do
    script=$p
    read -r _ _ _ p _ < "/proc/$p/stat"
  done
  read -r _ _ _ _ group _ < "/proc/$script/stat"
  [ -n "$script" ] && [ "$group" = "$script" ] || { echo "the script leads no process group" >&2; exit 1; }
  if [ "${CLEARING#* }" = group ]; then kill -s "${CLEARING% *}" -- "-$group"; else kill -s "${CLEARING% *}" "$script"; fi
fi
exec "$REAL_FIND" "$@"
]=])
foreach(f "${repo}/scripts/sanitize" "${repo}/scripts/setup" "${WORK}/bin/cmake" "${WORK}/bin/clang++" "${WORK}/bin/ctest"
        "${WORK}/bin/find")
  file(CHMOD "${f}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(ENV{PATH} "${WORK}/bin:$ENV{PATH}")
set(ENV{TMPDIR} "${WORK}/tmp")
set(ENV{SEEN} "${WORK}/seen")
set(ENV{GOT} "${WORK}")
unset(ENV{ASAN_OPTIONS})
unset(ENV{LSAN_OPTIONS})

# Started as it is and through a symbolic link elsewhere (a link to a
# link), it finds its repository, its leak suppressions and run_group.bash.
file(MAKE_DIRECTORY "${WORK}/elsewhere")
file(CREATE_LINK "${repo}/scripts/sanitize" "${WORK}/elsewhere/sanitize first" SYMBOLIC)
file(CREATE_LINK "${WORK}/elsewhere/sanitize first" "${WORK}/elsewhere/sanitize" SYMBOLIC)
foreach(script "${repo}/scripts/sanitize" "${WORK}/elsewhere/sanitize")
  file(REMOVE "${WORK}/seen")
  execute_process(COMMAND bash "${script}" WORKING_DIRECTORY "${WORK}/elsewhere"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 8 OR NOT EXISTS "${WORK}/seen")
    message(FATAL_ERROR "${script}: ctest's exit status 8 came back as ${result}: ${output}")
  endif()
  file(STRINGS "${WORK}/seen" seen)
  list(GET seen 0 tmp)
  list(GET seen 1 asan)
  list(GET seen 2 lsan)
  list(GET seen 3 reached)
  # Reached through the descriptor the run holds its folder by, not by a
  # name another user may take over.
  file(REAL_PATH "${WORK}/tmp" realTmp)
  string(FIND "${reached}" "${realTmp}/qor sanitize." at)
  if(NOT tmp MATCHES "^/proc/[0-9]+/fd/[0-9]+$" OR NOT at EQUAL 0)
    message(FATAL_ERROR "The tests ran with TMPDIR ${tmp} (${reached}), not a folder of their own under the caller's "
                        "reached through the run's descriptor")
  endif()
  if(NOT asan MATCHES "(^|:)detect_leaks=1(:|$)" OR asan MATCHES "detect_leaks=0")
    message(FATAL_ERROR "Leaks are not checked: ASAN_OPTIONS=${asan}")
  endif()
  if(NOT lsan STREQUAL "suppressions=\"${repo}/scripts/leak_suppressions.txt\"")
    message(FATAL_ERROR "The leak suppressions of the repository are not given: LSAN_OPTIONS=${lsan}")
  endif()
  # The file given holds, in LeakSanitizer's form, the suppression of each
  # library not ours that leaks in a sanitized run (Qt's D-Bus thread under
  # X; fontconfig once a window shows text): without one, every window entry
  # fails on a leak that is not ours.
  file(STRINGS "${repo}/scripts/leak_suppressions.txt" lines)
  set(suppressions "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^leak:[^ ]+$")
      message(FATAL_ERROR "The leak suppressions hold a line LeakSanitizer does not read: '${line}'")
    endif()
    list(APPEND suppressions "${line}")
endforeach()
foreach(needed "leak:libdbus-1.so" "leak:libfontconfig.so")
  list(FIND suppressions "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The leak suppressions lack ${needed}: ${suppressions}")
  endif()
endforeach()
file(GLOB left "${WORK}/tmp/*")
if(left)
  message(FATAL_ERROR "The run left files in the caller's temporary folder: ${left}")
endif()
endforeach()

# signal | the step it comes in | the script's exit status
foreach(c "TERM|tests|143" "INT|tests|130" "HUP|tests|129" "TERM|build|143" "INT|build|130")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 signal)
  list(GET c 1 step)
  list(GET c 2 want)
  set(name "${signal} in the ${step}")
  run_signalled(output "${name}" "${repo}/scripts/sanitize" "${WORK}" "${signal}" "${step}" "${want}")
  still_runs(outlived "${WORK}/signaller")
  if(outlived)
    message(FATAL_ERROR "${name}: the signalling child outlived the script")
  endif()
  file(GLOB left "${WORK}/tmp/*")
  if(left)
    message(FATAL_ERROR "${name}: the run left files in the caller's temporary folder: ${left}")
  endif()
endforeach()

# A Ctrl+C to the script's group, or a signal to the script, as it clears
# the run's folder (the tests left files there) cuts the clearing short
# nowhere: the folder is gone by the time the script has
# ended, which it does with the signal's status.
unset(ENV{STEP})
# signal and to whom | the script's exit status
foreach(c "INT group|130" "TERM script|143" "HUP group|129")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 clearing)
  list(GET c 1 want)
  set(ENV{CLEARING} "${clearing}")
  execute_process(COMMAND setsid --wait bash "${repo}/scripts/sanitize"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 120)
  unset(ENV{CLEARING})
  file(GLOB left "${WORK}/tmp/*")
  if(NOT result STREQUAL want OR left)
    execute_process(COMMAND chmod -R u+rwx "${WORK}/tmp")
    file(REMOVE_RECURSE ${left})
    message(FATAL_ERROR "${clearing} as the run cleared its folder: the script ended with ${result}, not ${want}, "
                        "and left ${left}: ${output}")
  endif()
endforeach()

# While another build holds build-asan/, the script says once that it waits
# and builds only after it: two builds would rewrite each other's ninja
# files. Stopped while it waits, by a hang-up, Ctrl+C or TERM to its own
# process, it ends at once with the signal's status, leaving nothing it
# started running, and never runs the tests. The holder keeps the lock
# until it is told to let go.
unset(ENV{STEP})
set(ENV{WAITS} "${CMAKE_CURRENT_LIST_DIR}/script_waits.bash")
file(WRITE "${WORK}/held build" [=[
cd "$1" || exit 1
source "$WAITS"
mkfifo holding release
( exec 9>>build-asan/build.lock; flock 9; echo held > holding; read -r _ < release ) &
holder=$!
read -r _ < holding
# signal | the status
for c in INT:130 TERM:143 HUP:129; do
  name="stopped by ${c%:*}"
  mkfifo words
  ( trap - INT QUIT; QOR_WAITING_RUN=$name.$mark exec bash scripts/sanitize ) > /dev/null 2> words &
  run=$!
  exec 3< words
  ! saysItWaits "$name" || ! waitsForTree "$run" build-asan/build.lock "$SEEN" || kill -s "${c%:*}" "$run"
  wait "$run"
  status=$?
  restSaid "$name"
  left=$(marked "$name.$mark")
  [ -z "$left" ] || kill -KILL $left
  [ "$status" = "${c#*:}" ] && [ -z "$left" ] && [ ! -e "$SEEN" ] ||
    { echo "$name: ended with $status, leaving running '$left'"; cat said; exit 1; }
done
rm -f said
mkfifo words
bash scripts/sanitize > /dev/null 2> words &
run=$!
exec 3< words
said=""
while IFS= read -r line <&3; do
  said="$line"
  [[ $line != Waiting* ]] || break
done
# Still waiting: ctest has not run.
[ ! -e "$SEEN" ] || { echo "ran while the build tree was held"; exit 1; }
echo > release
wait "$holder"
cat <&3 > /dev/null
wait "$run"
status=$?
echo "$said"
[ -e "$SEEN" ] || { echo "never ran once the tree was let go"; exit 1; }
exit "$status"
]=])
file(REMOVE "${WORK}/seen")
execute_process(COMMAND bash "${WORK}/held build" "${repo}" RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output TIMEOUT 120)
file(REAL_PATH "${repo}" realRepo)
if(NOT result EQUAL 8 OR NOT output STREQUAL
   "Waiting for another build or test run in ${realRepo}/build-asan to end (it holds build-asan/build.lock).\n")
  message(FATAL_ERROR "a second build of build-asan/ did not wait for the first (status ${result}): ${output}")
endif()
file(REMOVE "${repo}/holding" "${repo}/release" "${repo}/words" "${repo}/said")
file(REMOVE_RECURSE "${WORK}")
