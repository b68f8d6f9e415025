# scripts/test with stand-ins for the setup, the build and ctest: a hang-up,
# Ctrl+C or TERM to the script (a job runner ending the job) ends it at
# once from its first step, stopping setup and the installer it runs, and
# reaches the build's children while the build runs, and a test that ctest started while
# the test's temporary folder is still there; the script waits for them (a
# test may take seconds to clean up), kills what ignores the signal after
# the grace time, so nothing outlives it, then the folder goes with the run
# and the script ends with the signal's status. Killed outright, its whole
# process group at once, in the build or the tests, it leaves nothing
# running and no folder, and a later run removes the folders of runs whose
# every process is gone, passing over links named like them. A run stopped
# while ctest runs keeps its own log, saying so, and one stopped or killed
# as it keeps the log leaves it whole or the one before, never cut short; a
# ctest started by hand in the tree, and another user who swaps the run's
# folder, change nothing of the log kept, nor of the tests' files; a stop
# at each step from the tree's holding to the log's keeping, and by the
# clock around ctest's end, ends the run at once with the first signal's
# status, its log its own and saying what happened, nothing left and the
# tree free, never a hang, and a kill -9 as it makes its folder leaves
# none; a run removes only the folder it made, even where another user
# swapped it, and never takes another's made under its folder's name
# before its lock.
# Started through a link, each script finds its repository; two builds, and
# two runs of the tests, in one tree take turns, every script holding its
# tree through one helper, and a script stopped while it waits ends at once;
# the suite's check of the map's entries leaves the run's log as it is, and
# a test executable's status tells skipped tests.
#   cmake -DTEST_SCRIPT=<scripts/test> -DCTEST=<ctest> -DSKIPPING=<a test executable: test_pipedialogs_ui>
#         -DWORK=<folder> -P test_script.cmake
include("${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/script_lanes.cmake")
make_run_folder(run "${WORK}")

# The script tests' own folders: where runs of them were stopped or killed
# outright (ctest's timeout), the next run clears what they left, read-only
# folders too, and leaves those of a run still going (the first process, as
# it runs) and those named otherwise be.
process_marks(gone firstStart)
math(EXPR laterStart "${firstStart} + 1")
set(runs "${run}/runs")
set(stale "${runs}/run.${gone}-${firstStart}.stopped" "${runs}/run.1-${laterStart}.reused")
set(kept "${runs}/run.1-${firstStart}.running" "${runs}/run.another")
foreach(f IN LISTS stale kept)
  file(WRITE "${f}/locked/file" "")
  file(CHMOD "${f}/locked" PERMISSIONS OWNER_READ OWNER_EXECUTE)
endforeach()
make_run_folder(new "${runs}")
file(GLOB left LIST_DIRECTORIES true "${runs}/run.*")
list(REMOVE_ITEM left "${new}")
if(NOT left STREQUAL kept)
  message(FATAL_ERROR "the next run left\n${left}\nnot only\n${kept}")
endif()
execute_process(COMMAND sh -c "echo $PPID" OUTPUT_VARIABLE self OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT new MATCHES "/run\\.${self}-[0-9]+\\.[^/]*$")
  message(FATAL_ERROR "the run's folder ${new} is not named for its process ${self}")
endif()
execute_process(COMMAND chmod -R u+rwx "${runs}")
file(REMOVE_RECURSE "${runs}")

set(repo "${run}/repo")
file(MAKE_DIRECTORY "${run}/bin" "${repo}/scripts" "${repo}/build" "${repo}/.ci" "${run}/tmp" "${run}/elsewhere")
get_filename_component(scripts "${TEST_SCRIPT}" DIRECTORY)
# One door to a build tree: every script that builds in it or runs its
# tests (cmake --build, ctest, scripts/build) holds it through holdTree
# (scripts/build_lock.bash) for all it does there, and no other script
# takes its lock file by itself. No script acts inside a stop's trap.
set(doors [=[
for f in "$0"/*; do
  case ${f##*/} in *.cmake | *.txt) continue ;; esac
  code=$(grep -Ev '^[[:space:]]*#' "$f")
  if [ "${f##*/}" = build_lock.bash ]; then
    :
  elif grep -Eq '(^|[[:space:];&|(])(cmake --build|ctest|scripts/build)([[:space:];)]|$)' <<< "$code" &&
     ! grep -Eq '(^|[[:space:];&|])holdTree( |$)' <<< "$code"; then
    echo "${f##*/} builds or tests without holdTree"
  fi
  [ "${f##*/}" = build_lock.bash ] || ! grep -q 'build\.lock' <<< "$code" || echo "${f##*/} takes build.lock by itself"
  # A trap for a stop only notes it (which signal, the first one's status):
  # no exit, wait, read, kill or command from inside it.
  while IFS= read -r t; do
    body=${t#*trap }
    [[ $body =~ ^\'([^\']*)\'\ +(HUP|INT|TERM)( |$) ]] || { echo "${f##*/} sets a stop's trap it does not quote whole: $t"; continue; }
    body=${BASH_REMATCH[1]}
    [[ -z $body || $body =~ ^noteStop\ [A-Z]+\ [0-9]+$ ||
       $body =~ ^caught=\$\{caught:-[0-9]+\}\ caughtSignal=\$\{caughtSignal:-[A-Z]+\}$ ]] ||
      echo "${f##*/} acts inside a stop's trap: $t"
  done < <(grep -E '(^|[;({[:space:]])trap +[^-[:space:]]' <<< "$code" | grep -E '(HUP|INT|TERM)')
done]=])
execute_process(COMMAND bash -c "${doors}" "${scripts}" OUTPUT_VARIABLE around)
if(around)
  message(FATAL_ERROR "scripts that go around the tree's lock:\n${around}")
endif()

file(COPY_FILE "${TEST_SCRIPT}" "${repo}/scripts/test")
file(COPY_FILE "${scripts}/../.ci/run" "${repo}/.ci/run")
file(COPY_FILE "${scripts}/run_group.bash" "${repo}/scripts/run_group.bash")
file(COPY_FILE "${scripts}/build_lock.bash" "${repo}/scripts/build_lock.bash")
file(WRITE "${repo}/scripts/setup" "#!/bin/sh\n")
# The child that signals the script as a job runner would.
write_signaller("${run}/signals")
# A step that kills its script's whole process group ($1: the script) as a
# job runner's time limit does, once it has started a child that ends on
# TERM and one that ignores it, each with its trap set, and has written
# into the tests' temporary folder; it then waits for its children.
file(WRITE "${run}/killer" [=[
start() {
  mkfifo "$SEEN/ready"
  ( exec sh -c "$1" ) &
  read -r _ < "$SEEN/ready"
  rm -f "$SEEN/ready"
}
start 'trap "exit 1" TERM; echo > "$SEEN/ready"; while :; do sleep 1; done'
start 'trap "" TERM; echo > "$SEEN/ready"; exec sleep 60 > /dev/null 2>&1'
[ "$STEP" = build ] || echo > "$TMPDIR/in use"
group=$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f3)
echo "$group" > "$SEEN/group"
kill -s KILL -- "-$group"
wait
]=])
# The build: when STEP is build, a compiler signals the script; when it is
# "slow build", a build that takes its time to end (below); else nothing.
file(WRITE "${repo}/scripts/build" [=[#!/usr/bin/env bash
[ "$STEP" != "slow build" ] || exec bash "$SEEN/slow build"
[ "$STEP" = build ] || exit 0
[ -z "${KILLING-}" ] || exec sh "$SEEN/killer" "$PPID"
( trap - INT QUIT; exec sh "$SEEN/signals" "$SIGNAL" "$PPID" "$SEEN" "$SEEN" ) &
wait
]=])
# ctest is the real one where REAL_CTEST names it. With PAIR (two signals)
# it sends both to the script at one instant, while the script waits for
# it, and ends once one comes on to it. Else it notes that it
# ran, and where; with LOGGED_RUN it writes its log as the tests of that
# run (see logged_run_log) into the folder --test-dir names, holding it until it is let go where HOLD_TESTS
# names the folder of the pipes, and ends with 0 once it has moved the run's
# folder to SWAP_TO and made a folder under its name, as SWAP_AS (a command
# that runs one as another user) where that is given; without SIGNAL it
# then ends with the status CTEST_STATUS gives. With GRACE set it first starts a test that
# ignores the signal and one that takes two seconds to clean up after it,
# each once its trap is set; then it starts the test that signals the
# script, in the tests' temporary folder. It ends with the signal, as ctest
# does, leaving the tests behind.
file(WRITE "${run}/bin/ctest" [=[#!/usr/bin/env bash
[ -z "${REAL_CTEST-}" ] || exec "$REAL_CTEST" "$@"
echo "ran in $PWD" > "$SEEN/ctest"
if [ -n "${LOGGED_RUN-}" ]; then
  echo "start the tests of $LOGGED_RUN" >> "$SEEN/order"
  dir=.
  while [ $# -gt 0 ]; do [ "$1" != --test-dir ] || dir=$2; shift; done
  log=$dir/Testing/Temporary/LastTest.log
  mkdir -p "$dir/Testing/Temporary"
  printf 'Start testing: the tests of %s\n' "$LOGGED_RUN" > "$log"
  [ -z "${HOLD_TESTS-}" ] || { echo > "$HOLD_TESTS/testing"; read -r _ < "$HOLD_TESTS/tests released"; }
  if [ -n "${SWAP_AS-}" ]; then
    $SWAP_AS sh -c 'mv "$0" "$1" && mkdir "$0"' "${SWAP_TO%/*}/qor tests."* "$SWAP_TO"
    # A test writes its files into its temporary folder.
    mkdir -p "$TMPDIR" && echo > "$TMPDIR/written after the swap"
  fi
  for i in 1 2 3 4 5 6 7 8; do printf 'entry %s of %s passed\n' "$i" "$LOGGED_RUN"; done >> "$log"
  printf 'End testing: the tests of %s\n' "$LOGGED_RUN" >> "$log"
  echo "end the tests of $LOGGED_RUN" >> "$SEEN/order"
  exit 0
fi
[ -z "${KILLING-}" ] || exec sh "$SEEN/killer" "$PPID"
if [ -n "${PAIR-}" ]; then
  # Both at one instant: held back while the script is stopped, both reach
  # it as it goes on.
  set -- $PAIR
  trap 'exit 1' HUP INT TERM
  # Once the script waits for it (in the kernel: its wait, or a pause
  # between its looks at the step), five seconds at most by the clock.
  for ((poll = 0; poll < 500; poll++)); do
    case $(cat "/proc/$PPID/wchan" 2>/dev/null) in do_wait | poll_schedule_timeout*) break ;; esac
    sleep 0.01
  done
  kill -s STOP "$PPID"
  kill -s "$1" "$PPID"
  kill -s "$2" "$PPID"
  kill -s CONT "$PPID"
  sleep 20 & wait
  exit 1
fi
[ -n "${SIGNAL-}" ] || exit "${CTEST_STATUS:-0}"
if [ -n "${UNBEGUN_LOG-}" ]; then
  # Stopped as ctest starts: its console log holds its first line, its own
  # log is made but not yet written.
  dir=.
  while [ $# -gt 0 ]; do [ "$1" != --test-dir ] || dir=$2; shift; done
  mkdir -p "$dir/Testing/Temporary"
  : > "$dir/Testing/Temporary/LastTest.log.tmp"
  echo "Test project $dir" > "$dir/console.log.tmp0a1b2"
fi
start() {
  mkfifo "$SEEN/ready"
  ( trap - INT QUIT; exec sh -c "$1" sh "$SIGNAL" ) &
  read -r _ < "$SEEN/ready"
  rm -f "$SEEN/ready"
}
if [ -n "${GRACE-}" ]; then
  start 'trap "" $1; echo $$ > "$SEEN/stubborn"; echo > "$SEEN/ready"; exec sleep 40 > /dev/null 2>&1'
  start 'trap "sleep 2; echo cleaned > \"\$TMPDIR/slow\" && cp \"\$TMPDIR/slow\" \"\$SEEN/slow\"; exit 1" $1
echo > "$SEEN/ready"
while :; do sleep 1; done'
fi
( trap - INT QUIT; exec sh "$SEEN/signals" "$SIGNAL" "$PPID" "$TMPDIR" "$SEEN" ) &
wait
]=])
foreach(f "${repo}/scripts/test" "${repo}/scripts/build" "${repo}/scripts/setup" "${repo}/.ci/run" "${run}/bin/ctest")
  file(CHMOD "${f}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(ENV{PATH} "${run}/bin:$ENV{PATH}")
set(ENV{TMPDIR} "${run}/tmp")
set(ENV{SEEN} "${run}")

# The log the stand-in ctest writes for the tests of the run `name`, into
# `out`.
function(logged_run_log out name)
  set(log "Start testing: the tests of ${name}\n")
  foreach(i RANGE 1 8)
    string(APPEND log "entry ${i} of ${name} passed\n")
  endforeach()
  set(${out} "${log}End testing: the tests of ${name}\n" PARENT_SCOPE)
endfunction()

# signal | the step it comes in (build, tests, or tests with the test that
# ignores it and the slow one) | the script's exit status
foreach(c "TERM|tests|143" "INT|tests|130" "HUP|tests|129" "TERM|build|143" "INT|build|130" "HUP|build|129"
          "TERM|tests with grace|143" "INT|tests, their log unbegun|130")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 signal)
  list(GET c 1 step)
  list(GET c 2 want)
  set(name "${signal} in ${step}")
  if(step STREQUAL "tests with grace")
    set(ENV{GRACE} 1)
  else()
    unset(ENV{GRACE})
  endif()
  if(step STREQUAL "tests, their log unbegun")
    set(ENV{UNBEGUN_LOG} 1)
  else()
    unset(ENV{UNBEGUN_LOG})
  endif()
  file(REMOVE "${run}/ctest" "${run}/stubborn" "${run}/slow")
  run_signalled(output "${name}" "${repo}/scripts/test" "${run}" "${signal}" "${step}" "${want}")
  if(step STREQUAL "tests, their log unbegun")
    # No entry had started: the log says so, not that those missing from it
    # had not ended.
    file(READ "${repo}/build/test-run.log" log)
    if(NOT log MATCHES "^Test project [^\n]*\n\nStopped by SIGINT \\(status 130\\) as ctest started: no entry ran\\.\n$")
      message(FATAL_ERROR "${name}: the run kept this log, not ctest's first line and that no entry ran:\n${log}")
    endif()
  endif()
  still_runs(outlived "${run}/signaller")
  still_runs(stubborn "${run}/stubborn")
  if(outlived OR stubborn)
    message(FATAL_ERROR "${name}: a child outlived the script (the one that signalled it: ${outlived}, one that ignores the signal: ${stubborn})")
  endif()
  if(step STREQUAL "build" AND EXISTS "${run}/ctest")
    message(FATAL_ERROR "${name}: the tests ran after the build was stopped")
  endif()
  if(step STREQUAL "tests with grace" AND NOT EXISTS "${run}/slow")
    message(FATAL_ERROR "${name}: a test that takes two seconds to clean up was not let finish in its temporary folder: ${output}")
  endif()
  file(GLOB left "${run}/tmp/*")
  if(left)
    message(FATAL_ERROR "${name}: the run left files in the caller's temporary folder: ${left}")
  endif()
endforeach()
unset(ENV{UNBEGUN_LOG})
# A second Ctrl+C while a stopped build takes its time to end (two seconds,
# by its own clock) changes nothing: the script waits for the build, and
# only then lets the tree go and ends, with the first one's status, its log
# saying once that it was stopped. The build presses Ctrl+C itself, to the
# script's group, and again and again as it cleans up, as people do: a
# second Ctrl+C that lands as the script looks at what the build runs
# (and cuts the shell's reading of /proc short) must not make the build
# look ended.
file(WRITE "${run}/slow build" [=[
group=$(sed 's/.*) //' "/proc/$PPID/stat" | cut -d' ' -f3)
exec {pause}<> <(:)
sleep 30 &
trap 'kill $! 2>/dev/null
      end=$((${EPOCHREALTIME/[.,]/} + 2000000))
      while [ "${EPOCHREALTIME/[.,]/}" -lt "$end" ]; do
        kill -s INT -- "-$group"
        read -rt 0.001 -u "$pause" _ || :
      done
      echo cleaned > "$SEEN/cleaned"; exit 1' INT
kill -s INT -- "-$group"
wait
]=])
set(ENV{STEP} "slow build")
file(REMOVE "${run}/cleaned" "${run}/ctest")
file(WRITE "${repo}/build/test-run.log" "an older run's log: every entry passed\n")
execute_process(COMMAND env --default-signal=INT,QUIT setsid bash "${repo}/scripts/test"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 120)
set(cleaned "no")
if(EXISTS "${run}/cleaned")
  set(cleaned "yes")
endif()
execute_process(COMMAND flock -n "${repo}/build/build.lock" true RESULT_VARIABLE held)
file(READ "${repo}/build/test-run.log" log)
if(NOT result STREQUAL 130 OR NOT cleaned OR NOT held EQUAL 0 OR EXISTS "${run}/ctest"
   OR NOT log STREQUAL "Stopped by SIGINT (status 130) before ctest ran: no entry ran.\n")
  message(FATAL_ERROR "Ctrl+C twice as a stopped build took its time to end: the run ended with ${result}, not 130, "
                      "before the build had cleaned up (${cleaned}: yes wanted), the tree's lock free (${held}: 0 wanted), "
                      "and kept\n${log}\n${output}")
endif()

# Two signals at one instant, while the script waits for ctest: either may
# be the one the shell answers (the kernel keeps no order among signals that
# wait for a process together, and which one bash answers first depends on
# where it is, in its wait for the step or between its own commands); the
# one it answers decides the status and what the log says, the other
# changes neither.
unset(ENV{SIGNAL})
set(ENV{STEP} tests)
set(statusOf_HUP 129)
set(statusOf_INT 130)
set(statusOf_TERM 143)
foreach(pair "INT TERM" "HUP INT" "TERM HUP" "HUP TERM" "INT HUP")
  set(ENV{PAIR} "${pair}")
  file(WRITE "${repo}/build/test-run.log" "an older run's log: every entry passed\n")
  execute_process(COMMAND bash "${repo}/scripts/test" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output
                  TIMEOUT 120)
  file(READ "${repo}/build/test-run.log" log)
  set(named "")
  set(stops 0)
  if(log MATCHES "(^|\n)Stopped by SIG([A-Z]+) \\(status ([0-9]+)\\)[^\n]*\n$")
    set(named "${CMAKE_MATCH_2}")
    set(namedStatus "${CMAKE_MATCH_3}")
    string(REGEX MATCHALL "Stopped by SIG" stops "${log}")
    list(LENGTH stops stops)
  endif()
  string(REPLACE " " ";" sent "${pair}")
  list(FIND sent "${named}" at)
  if(at EQUAL -1 OR NOT result STREQUAL "${statusOf_${named}}" OR NOT namedStatus STREQUAL result
     OR NOT stops EQUAL 1)
    message(FATAL_ERROR "${pair} at one instant: the run ended with ${result}, and kept\n${log}\n${output}")
  endif()
endforeach()
unset(ENV{PAIR})

# A hang-up, Ctrl+C or TERM to the script's own process while it sets up
# the packages (the real scripts/setup, installing one through an installer
# that runs on until it is stopped) ends the run at once with the signal's
# status: setup passes the signal on to the installer, both have ended by
# the time the script has, and nothing is built or tested.
file(COPY_FILE "${scripts}/setup" "${repo}/scripts/setup")
file(WRITE "${run}/installer tools/dpkg-query" "#!/bin/sh\nfor p; do :; done\n[ \"$p\" = xauth ] && exit 1\nprintf 'install ok installed'\n")
file(WRITE "${run}/installer tools/locale" "#!/bin/sh\nfor l in de_DE fr_FR ru_RU ar_EG fa_IR hi_IN en_US en_GB ja_JP; do echo \"$l.utf8\"; done\n")
file(WRITE "${run}/installer tools/sudo" "#!/bin/sh\nexec \"$@\"\n")
# The installer notes each stop that reaches it, and takes a second to
# clean up after the first, as dpkg would.
file(WRITE "${run}/installer tools/apt-get" [=[#!/bin/sh
echo $$ > "$SEEN/installer"
got=
for s in HUP INT TERM; do trap "echo $s >> \"\$SEEN/installer got\"; got=1" $s; done
echo > "$SEEN/installing"
i=0
while [ -z "$got" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
i=0
while [ $i -lt 10 ]; do sleep 0.1; i=$((i + 1)); done
exit 1
]=])
foreach(f dpkg-query locale sudo apt-get)
  file(CHMOD "${run}/installer tools/${f}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
# $1: the script; $2: the signal; $3 set: to its whole process group (a
# Ctrl+C at a terminal, a job runner's stop), else to its own process. Says
# what went wrong.
file(WRITE "${run}/setting up" [=[
rm -f "$SEEN/installing" "$SEEN/installer" "$SEEN/ended" "$SEEN/script" "$SEEN/installer got"
mkfifo "$SEEN/installing" "$SEEN/ended"
exec {ready}<> "$SEEN/installing" {ended}<> "$SEEN/ended"
{ ( echo "$BASHPID" > "$SEEN/script"; exec env --default-signal=INT,QUIT setsid bash "$1" > "$SEEN/setup.out" 2>&1 )
  echo "$?" 1<> "$SEEN/ended"; } 2> /dev/null &
if read -t 60 -r _ <&"$ready"; then
  if [ -n "${3-}" ]; then kill -s "$2" -- "-$(cat "$SEEN/script")"; else kill -s "$2" "$(cat "$SEEN/script")"; fi
else
  echo "setup never ran its installer"
fi
read -t 60 -r status <&"$ended" || { echo "the script had not ended a minute on"; exit; }
echo "status $status"
]=])
# scripts/setup alone and scripts/build, stopped through their group as
# setup installs, end the same way. Run as root, setup runs the installer
# in a process group of its own: a stop reaches it once, through setup,
# never a second time from the terminal's Ctrl+C (with sudo, the installer
# stays in the terminal's group, where sudo passes on no stop the group
# got already).
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(setupRepo "${run}/setup repo")
file(MAKE_DIRECTORY "${setupRepo}/scripts")
foreach(f build build_lock.bash setup)
  file(COPY_FILE "${scripts}/${f}" "${setupRepo}/scripts/${f}")
endforeach()
# the script | signal | to the group | its exit status
foreach(c "test|INT|-|130" "test|TERM|-|143" "test|HUP|-|129" "test|INT|group|130" "test|TERM|group|143"
          "setup|INT|group|130" "setup|TERM|group|143" "setup|HUP|group|129" "build|INT|group|130")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 script)
  list(GET c 1 signal)
  list(GET c 2 group)
  list(GET c 3 want)
  if(group STREQUAL "-")
    set(group "")
  endif()
  set(path "${repo}/scripts/${script}")
  if(script STREQUAL "build")
    set(path "${setupRepo}/scripts/build")
  endif()
  file(REMOVE "${run}/ctest")
  execute_process(COMMAND env "PATH=${run}/installer tools:$ENV{PATH}" bash "${run}/setting up" "${path}" "${signal}" "${group}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 180)
  still_runs(installing "${run}/installer")
  set(said "(nothing)")
  if(EXISTS "${run}/setup.out")
    file(READ "${run}/setup.out" said)
  endif()
  set(tested FALSE)
  if(EXISTS "${run}/ctest")
    set(tested TRUE)
  endif()
  set(got "(none)")
  if(EXISTS "${run}/installer got")
    file(READ "${run}/installer got" got)
  endif()
  if(NOT output STREQUAL "status ${want}\n" OR installing OR tested OR (uid STREQUAL "0" AND NOT got STREQUAL "${signal}\n"))
    message(FATAL_ERROR "${signal} to scripts/${script} (to its group: '${group}') as setup installs: ${output}(its installer ran on: "
                        "${installing}; the tests ran: ${tested}; the installer got: ${got})\n${said}")
  endif()
endforeach()
file(WRITE "${repo}/scripts/setup" "#!/bin/sh\n")
file(CHMOD "${repo}/scripts/setup" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# A run killed outright, its whole process group at once (as a job runner's
# time limit ends it), in the build or in the tests: within the grace time
# and a margin, nothing it started runs any more (whatever carries the mark
# it was started with in its environment, its watcher too), and its
# temporary folder is gone. Its output goes to a file, so that nothing
# waits on a pipe a leftover holds.
unset(ENV{SIGNAL})
unset(ENV{GRACE})
set(ENV{KILLING} 1)
# Lists the processes that carry the mark $0 and the folders left in $1.
set(leftovers [=[
grep -lzx "QOR_KILLED_RUN=$0" /proc/[0-9]*/environ 2>/dev/null | while read -r e; do
  p=${e#/proc/}
  p=${p%/environ}
  echo "$p $(cat "/proc/$p/comm" 2>/dev/null)"
done
for f in "$1"/*; do [ ! -e "$f" ] || echo "$f"; done]=])
file(WRITE "${repo}/build/test-run.log" "an older run's log: every entry passed\n")
foreach(step build tests)
  set(ENV{STEP} "${step}")
  file(REMOVE "${run}/group")
  string(RANDOM LENGTH 24 mark)
  execute_process(COMMAND env "QOR_KILLED_RUN=${mark}" setsid bash "${repo}/scripts/test"
                  OUTPUT_FILE "${run}/killed.log" ERROR_FILE "${run}/killed.log" TIMEOUT 120)
  file(READ "${run}/killed.log" output)
  if(NOT EXISTS "${run}/group")
    message(FATAL_ERROR "killed in the ${step}: the run did not get to its kill: ${output}")
  endif()
  # The grace time is ten seconds: a minute by the clock is room on a
  # loaded machine.
  string(TIMESTAMP deadline "%s" UTC)
  math(EXPR deadline "${deadline} + 60")
  # (A loop of polls, each ended by the clock.)
  foreach(poll RANGE 100000)
    execute_process(COMMAND sh -c "${leftovers}" "${mark}" "${run}/tmp" OUTPUT_VARIABLE left
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(TIMESTAMP now "%s" UTC)
    if(NOT left OR now GREATER deadline)
      break()
    endif()
    execute_process(COMMAND sleep 0.2)
  endforeach()
  if(left)
    string(REGEX MATCHALL "(^|\n)[0-9]+ " pids "${left}")
    foreach(pid IN LISTS pids)
      string(STRIP "${pid}" pid)
      execute_process(COMMAND kill -KILL ${pid})
    endforeach()
    execute_process(COMMAND chmod -R u+rwx "${run}/tmp")
    file(REMOVE_RECURSE "${run}/tmp")
    file(MAKE_DIRECTORY "${run}/tmp")
    message(FATAL_ERROR "killed in the ${step}: a minute on, the run left running or in the temporary folder:\n${left}\n${output}")
  endif()
  # Killed in the tests, it keeps no log of them, and none of an older run's
  # stays to be read as theirs.
  file(READ "${repo}/build/test-run.log" log)
  if(step STREQUAL "tests" AND NOT log MATCHES "^The tests started at [^\n]* have not ended, or their run was killed outright")
    message(FATAL_ERROR "killed in the tests, the run left this as its log:\n${log}")
  endif()
endforeach()
unset(ENV{KILLING})

# A later run removes the folders of runs killed with their watcher, which
# no process holds (read-only ones too), and leaves those a run holds
# locked, those named otherwise, and another user's (which only root can
# make: run by another user, the entry shows as skipped). In a temporary
# folder shared with other users (mode 0777, sticky or not), a symbolic
# link named like a run folder, the user's own or another user's, stays as
# it is, and so does what it points at (a folder holding a read-only file).
set(dead "${run}/tmp/qor tests.dead")
set(held "${run}/tmp/qor tests.held")
set(targets "${run}/targets")
set(kept "${held}" "${run}/tmp/qor testsX.other" "${run}/tmp/qor tests.my link")
file(MAKE_DIRECTORY "${held}" "${run}/tmp/qor testsX.other")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
# the link | the folder it points at
set(links "qor tests.my link|mine")
if(uid EQUAL 0)
  set(others "${run}/tmp/qor tests.another user's")
  file(MAKE_DIRECTORY "${others}")
  execute_process(COMMAND chown nobody "${others}")
  list(APPEND kept "${others}" "${run}/tmp/qor tests.another user's link")
  list(APPEND links "qor tests.another user's link|root's")
endif()
foreach(l IN LISTS links)
  string(REPLACE "|" ";" l "${l}")
  list(GET l 0 link)
  list(GET l 1 target)
  file(WRITE "${targets}/${target}/read-only" "")
  file(CHMOD "${targets}/${target}/read-only" PERMISSIONS OWNER_READ)
  file(CHMOD "${targets}/${target}" PERMISSIONS OWNER_READ OWNER_EXECUTE)
  file(CREATE_LINK "${targets}/${target}" "${run}/tmp/${link}" SYMBOLIC)
endforeach()
if(uid EQUAL 0)
  execute_process(COMMAND chown -h nobody "${run}/tmp/qor tests.another user's link")
endif()
list(SORT kept)
set(listTargets [=[find "$0" -exec stat -c '%a %U %n' {} + | sort]=])
execute_process(COMMAND sh -c "${listTargets}" "${targets}" OUTPUT_VARIABLE targetsBefore)
execute_process(COMMAND sh -c [=[exec 9< "$0"; flock -n 9 || exit 1; sleep 300 < /dev/null > /dev/null 2>&1 & echo $!]=] "${held}"
                RESULT_VARIABLE result OUTPUT_VARIABLE holder OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "no lock on ${held}")
endif()
set(ENV{STEP} none)
set(ENV{CTEST_STATUS} 0)
foreach(mode 0777 1777)
  file(MAKE_DIRECTORY "${dead}/locked")
  file(CHMOD "${dead}/locked" PERMISSIONS OWNER_READ OWNER_EXECUTE)
  execute_process(COMMAND chmod ${mode} "${run}/tmp")
  execute_process(COMMAND bash "${repo}/scripts/test" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  file(GLOB left LIST_DIRECTORIES true "${run}/tmp/*")
  execute_process(COMMAND sh -c "${listTargets}" "${targets}" OUTPUT_VARIABLE targetsAfter)
  if(NOT result EQUAL 0 OR NOT left STREQUAL kept OR NOT targetsAfter STREQUAL targetsBefore)
    execute_process(COMMAND kill ${holder})
    message(FATAL_ERROR "the run after killed ones, in a temporary folder of mode ${mode}, ended with ${result} and left\n"
                        "${left}\nnot only\n${kept}\nand what the links point at\n${targetsAfter}\nnot as it was\n"
                        "${targetsBefore}\n${output}")
  endif()
endforeach()
execute_process(COMMAND kill ${holder})
execute_process(COMMAND chmod -R u+rwx "${run}/tmp" "${targets}")
file(REMOVE_RECURSE "${run}/tmp" "${targets}")
file(MAKE_DIRECTORY "${run}/tmp")

# Runs the repository's scripts/test in a temporary folder of mode 0777,
# where its ctest (the stand-in, or the entry `swaps`) moves the run's
# folder to SWAP_TO and makes one under its name as SWAP_AS, a command that
# runs one as the other user; its status and output into `resultOut` and
# `outputOut`.
function(run_as_folder_swapped resultOut outputOut)
  set(ENV{SWAP_TO} "${run}/tmp/moved away")
  set(ENV{SWAP_AS} env)
  if(uid EQUAL 0)
    set(ENV{SWAP_AS} "runuser -u nobody --")
    # The other user reaches the temporary folder through the test's own.
    file(CHMOD "${run}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
  endif()
  execute_process(COMMAND chmod 0777 "${run}/tmp")
  execute_process(COMMAND bash "${repo}/scripts/test" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  file(CHMOD "${run}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(COMMAND chmod 0755 "${run}/tmp")
  unset(ENV{SWAP_TO})
  unset(ENV{SWAP_AS})
  set(${resultOut} "${result}" PARENT_SCOPE)
  set(${outputOut} "${output}" PARENT_SCOPE)
endfunction()

# In a temporary folder of mode 0777 another user may move the run's folder
# away and make a folder of their own under its name while the tests run:
# ctest and the tests go on writing into the run's own folder, where it now
# lies, never into theirs, and the run keeps ctest's whole log; it removes
# its own folder and leaves theirs as they made it (as root, the other user is nobody; else the run's own user
# stands in).
set(ENV{LOGGED_RUN} "moved")
run_as_folder_swapped(result output)
file(GLOB left LIST_DIRECTORIES true RELATIVE "${run}/tmp" "${run}/tmp/*")
set(owner "")
set(inTheirs "")
if(left MATCHES "^qor tests\\.[^;]*$")
  execute_process(COMMAND stat -c %U "${run}/tmp/${left}" OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(GLOB_RECURSE inTheirs LIST_DIRECTORIES true "${run}/tmp/${left}/*")
endif()
execute_process(COMMAND id -un OUTPUT_VARIABLE self OUTPUT_STRIP_TRAILING_WHITESPACE)
set(wantOwner "${self}")
if(uid EQUAL 0)
  set(wantOwner nobody)
endif()
logged_run_log(wantLog moved)
file(READ "${repo}/build/test-run.log" log)
if(NOT result EQUAL 0 OR NOT owner STREQUAL wantOwner OR inTheirs OR NOT log STREQUAL wantLog)
  message(FATAL_ERROR "a run whose folder was moved away, another made under its name, ended with ${result} and left "
                      "in the temporary folder\n${left}\nnot only the other's folder (its owner: '${owner}'), as they "
                      "made it (ctest or the tests wrote there: ${inTheirs}), and kept the log\n${log}\n${output}")
endif()
file(REMOVE_RECURSE "${run}/tmp")
file(MAKE_DIRECTORY "${run}/tmp")
unset(ENV{LOGGED_RUN})

# The run's log is kept where no other ctest command writes over it (a
# listing, a run of one entry, started by hand in build/ while the run's
# ctest runs or after it) and where no other user changes it (one who moves
# the run's folder away and makes a folder of their own under its name as
# the tests run, in a temporary folder of mode 0777), with a verdict for
# each entry: a skip, by its status or by its word, is a skip there, not a
# pass. Its entries here, the last two run once the others have ended:
# entry | what it says | its exit status | its verdict in the kept log
set(entries
  "passes|fine|0|Test Passed."
  "skips_by_status|only root can make one|77|Test Skipped."
  "skips_by_word|-- Skipped: no tool for it|0|Test Skipped. Reason:"
  "fails|wrong|3|Test Failed."
  "by_hand|listed by hand|0|Test Passed."
  "swaps|swapped|0|Test Passed.")
file(WRITE "${run}/by_hand" [=[
cd "$1" && "$2" -N > /dev/null && "$2" -R '^passes$' > /dev/null && echo 'listed by hand'
]=])
file(WRITE "${run}/swaps" [=[
$SWAP_AS sh -c 'mv "$0" "$1" && mkdir "$0"' "${SWAP_TO%/*}/qor tests."* "$SWAP_TO" && echo swapped
]=])
set(tree "${run}/logged")
set(lists "cmake_minimum_required(VERSION 3.25)\nproject(logged NONE)\nenable_testing()\n")
foreach(e IN LISTS entries)
  string(REPLACE "|" ";" e "${e}")
  list(GET e 0 name)
  list(GET e 1 said)
  list(GET e 2 status)
  if(NOT name MATCHES "^(by_hand|swaps)$")
    string(APPEND lists "add_test(NAME ${name} COMMAND sh -c \"echo '${said}' && exit ${status}\")\n")
  endif()
endforeach()
string(APPEND lists "set_tests_properties(skips_by_status PROPERTIES SKIP_RETURN_CODE 77)\n"
                    "set_tests_properties(skips_by_word PROPERTIES SKIP_REGULAR_EXPRESSION \"-- Skipped: \")\n"
                    "add_test(NAME by_hand COMMAND sh \"${run}/by_hand\" \"${repo}/build\" \"${CTEST}\")\n"
                    "set_tests_properties(by_hand PROPERTIES DEPENDS \"passes;skips_by_status;skips_by_word;fails\")\n"
                    "add_test(NAME swaps COMMAND sh \"${run}/swaps\")\n"
                    "set_tests_properties(swaps PROPERTIES DEPENDS by_hand)\n")
file(WRITE "${tree}/CMakeLists.txt" "${lists}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${tree}" -B "${repo}/build" RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "no build tree of the logged entries: ${output}")
endif()
set(ENV{REAL_CTEST} "${CTEST}")
run_as_folder_swapped(result output)
set(kept "${repo}/build/test-run.log")
if(NOT result EQUAL 8 OR NOT EXISTS "${kept}")
  message(FATAL_ERROR "the run of the logged entries ended with ${result}, not 8, and kept no log: ${output}")
endif()
# The other user's folder stays, and nothing else.
file(GLOB left LIST_DIRECTORIES true RELATIVE "${run}/tmp" "${run}/tmp/*")
set(owner "")
if(left MATCHES "^qor tests\\.[^;]*$")
  execute_process(COMMAND stat -c %U "${run}/tmp/${left}" OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT owner STREQUAL wantOwner)
  message(FATAL_ERROR "the run of the logged entries, its folder moved away and another made under its name, left "
                      "in the temporary folder\n${left}\nnot only the other's folder (its owner: '${owner}')\n${output}")
endif()
file(REMOVE_RECURSE "${run}/tmp")
file(MAKE_DIRECTORY "${run}/tmp")
file(READ "${kept}" log)
foreach(e IN LISTS entries)
  string(REPLACE "|" ";" e "${e}")
  list(GET e 0 name)
  list(GET e 1 said)
  list(GET e 3 verdict)
  # The entry's part of the log: from its start to its end time.
  string(FIND "${log}" " Test: ${name}\n" from)
  string(FIND "${log}" "\"${name}\" end time" to)
  if(from EQUAL -1 OR to LESS from)
    message(FATAL_ERROR "the kept log has no part for ${name}:\n${log}")
  endif()
  math(EXPR length "${to} - ${from}")
  string(SUBSTRING "${log}" ${from} ${length} part)
  string(FIND "${part}" "\n${said}\n" saidAt)
  string(FIND "${part}" "\n${verdict}\n" verdictAt)
  if(saidAt EQUAL -1 OR verdictAt EQUAL -1)
    message(FATAL_ERROR "the kept log's part for ${name} lacks its output '${said}' or its verdict '${verdict}':\n${part}")
  endif()
endforeach()
# ctest -N, as the README lists the entries, and a run of one entry.
foreach(command "-N" "-R;passes")
  execute_process(COMMAND "${CTEST}" ${command} WORKING_DIRECTORY "${repo}/build" OUTPUT_QUIET ERROR_QUIET)
  file(READ "${kept}" after)
  if(NOT after STREQUAL log)
    message(FATAL_ERROR "ctest ${command} wrote over the kept log:\n${after}")
  endif()
endforeach()

# A run stopped while ctest runs keeps its own log, never an older run's:
# the entries that had ended, with their output and verdicts, and a last
# line naming the signal, whether ctest ended or was stopped before it
# renamed its logs. The entry `stops` signals the script (ctest's parent)
# once `ran_first` has ended, and ends with the signal that comes on to
# ctest's group.
set(stopped "${run}/stopped repo")
make_stand_in_repo("${stopped}" "${TEST_SCRIPT}")
file(WRITE "${run}/stopping/CMakeLists.txt" [=[
cmake_minimum_required(VERSION 3.25)
project(stopping NONE)
enable_testing()
add_test(NAME ran_first COMMAND sh -c "echo 'ended before the stop'")
add_test(NAME stops COMMAND sh -c [[kill -s "$SIGNAL" "$(sed 's/.*) //' "/proc/$PPID/stat" | cut -d' ' -f2)" && exec sleep 60]])
set_tests_properties(stops PROPERTIES DEPENDS ran_first)
]=])
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${run}/stopping" -B "${stopped}/build"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "no build tree of the stopped entries: ${output}")
endif()
set(kept "${stopped}/build/test-run.log")
# signal | the script's exit status
foreach(c "INT|130" "TERM|143" "HUP|129")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 signal)
  list(GET c 1 want)
  file(WRITE "${kept}" "an older run's log: every entry passed\n")
  file(WRITE "${stopped}/build/Testing/Temporary/LastTest.log" "an older run's ctest log\n")
  set(ENV{SIGNAL} "${signal}")
  execute_process(COMMAND bash "${stopped}/scripts/test" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output
                  TIMEOUT 120)
  file(READ "${kept}" log)
  string(FIND "${log}" "older run" older)
  string(FIND "${log}" " Test: ran_first\n" from)
  string(FIND "${log}" "\"ran_first\" end time" to)
  set(part "")
  if(from GREATER -1 AND to GREATER from)
    math(EXPR length "${to} - ${from}")
    string(SUBSTRING "${log}" ${from} ${length} part)
  endif()
  if(NOT result STREQUAL want OR NOT older EQUAL -1 OR NOT part MATCHES "\nended before the stop\n.*\nTest Passed\\.\n"
     OR NOT log MATCHES "\nStopped by SIG${signal} \\(status ${want}\\) while ctest ran[^\n]*\n$")
    message(FATAL_ERROR "stopped by ${signal} while ctest ran, the run ended with ${result} (${want} wanted) and kept "
                        "this log, where its own would say what ended and that it was stopped:\n${log}\n${output}")
  endif()
  file(GLOB left "${run}/tmp/*")
  if(left)
    message(FATAL_ERROR "stopped by ${signal} while ctest ran, the run left files in the caller's temporary folder: ${left}")
  endif()
endforeach()
unset(ENV{SIGNAL})
unset(ENV{REAL_CTEST})

# A stop at every step of the script from the moment it holds its tree
# (the build, the making of its run folder, ctest, the keeping of its log
# and the folder's removal): a hang-up or TERM to the script, or a Ctrl+C
# to its whole group, in turn, every other one followed at once by another
# signal to the script (tests/script_stops.bash sends them from within).
# The script answers the stop at once: from then on it runs only its
# answer, the stopped step's end and its EXIT trap, nothing more of what it
# was doing; it ends with the first signal's status, never hangs (two
# minutes bound each run), and keeps this run's log, whole or saying last
# that it was stopped and when (before ctest wrote its log, while it ran,
# or once every entry had ended), never an older run's or the note of a
# run killed outright; it leaves nothing in the caller's temporary folder,
# no file it was writing the log into, and the tree's lock free; and
# nothing it started outlives it. A kill -9 of its whole group at each step
# of the making of its run folder leaves no folder either, once the run's
# watcher has ended. The runs share the steps among three trees of a
# passing and a skipped entry, side by side.
set(ENV{REAL_CTEST} "${CTEST}")
make_two_entry_project("${run}/swept" swept "echo fine")
file(APPEND "${run}/swept/CMakeLists.txt" [=[
add_test(NAME last COMMAND sh -c [[[ -z "$ANCHOR" ] || { read -r _ _ _ script _ < "/proc/$PPID/stat"; echo "$script" > "$ANCHOR"; }]])
set_tests_properties(last PROPERTIES DEPENDS "passes;skips")
]=])
make_script_lanes(lanes "${stopped}" "${run}/swept" "${run}/lane" 3)
# $1: the hook; then the lanes' folders. Says each fault, and "steps N".
file(WRITE "${run}/stops" [=[
hook=$1
shift
export BASH_ENV=$hook QOR_STOPPED_RUN=$RANDOM$RANDOM$RANDOM
source "$STOP_RUNS"
# Stops the run of the lane $1 at the step $2 with the signal $3 (to the
# group where $4 is set), then $5 where that is set; expects the status $6.
stopAt() {
  local what
  if ! STOP_AT=$2 STOP_SIGNAL=$3 STOP_GROUP=$4 STOP_THEN=$5 runOnce "$1"; then
    what=" hangs"
  else
    what=$(faults "$3" "$6" "$1" "$2")
  fi
  [ -z "$what" ] || echo "$3${5:+ then $5} at step $(sed -n "${2}p" "$all")":$what
  chmod -R u+rwx "$1/tmp" 2>/dev/null
  rm -rf "$1/tmp/"* "$1/tmp/".[!.]* 2>/dev/null
}
lane() {
  local at
  for ((at = $2; at <= steps; at += $3)); do
    [ -z "${repeated[at]-}" ] || continue
    case $((at % 6)) in
      0) stopAt "$1" "$at" INT 1 "" 130 ;;
      1) stopAt "$1" "$at" TERM "" HUP 143 ;;
      2) stopAt "$1" "$at" HUP "" "" 129 ;;
      3) stopAt "$1" "$at" INT 1 TERM 130 ;;
      4) stopAt "$1" "$at" TERM "" "" 143 ;;
      5) stopAt "$1" "$at" HUP "" INT 129 ;;
    esac
    [ -z "${making[at]-}" ] || stopAt "$1" "$at" KILL 1 "" 137
  done
}
# By the clock: the lane $1 stopped every millisecond from 0 to 29 after
# its last entry has ended, as ctest ends, twice over, the stops shared
# among the lanes from the $2nd on, every $3rd (a Ctrl+C to the group, a
# hang-up or TERM to the script, in turn). The last entry names the
# script's process, as its ctest's parent, through the pipe ANCHOR. A stop
# that finds the script gone (its group is) leaves it ending with 0; the
# script ends with the signal's status, never hangs, and its log says
# what happened, as above.
timed() {
  local k signal group want pid what anchor never=$1/never gone delay
  [ -p "$1/anchor" ] || mkfifo "$1/anchor"
  [ -p "$never" ] || mkfifo "$never"
  exec {anchor}<> "$1/anchor" {never}<> "$never"
  for ((k = $2; k < 60; k += $3)); do
    case $(((k + k / 30) % 3)) in
      0) signal=INT group=1 want=130 ;;
      1) signal=TERM group= want=143 ;;
      2) signal=HUP group= want=129 ;;
    esac
    printf -v delay '0.0%02d' $((k % 30))
    ANCHOR=$1/anchor startRun "$1"
    what=
    if ! read -t 60 -r pid <&"$anchor"; then
      what=" its last entry never ran"
    else
      # A wait of that long, by the clock, without a process of its own.
      read -t "$delay" -r _ <&"$never"
      gone=
      kill -s "$signal" ${group:+-- "-$pid"} "$pid" 2>/dev/null || gone=1
    fi
    if ! awaitRun "$1"; then
      what+=" hangs"
    elif [ -n "$gone" ] && [ "$status" = 0 ]; then
      what+=$(faults - 0 "$1" "")
    else
      what+=$(faults "$signal" "$want" "$1" "")
    fi
    [ -z "$what" ] || echo "$signal $((k % 30)) ms after the last entry ended:$what"
    chmod -R u+rwx "$1/tmp" 2>/dev/null
    rm -rf "$1/tmp/"* "$1/tmp/".[!.]* 2>/dev/null
  done
  exec {anchor}<&- {never}<&-
}
STOP_AT= runOnce "$1" || { echo "an unstopped run hangs"; exit; }
what=$(faults - 0 "$1" "")
[ -z "$what" ] || echo "an unstopped run:$what"
# The steps a stop is aimed at, by number (a line each, from the first).
all="$1/all steps"
awk '$2 != "="' "$1/steps" | cut -d' ' -f2- > "$all"
steps=$(wc -l < "$all")
echo "steps $steps"
# A step that only repeats one of the two before it (a loop's), and one
# within a small helper past its first, are not stopped at again (but in
# the EXIT trap).
repeated=()
mapfile -t lines < <(sed 's/^[^ ]* //' "$all")
for ((i = 2; i < steps; i++)); do
  [[ ${lines[i]} == -* ]] || continue
  if [ "${lines[i]}" = "${lines[i - 1]}" ] || [ "${lines[i]}" = "${lines[i - 2]}" ]; then
    repeated[i + 1]=1
  fi
  for f in tellWatcher unstopped openOwnFolder startBeside; do
    [[ ${lines[i]} != "- $f "* || ${lines[i - 1]} != "- $f "* ]] || repeated[i + 1]=1
  done
done
# The steps from the tree's holding to the run folder's making, and those
# of its making from the folder's making on: a kill -9 there too.
making=()
made=
for ((i = 0; i < steps; i++)); do
  if [[ ${lines[i]} != *" runFolder main: "* ]]; then
    [ -n "$made" ] || making[i + 1]=1
    continue
  fi
  [ -z "$made" ] || making[i + 1]=1
  [[ ${lines[i]} != *"mkdir "* ]] || made=1
done
i=0
for l in "$@"; do
  i=$((i + 1))
  { lane "$l" "$i" $#; timed "$l" "$((i - 1))" $#; } > "$l/faults" 2>&1 &
done
wait
for l in "$@"; do cat "$l/faults"; done
# Every watcher ends once its script has: by the clock, a minute is room.
for ((poll = 0; poll < 300; poll++)); do
  grep -qlzx "QOR_STOPPED_RUN=$QOR_STOPPED_RUN" /proc/[0-9]*/environ 2>/dev/null || exit 0
  sleep 0.2
done
echo "processes of the runs outlived them"
]=])
set(ENV{STOP_RUNS} "${CMAKE_CURRENT_LIST_DIR}/script_stop_runs.bash")
execute_process(COMMAND bash "${run}/stops" "${CMAKE_CURRENT_LIST_DIR}/script_stops.bash" ${lanes}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 2400)
set(steps 0)
if(output MATCHES "(^|\n)steps ([0-9]+)\n")
  set(steps "${CMAKE_MATCH_2}")
endif()
string(REGEX REPLACE "(^|\n)steps [0-9]+\n" "\\1" faults "${output}")
if(NOT result EQUAL 0 OR steps LESS 100 OR faults)
  message(FATAL_ERROR "stopped at each step from the tree's holding to the log's keeping (the sweep ended with "
                      "${result}), the runs (${steps} steps) ended so:\n${output}")
endif()

# The same stops where they land while the script runs an external command
# of its own group (tests/script_command_stops.bash): once, and again at the
# command after.
execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/script_command_stops.bash"
                        "${CMAKE_CURRENT_LIST_DIR}/script_stop_runs.bash" "${run}/command stops" ${lanes}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 2400)
check_command_stops("${result}" "${output}" "stopped at each external command the script runs, once and twice")

# The status of a command the script runs beside itself comes whole, and
# the command runs once, however many signals and pauses cut the script's
# reads short (tests/script_words.bash).
file(MAKE_DIRECTORY "${run}/words")
execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/script_words.bash" "${scripts}/build_lock.bash" "${run}/words"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 600)
if(NOT result EQUAL 0 OR output)
  message(FATAL_ERROR "a command run beside the script, its status read as signals came: ${output}")
endif()

# Between the making of the run's folder and its lock, another run may take
# it for a dead run's and remove it, and another user make a folder under
# its name (in a temporary folder of mode 0777): the run makes a folder of
# its own anew, and leaves theirs as it is. The race is played by the
# run's flock (as root, the other user is nobody).
find_program(REAL_FLOCK flock REQUIRED)
file(WRITE "${run}/racing/flock" [=[#!/usr/bin/env bash
if [ "$1" != -n ] && [ ! -e "$SEEN/raced" ]; then
  : > "$SEEN/raced"
  folder=$(readlink "/proc/$$/fd/$1")
  rmdir "$folder" && $SWAP_AS sh -c 'mkdir "$0" && echo theirs > "$0/their file"' "$folder"
fi
exec "$REAL_FLOCK" "$@"
]=])
file(CHMOD "${run}/racing/flock" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(lane "${run}/lane 1")
set(ENV{SWAP_AS} env)
if(uid EQUAL 0)
  set(ENV{SWAP_AS} "runuser -u nobody --")
  file(CHMOD "${run}" "${lane}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
endif()
execute_process(COMMAND chmod 0777 "${lane}/tmp")
file(REMOVE "${run}/raced")
file(WRITE "${lane}/repo/build/test-run.log" "an older run's log: every entry passed\n")
execute_process(COMMAND env "PATH=${run}/racing:$ENV{PATH}" "REAL_FLOCK=${REAL_FLOCK}" "TMPDIR=${lane}/tmp"
                        bash "${lane}/repo/scripts/test"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 120)
file(CHMOD "${run}" "${lane}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
unset(ENV{SWAP_AS})
file(GLOB left LIST_DIRECTORIES true "${lane}/tmp/*")
set(theirs "(none)")
if(left MATCHES "^[^;]*/qor tests\\.[^;/]*$" AND EXISTS "${left}/their file")
  file(GLOB theirs RELATIVE "${left}" "${left}/*")
endif()
file(READ "${lane}/repo/build/test-run.log" log)
if(NOT EXISTS "${run}/raced" OR NOT result EQUAL 0 OR NOT theirs STREQUAL "their file"
   OR NOT log MATCHES "\nTest Skipped\\.\n.*\nEnd testing: ")
  message(FATAL_ERROR "a run whose folder was taken and another made under its name before its lock ended with ${result}, "
                      "left in the temporary folder\n${left}\n(holding ${theirs}) and kept\n${log}\n${output}")
endif()
execute_process(COMMAND chmod -R u+rwx "${lane}/tmp")
file(REMOVE_RECURSE "${lane}/tmp")
unset(ENV{REAL_CTEST})

# A stop at any moment of the keeping of the log (a Ctrl+C to the script's
# whole group, or a signal to its own process, as its copy starts, halfway
# and at its end) leaves this run's whole log, saying last that the run was
# stopped, and the script ends with the signal's status once it is kept;
# killed outright meanwhile, the run
# leaves the log that says its tests have not ended, never an empty or a
# partial one, and the next run clears what it was writing. The copy's awk
# stops the run once the given part of its lines is out.
find_program(REAL_AWK awk REQUIRED)
set(ENV{REAL_AWK} "${REAL_AWK}")
file(WRITE "${run}/copying/awk" [=[#!/usr/bin/env bash
[ -n "${STOP-}" ] || exec "$REAL_AWK" "$@"
"$REAL_AWK" "$@" > "$SEEN/copied" || exit
lines=$(wc -l < "$SEEN/copied")
case $STOP_AT in start) n=0 ;; half) n=$((lines / 2)) ;; end) n=$lines ;; esac
head -n "$n" "$SEEN/copied"
group=$(sed 's/.*) //' "/proc/$$/stat" | cut -d' ' -f3)
if [ "$STOP_TO" = group ]; then kill -s "$STOP" -- "-$group"; else kill -s "$STOP" "$group"; fi
tail -n "+$((n + 1))" "$SEEN/copied"
]=])
file(CHMOD "${run}/copying/awk" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{LOGGED_RUN} "copied")
logged_run_log(whole copied)
set(kept "${stopped}/build/test-run.log")
# signal (- none) | to whom (the script's group, or the script) | when | the status (killed: none)
foreach(c "INT|group|start|130" "INT|group|half|130" "TERM|group|end|143" "HUP|script|half|129"
          "TERM|script|start|143" "KILL|group|half|killed" "-|-|-|0")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 signal)
  list(GET c 1 whom)
  list(GET c 2 when)
  list(GET c 3 want)
  set(name "${signal} to the ${whom} at the ${when} of the log's copy")
  set(ENV{STOP} "${signal}")
  if(signal STREQUAL "-")
    set(name "a run after them")
    unset(ENV{STOP})
  endif()
  set(ENV{STOP_TO} "${whom}")
  set(ENV{STOP_AT} "${when}")
  file(WRITE "${kept}" "an older run's log: every entry passed\n")
  # Its output goes to a file: killed outright, the run's watcher holds
  # the pipes until it has ended.
  execute_process(COMMAND env "PATH=${run}/copying:$ENV{PATH}" setsid bash "${stopped}/scripts/test"
                  RESULT_VARIABLE result OUTPUT_FILE "${run}/copy.out" ERROR_FILE "${run}/copy.out" TIMEOUT 120)
  file(READ "${run}/copy.out" output)
  file(READ "${kept}" log)
  file(GLOB writing "${stopped}/build/test-run.log.*")
  if(want STREQUAL "killed")
    if(NOT log MATCHES "^The tests started at [^\n]* have not ended, or their run was killed outright before it kept their log\\.\n$")
      message(FATAL_ERROR "${name}, the run (ended with ${result}) kept this log:\n${log}\n${output}")
    endif()
  else()
    set(wantLog "${whole}")
    if(NOT signal STREQUAL "-")
      string(APPEND wantLog "\nStopped by SIG${signal} (status ${want}) after ctest ended: every entry is in this log.\n")
    endif()
    if(NOT result STREQUAL want OR NOT log STREQUAL wantLog OR writing)
      message(FATAL_ERROR "${name}, the run ended with ${result}, not ${want}, and kept this log, not its own whole one "
                          "saying how it ended:\n${log}\nleaving ${writing}\n${output}")
    endif()
  endif()
endforeach()
unset(ENV{STOP})
unset(ENV{LOGGED_RUN})
# The killed run's watcher removes its folder, by the clock within the
# grace time: a minute is room on a loaded machine.
string(TIMESTAMP deadline "%s" UTC)
math(EXPR deadline "${deadline} + 60")
foreach(poll RANGE 100000)
  file(GLOB left "${run}/tmp/*")
  string(TIMESTAMP now "%s" UTC)
  if(NOT left OR now GREATER deadline)
    break()
  endif()
  execute_process(COMMAND sleep 0.2)
endforeach()
if(left)
  message(FATAL_ERROR "the runs stopped as they kept their log left files in the caller's temporary folder: ${left}")
endif()

# CI's entry runs the tests of its own repository from whatever folder it is
# started in, and ends as they do.
unset(ENV{STEP})
# the folder it is started in | the tests' status
foreach(c "${run}/elsewhere|0" "${run}/elsewhere|3" "${repo}|0")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 from)
  list(GET c 1 want)
  set(ENV{CTEST_STATUS} "${want}")
  file(REMOVE "${run}/ctest")
  execute_process(COMMAND bash "${repo}/.ci/run" WORKING_DIRECTORY "${from}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(ran "nothing")
  if(EXISTS "${run}/ctest")
    file(STRINGS "${run}/ctest" ran)
  endif()
  if(NOT result STREQUAL want OR NOT ran STREQUAL "ran in ${repo}/build")
    message(FATAL_ERROR ".ci/run started in ${from} ended with ${result}, not ${want}; the tests: ${ran}: ${output}")
  endif()
endforeach()

# Each script started through a symbolic link elsewhere (a link to a link
# too) finds its repository, not the link's folder: CI's entry and
# scripts/test run the repository's tests, scripts/run builds and starts its
# program, scripts/build configures and builds its tree.
file(REAL_PATH "${repo}" realRepo)
set(built "${run}/built repo")
file(MAKE_DIRECTORY "${built}/scripts" "${run}/tools" "${repo}/build/bin")
file(COPY_FILE "${scripts}/build" "${built}/scripts/build")
file(COPY_FILE "${scripts}/build_lock.bash" "${built}/scripts/build_lock.bash")
file(COPY_FILE "${repo}/scripts/setup" "${built}/scripts/setup")
file(COPY_FILE "${scripts}/run" "${repo}/scripts/run")
file(WRITE "${repo}/build/bin/qor" "#!/bin/sh\necho \"qor in $PWD\" > \"$SEEN/ran\"\n")
file(WRITE "${run}/tools/cmake" "#!/bin/sh\necho \"cmake in $PWD\" >> \"$SEEN/ran\"\n")
foreach(f "${repo}/scripts/run" "${repo}/build/bin/qor" "${built}/scripts/build" "${built}/scripts/setup" "${run}/tools/cmake")
  file(CHMOD "${f}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
file(CREATE_LINK "${repo}/.ci/run" "${run}/elsewhere/ci" SYMBOLIC)
file(CREATE_LINK "${run}/elsewhere/ci" "${run}/elsewhere/ci again" SYMBOLIC)
file(CREATE_LINK "${repo}/scripts/test" "${run}/elsewhere/test" SYMBOLIC)
file(CREATE_LINK "${repo}/scripts/run" "${run}/elsewhere/run" SYMBOLIC)
file(CREATE_LINK "${built}/scripts/build" "${run}/elsewhere/build" SYMBOLIC)
set(ENV{CTEST_STATUS} 0)
set(ENV{QT_QPA_PLATFORM} offscreen)
file(REAL_PATH "${built}" realBuilt)
# the link | what it ran, in which folder
foreach(c "ci|ctest|ran in ${realRepo}/build" "ci again|ctest|ran in ${realRepo}/build"
          "test|ctest|ran in ${realRepo}/build" "run|ran|qor in ${realRepo}"
          "build|ran|cmake in ${realBuilt};cmake in ${realBuilt}")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 link)
  list(GET c 1 note)
  list(SUBLIST c 2 -1 want)
  file(REMOVE "${run}/ctest" "${run}/ran")
  execute_process(COMMAND env "PATH=${run}/tools:$ENV{PATH}" bash "${run}/elsewhere/${link}"
                  WORKING_DIRECTORY "${run}/elsewhere" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(ran "nothing")
  if(EXISTS "${run}/${note}")
    file(STRINGS "${run}/${note}" ran)
  endif()
  if(NOT result EQUAL 0 OR NOT ran STREQUAL want)
    message(FATAL_ERROR "the link ${link} ended with ${result}; it ran ${ran}, not ${want}: ${output}")
  endif()
endforeach()

# Two builds in one tree: the second waits for the first, saying so once,
# and builds only once the first has ended: it is seen waiting for the
# tree's lock before the first lets go. Each script that waits for the tree
# (scripts/test, scripts/build, scripts/run), stopped while it waits by a
# hang-up, Ctrl+C or TERM to its own process, ends at once with the
# signal's status, leaving nothing it started running, and builds, tests
# and starts nothing, then or later; the first builds on. The first build's
# compiler holds it until the test lets it go, through named pipes: no
# clock decides.
file(COPY_FILE "${TEST_SCRIPT}" "${built}/scripts/test")
file(COPY_FILE "${scripts}/run_group.bash" "${built}/scripts/run_group.bash")
file(COPY_FILE "${scripts}/run" "${built}/scripts/run")
file(CHMOD "${built}/scripts/run" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE "${run}/holding/cmake" [=[#!/bin/sh
[ "$1" = --build ] || exit 0
echo "start $BUILD" >> "$SEEN/order"
[ -z "${HOLD-}" ] || { echo > "$HOLD/building"; read -r _ < "$HOLD/release"; }
echo "end $BUILD" >> "$SEEN/order"
]=])
file(CHMOD "${run}/holding/cmake" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{WAITS} "${CMAKE_CURRENT_LIST_DIR}/script_waits.bash")
# $1: the repository; $2: a folder for the pipes. Each waiting run's words
# go to said (the run, then the line), the statuses to statuses.
file(WRITE "${run}/two builds" [=[
repo=$1
cd "$2" || exit 1
source "$WAITS"
mkfifo building release
BUILD=first HOLD=$PWD bash "$repo/scripts/build" > /dev/null 2>&1 &
first=$!
read -r _ < building
for script in test build run; do
  for signal in INT TERM HUP; do
    name="$script stopped by $signal"
    mkfifo words
    ( trap - INT QUIT; BUILD=$name QOR_WAITING_RUN=$name.$mark exec bash "$repo/scripts/$script" ) > /dev/null 2> words &
    stopped=$!
    exec 3< words
    if saysItWaits "$name" && waitsForTree "$stopped" "$repo/build/build.lock" "$SEEN/order" "start $name"; then
      kill -s "$signal" "$stopped"
    fi
    wait "$stopped"
    echo "$name: $?" >> statuses
    left=$(marked "$name.$mark")
    if [ -n "$left" ]; then
      echo "$name left running: $left" >> statuses
      kill -KILL $left
    fi
    restSaid "$name"
  done
done
mkfifo words
BUILD=second bash "$repo/scripts/build" > /dev/null 2> words &
second=$!
exec 3< words
saysItWaits second && waitsForTree "$second" "$repo/build/build.lock" "$SEEN/order" "start second" ||
  echo "second: not seen waiting" >> statuses
echo > release
wait "$first"
echo "first: $?" >> statuses
wait "$second"
echo "second: $?" >> statuses
restSaid second
]=])
file(MAKE_DIRECTORY "${run}/pipes")
file(REMOVE "${run}/ctest" "${run}/order" "${run}/ran")
execute_process(COMMAND env "PATH=${run}/holding:$ENV{PATH}" bash "${run}/two builds" "${built}" "${run}/pipes"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 120)
set(order "(none)")
set(statuses "(none)")
set(said "")
if(EXISTS "${run}/order")
  file(STRINGS "${run}/order" order)
endif()
foreach(f statuses said)
  if(EXISTS "${run}/pipes/${f}")
    file(STRINGS "${run}/pipes/${f}" ${f})
  endif()
endforeach()
# Each waiting run says once that it waits, and nothing else.
set(wantSaid "")
set(wantStatuses "")
foreach(script test build run)
  # signal | the status
  foreach(c "INT|130" "TERM|143" "HUP|129")
    string(REPLACE "|" ";" c "${c}")
    list(GET c 0 signal)
    list(GET c 1 status)
    list(APPEND wantSaid "${script} stopped by ${signal}: Waiting for another build or test run in ${realBuilt}/build to end (it holds build/build.lock).")
    list(APPEND wantStatuses "${script} stopped by ${signal}: ${status}")
  endforeach()
endforeach()
list(APPEND wantSaid "second: Waiting for another build or test run in ${realBuilt}/build to end (it holds build/build.lock).")
list(APPEND wantStatuses "first: 0" "second: 0")
if(NOT result EQUAL 0 OR EXISTS "${run}/ctest" OR EXISTS "${run}/ran"
   OR NOT order STREQUAL "start first;end first;start second;end second"
   OR NOT statuses STREQUAL wantStatuses
   OR NOT said STREQUAL wantSaid)
  set(tested "no")
  if(EXISTS "${run}/ctest" OR EXISTS "${run}/ran")
    set(tested "yes")
  endif()
  message(FATAL_ERROR "two builds in one tree, and runs stopped while they wait: the builds ran in the order\n"
                      "${order}\nended\n${statuses}\nsaid\n${said}\n(the stopped runs' tests or program ran: ${tested})\n${output}")
endif()

# Two runs of the tests in one tree: the second waits for the whole first,
# its tests and the keeping of their log too, not only its build, so that
# each run's kept log is its own and whole (ctest's logs are one per tree).
# The first run's tests hold it until the test lets them go.
file(WRITE "${run}/two test runs" [=[
repo=$1
cd "$2" || exit 1
source "$WAITS"
rm -f said statuses
mkfifo testing "tests released"
BUILD=first LOGGED_RUN=first HOLD_TESTS=$PWD bash "$repo/scripts/test" > /dev/null 2>&1 &
first=$!
read -r _ < testing
mkfifo words
# The second, once the tree is its own (which it notes in the order),
# marks it only once the first's kept log is read here: its wait's flock
# holds it until then.
mkdir -p gate
rm -f gate/open gate/open.passed
mkfifo gate/open
printf '%s\n' '#!/bin/bash' '[ "$1" != -n ] && [ ! -e "$GATE.passed" ] || exec "$REAL_FLOCK" "$@"' \
  '"$REAL_FLOCK" "$@" || exit' 'echo "the second holds the tree" >> "$SEEN/order"' 'read -r _ < "$GATE"' \
  ': > "$GATE.passed"' > gate/flock
chmod +x gate/flock
BUILD=second LOGGED_RUN=second PATH=$PWD/gate:$PATH GATE=$PWD/gate/open bash "$repo/scripts/test" > /dev/null 2> words &
second=$!
exec 3< words
saysItWaits second && waitsForTree "$second" "$repo/build/build.lock" "$SEEN/order" "start second" ||
  echo "second: not seen waiting" >> statuses
echo > "tests released"
wait "$first"
echo "first: $?" >> statuses
cp "$repo/build/test-run.log" first.log
echo > gate/open
wait "$second"
echo "second: $?" >> statuses
restSaid second
cp "$repo/build/test-run.log" second.log
]=])
file(REMOVE "${run}/order")
execute_process(COMMAND env "PATH=${run}/holding:$ENV{PATH}" "REAL_FLOCK=${REAL_FLOCK}" bash "${run}/two test runs" "${built}" "${run}/pipes"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 120)
foreach(f order statuses said first.log second.log)
  set(${f} "(none)")
endforeach()
if(EXISTS "${run}/order")
  file(READ "${run}/order" order)
endif()
foreach(f statuses said first.log second.log)
  if(EXISTS "${run}/pipes/${f}")
    file(READ "${run}/pipes/${f}" ${f})
  endif()
endforeach()
set(wantOrder "")
foreach(r first second)
  logged_run_log(want.${r} ${r})
  if(r STREQUAL "second")
    string(APPEND wantOrder "the second holds the tree\n")
  endif()
  string(APPEND wantOrder "start ${r}\nend ${r}\nstart the tests of ${r}\nend the tests of ${r}\n")
endforeach()
if(NOT result EQUAL 0 OR NOT order STREQUAL wantOrder OR NOT statuses STREQUAL "first: 0\nsecond: 0\n"
   OR NOT said STREQUAL "second: Waiting for another build or test run in ${realBuilt}/build to end (it holds build/build.lock).\n"
   OR NOT first.log STREQUAL want.first OR NOT second.log STREQUAL want.second)
  message(FATAL_ERROR "two runs of the tests in one tree ran in the order\n${order}\nended\n${statuses}\nsaid\n${said}\n"
                      "and kept as the first's log\n${first.log}\nas the second's\n${second.log}\n${output}")
endif()

# The check of the map's table of entries, which runs during the suite,
# lists ctest's entries without a word into the log of the run it is part
# of (build/Testing/Temporary: LastTest.log.tmp while ctest runs, then
# LastTest.log), which keeps every test's output and skip reason; it fails
# where an entry would run with a session bus.
set(tree "${run}/tree")
file(WRITE "${tree}/CMakeLists.txt" [=[
cmake_minimum_required(VERSION 3.25)
project(entries NONE)
enable_testing()
add_test(NAME one COMMAND true)
set_tests_properties(one PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8;DBUS_SESSION_BUS_ADDRESS=disabled:")
add_subdirectory(sub)
]=])
file(WRITE "${tree}/sub/CMakeLists.txt" [=[
add_test(NAME two COMMAND true)
set_tests_properties(two PROPERTIES ENVIRONMENT "${TWO_ENV}")
]=])
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${tree}" -B "${tree}/build" "-DTWO_ENV=DBUS_SESSION_BUS_ADDRESS=disabled:"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "no build tree of two entries: ${output}")
endif()
file(WRITE "${tree}/map.md" "## CTest entries\n\n| entry | what it runs |\n|---|---|\n| `one`, `two` | nothing |\n")
file(WRITE "${tree}/build/Testing/Temporary/LastTest.log.tmp" "Start testing\n1/2 Testing: one\nSkipped: only root can make one\n")
file(WRITE "${tree}/build/Testing/Temporary/LastTest.log" "the last run\n")
file(GLOB_RECURSE before LIST_DIRECTORIES true "${tree}/build/Testing/*")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DCTEST=${CTEST}" "-DBUILD=${tree}/build" "-DMAP=${tree}/map.md" -DWITH_X=OFF
                        -P "${CMAKE_CURRENT_LIST_DIR}/map_entries.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check of the map's entries failed on a map that lists them: ${output}")
endif()
file(GLOB_RECURSE after LIST_DIRECTORIES true "${tree}/build/Testing/*")
set(running "(gone)")
set(last "(gone)")
if(EXISTS "${tree}/build/Testing/Temporary/LastTest.log.tmp")
  file(READ "${tree}/build/Testing/Temporary/LastTest.log.tmp" running)
endif()
if(EXISTS "${tree}/build/Testing/Temporary/LastTest.log")
  file(READ "${tree}/build/Testing/Temporary/LastTest.log" last)
endif()
if(NOT after STREQUAL before OR NOT running MATCHES "only root can make one\n$" OR NOT last STREQUAL "the last run\n")
  message(FATAL_ERROR "the check of the map's entries wrote into the run's logs: ${after}\nthe running log:\n${running}\nthe last:\n${last}")
endif()
# The check fails where an entry would run with a session bus: an empty
# address, or none named.
foreach(env "DBUS_SESSION_BUS_ADDRESS=" "LC_ALL=C.UTF-8")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${tree}" -B "${tree}/build" "-DTWO_ENV=${env}" OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DCTEST=${CTEST}" "-DBUILD=${tree}/build" "-DMAP=${tree}/map.md" -DWITH_X=OFF
                          -P "${CMAKE_CURRENT_LIST_DIR}/map_entries.cmake"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0 OR NOT output MATCHES "two \\(DBUS_SESSION_BUS_ADDRESS ''\\)")
    message(FATAL_ERROR "the check of the map's entries passed an entry that runs with ${env}: ${output}")
  endif()
endforeach()

# A test executable ends with 77 where its tests passed and some were
# skipped, the status its entries take as skipped, and says why; with them
# all passed it ends with 0, with one failed with 1. The test: the one that
# checks the screen a screen entry asked for, which skips where none is.
set(ENV{QT_QPA_PLATFORM} "offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/fixtures/screens/1024x768.json")
set(ENV{TMPDIR} "${run}/tmp")
set(ENV{DBUS_SESSION_BUS_ADDRESS} "disabled:")
# the screen asked for (- none) | the status
foreach(c "-|77" "1024x768|0" "1x1|1")
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 screen)
  list(GET c 1 want)
  if(NOT screen STREQUAL "-")
    set(ENV{QOR_TEST_SCREEN} "${screen}")
  else()
    unset(ENV{QOR_TEST_SCREEN})
  endif()
  execute_process(COMMAND "${SKIPPING}" --gtest_filter=DialogsOnScreen.TheScreenIsTheOneAskedFor
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result STREQUAL want OR (want EQUAL 77 AND NOT output MATCHES "no screen size asked for"))
    message(FATAL_ERROR "a test run on the screen '${screen}' ended with ${result}, not ${want}: ${output}")
  endif()
endforeach()
file(REMOVE_RECURSE "${run}")
# Last, once all else has passed: ctest shows the entry as skipped.
if(NOT uid EQUAL 0)
  message(STATUS "Skipped: another user's run folder was not tried: only root can make one (run the tests as root).")
endif()
