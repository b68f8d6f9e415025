# scripts/under_xvfb, alone and with scripts/under_window_manager inside: the
# command's exit status comes back unchanged however the command ends, a
# signal to a script goes on to the command, the command keeps the caller's
# TMPDIR, the X server, the window manager and their folders go with the
# run, two runs started at once get a display each and both pass, and what
# a run killed outright left goes at the next run, but nothing of a run
# still going.
#   cmake -DXVFB=<scripts/under_xvfb> -DWM=<scripts/under_window_manager> -DWORK=<folder> -P xvfb_script.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake")
make_run_folder(run "${WORK}")
set(tmp "${run}/tmp ünï \"q\" 日本語")
file(MAKE_DIRECTORY "${tmp}")
set(ENV{TMPDIR} "${tmp}")
# The caller's session bus, which the command is not to get: it runs with
# "disabled:", as an empty address is none and a client would start a bus.
set(ENV{DBUS_SESSION_BUS_ADDRESS} "unix:path=${run}/the caller's bus")
# The scripts started through a symbolic link elsewhere, a link to a link
# for the X script: each finds the helpers beside it, not beside the link.
file(MAKE_DIRECTORY "${run}/links")
file(CREATE_LINK "${XVFB}" "${run}/links/xvfb first" SYMBOLIC)
file(CREATE_LINK "${run}/links/xvfb first" "${run}/links/xvfb" SYMBOLIC)
file(CREATE_LINK "${WM}" "${run}/links/wm" SYMBOLIC)
# Run by the command first: notes its display, TMPDIR and session bus, and the X servers
# and window managers that the wrappers above it started.
file(WRITE "${run}/note" [=[
parent() { sed 's/.*) //' /proc/$1/stat | cut -d' ' -f2; }
{
  printf 'display=%s\ntmpdir=%s\nbus=%s\n' "$DISPLAY" "$TMPDIR" "${DBUS_SESSION_BUS_ADDRESS-unset}"
  p=$(parent $PPID)
  while :; do
    case $(tr '\0' '\n' < /proc/$p/cmdline | sed -n 2p) in */under_xvfb|*/under_window_manager|*/links/xvfb|*/links/wm) ;; *) break ;; esac
    for c in $(cat /proc/$p/task/$p/children); do
      case $(cat /proc/$c/comm 2>/dev/null) in Xvfb|openbox) printf 'pid=%s\n' "$c" ;; esac
    done
    p=$(parent $p)
  done
} > "$1"
]=])
set(server "-screen 0 640x480x24")

# The command's sh code, run after the note (into seen-<name>).
function(command_for out name code)
  set(${out} sh -c "sh \"$0\" \"$1\"\n${code}" "${run}/note" "${run}/seen-${name}" PARENT_SCOPE)
endfunction()

# The run `name` saw the caller's TMPDIR, its wrappers started an X server
# (and openbox when `wm`), and all of them and their folders are gone. The
# display goes into `displayOut`.
function(check_ended name wm output displayOut)
  file(STRINGS "${run}/seen-${name}" seen ENCODING UTF-8)
  set(pids "")
  foreach(line IN LISTS seen)
    if(line MATCHES "^display=(.*)$")
      set(display "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^tmpdir=(.*)$")
      set(tmpdir "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^bus=(.*)$")
      set(bus "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^pid=([0-9]+)$")
      list(APPEND pids ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT tmpdir STREQUAL tmp)
    message(FATAL_ERROR "${name}: the command ran with TMPDIR ${tmpdir}, not ${tmp}: ${output}")
  endif()
  if(NOT bus STREQUAL "disabled:")
    message(FATAL_ERROR "${name}: the command ran with the session bus '${bus}', not 'disabled:': ${output}")
  endif()
  if(NOT display MATCHES "^:[0-9]+$")
    message(FATAL_ERROR "${name}: the command ran with DISPLAY '${display}': ${output}")
  endif()
  list(LENGTH pids count)
  set(want 1)
  if(wm)
    set(want 2)
  endif()
  if(NOT count EQUAL want)
    message(FATAL_ERROR "${name}: the command ran under ${count} X servers and window managers, not ${want}: ${seen}")
  endif()
  foreach(pid IN LISTS pids)
    if(EXISTS "/proc/${pid}")
      file(STRINGS "/proc/${pid}/comm" comm)
      message(FATAL_ERROR "${name}: ${comm} (${pid}) outlived the run")
    endif()
  endforeach()
  file(GLOB left LIST_DIRECTORIES true "${tmp}/*")
  if(left)
    message(FATAL_ERROR "${name}: the run left its files in TMPDIR:\n${left}")
  endif()
  set(${displayOut} "${display}" PARENT_SCOPE)
endfunction()

# A command that signals a script above it (SIG to TARGET) and notes the
# signal should it come on to the command, as a test run by a stopped
# ctest would (in lines: a list holds no semicolon).
set(passedOn [=[trap 'kill $s
echo SIG > "$1.signal"
exit 7' SIG
sleep 20 & s=$!
kill -SIG TARGET
wait $s]=])
string(REPLACE "SIG" "TERM" termToScript "${passedOn}")
string(REPLACE "TARGET" "$PPID" termToScript "${termToScript}")
string(REPLACE "SIG" "INT" intToWm "${passedOn}")
string(REPLACE "TARGET" "$PPID" intToWm "${intToWm}")
string(REPLACE "SIG" "TERM" termToXvfbOverWm "${passedOn}")
string(REPLACE "TARGET" "$(cut -d' ' -f4 /proc/$PPID/stat)" termToXvfbOverWm "${termToXvfbOverWm}")

# name | alone or under the window manager (wm; links: both started through
# links) | sh code | exit status | the signal the command got, or "-". The
# TERM goes to the script right above the command unless the name says
# otherwise.
set(cases
  "ends with 3|alone|exit 3|3|-"
  "ends with 0|alone|exit 0|0|-"
  "ends with 4 under the window manager|wm|exit 4|4|-"
  "ends with 5 through links|links|exit 5|5|-"
  "killed|wm|kill -KILL $$|137|-"
  "script ended by TERM|alone|kill -TERM $PPID|143|-"
  "window manager script ended by TERM|wm|kill -TERM $PPID|143|-"
  "TERM passed on|alone|${termToScript}|143|TERM"
  "INT passed on by the window manager script|wm|${intToWm}|130|INT"
  "TERM to the X script passed on through the window manager script|wm|${termToXvfbOverWm}|143|TERM")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 name)
  list(GET c 1 how)
  set(wm FALSE)
  if(how MATCHES "^(wm|links)$")
    set(wm TRUE)
  endif()
  list(GET c 2 code)
  list(GET c 3 want)
  list(GET c 4 signal)
  set(wrappers "${XVFB}" "${server}" "${WM}")
  if(how STREQUAL "links")
    set(wrappers "${run}/links/xvfb" "${server}" "${run}/links/wm")
  elseif(NOT wm)
    set(wrappers "${XVFB}" "${server}")
  endif()
  command_for(command "${name}" "${code}")
  execute_process(COMMAND ${wrappers} ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result STREQUAL want)
    message(FATAL_ERROR "${name}: the command's exit status ${want} came back as ${result}: ${output}")
  endif()
  check_ended("${name}" "${wm}" "${output}" display)
  set(got "-")
  if(EXISTS "${run}/seen-${name}.signal")
    file(STRINGS "${run}/seen-${name}.signal" got)
  endif()
  if(NOT got STREQUAL signal)
    message(FATAL_ERROR "${name}: the command got the signal '${got}', not '${signal}': ${output}")
  endif()
endforeach()

# Two runs at once, each under the window manager (a client of its server):
# the first tells the second its display and waits, through a pipe, for the
# second's, so that both servers are up together. Either pipe ends empty
# should the other run end before.
set(pipe "${run}/second's display")
execute_process(COMMAND mkfifo "${pipe}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
command_for(first first [=[
printf '%s\n' "$DISPLAY"
IFS= read -r other <&4 || exit 9
exit 3]=])
command_for(second second [=[
IFS= read -r other || exit 9
printf '%s\n' "$DISPLAY" >&5
exit 4]=])
execute_process(COMMAND sh -c "exec \"$@\" 4< \"$0\"" "${pipe}" "${XVFB}" "${server}" "${WM}" ${first}
                COMMAND sh -c "exec \"$@\" 5> \"$0\"" "${pipe}" "${XVFB}" "${server}" "${WM}" ${second}
                RESULTS_VARIABLE results OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT results STREQUAL "3;4")
  message(FATAL_ERROR "two runs at once ended with ${results}, not 3 and 4: ${output}")
endif()
file(REMOVE "${pipe}")
check_ended(first TRUE "${output}" firstDisplay)
check_ended(second TRUE "${output}" secondDisplay)
if(firstDisplay STREQUAL secondDisplay)
  message(FATAL_ERROR "two runs at once shared the display ${firstDisplay}")
endif()

# Two runs of the tests in one build tree: the window manager's script test,
# given the folder where another run is at work, leaves that run's files be
# and takes its own away.
set(shared "${run}/window manager script")
file(WRITE "${shared}/run.another/in use" "")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DXVFB=${XVFB}" "-DWM=${WM}" "-DWORK=${shared}"
                        -P "${CMAKE_CURRENT_LIST_DIR}/window_manager_script.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the window manager's script test beside another run failed: ${output}")
endif()
if(NOT EXISTS "${shared}/run.another/in use")
  message(FATAL_ERROR "the window manager's script test removed the files of another run")
endif()
file(GLOB others LIST_DIRECTORIES true "${shared}/*")
if(NOT others STREQUAL "${shared}/run.another")
  message(FATAL_ERROR "the window manager's script test left its folder: ${others}")
endif()

# A killed run's folder takes with it what the run named outside it (the
# display lock below), and a running one's keeps it.
process_marks(gone firstStart)
set(probe "${run}/probe")
set(killedRun "${probe}/run.${gone}-${firstStart}.killed")
set(runningRun "${probe}/run.1-${firstStart}.running")
file(MAKE_DIRECTORY "${killedRun}" "${runningRun}")
file(WRITE "${run}/killed-lock" "         1\n")
file(WRITE "${run}/running-lock" "         1\n")
note_outside("${killedRun}" "${run}/killed-lock")
note_outside("${runningRun}" "${run}/running-lock")
make_run_folder(probeRun "${probe}")
if(EXISTS "${run}/killed-lock" OR EXISTS "${killedRun}")
  message(FATAL_ERROR "a killed run's folder, or the file it named outside it, was left")
endif()
if(NOT EXISTS "${run}/running-lock" OR NOT EXISTS "${runningRun}")
  message(FATAL_ERROR "a running run's folder, or the file it named outside it, was removed")
endif()
file(REMOVE_RECURSE "${probe}" "${run}/running-lock")

# What a run killed outright left (a ctest timeout kills the scripts and the
# server without a trap): its work folder in TMPDIR and its server's socket.
# The next run clears them, and the folders of processes that are gone or
# whose id a later process got, but nothing of a process still running (the
# first process, whose start time is known), nor a socket still bound or
# whose display's lock names a running process, nor any other file.
command_for(command killed [=[
for c in $(cat /proc/$PPID/task/$PPID/children)
do
  if grep -qx Xvfb /proc/$c/comm
  then x=$c
  fi
done
kill -KILL $x $PPID]=])
execute_process(COMMAND "${XVFB}" "${server}" ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB killedLeft LIST_DIRECTORIES true "${tmp}/*")
if(NOT killedLeft)
  message(FATAL_ERROR "the killed run left no folder: ${output}")
endif()

process_marks(gone firstStart)
math(EXPR laterStart "${firstStart} + 1")
set(kept "${tmp}/qor-x-1-${firstStart}.running")
file(MAKE_DIRECTORY "${kept}" "${tmp}/qor-x-${gone}-${firstStart}.gone" "${tmp}/qor-x-1-${laterStart}.reused")

# The X sockets go into a folder of the test's own, which no other run of
# the tests clears meanwhile: in /tmp, as a socket's path is short. A socket
# is made by binding it; it stays bound while its process waits.
make_run_folder(sockets /tmp qor-sockets)
set(ENV{QOR_X_SOCKET_DIR} "${sockets}")
file(WRITE "${run}/bind_socket.py" [=[
import signal, socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
if len(sys.argv) > 2:
    s.listen()
    with open(sys.argv[2], "w") as ready:
        ready.write("up\n")
    signal.pause()
]=])
set(listeners "")
# Whatever fails, the listening processes and the sockets go with the test.
function(fail text)
  foreach(pid IN LISTS listeners)
    execute_process(COMMAND kill ${pid})
  endforeach()
  file(REMOVE_RECURSE "${sockets}")
  file(REMOVE "${lockFile}")
  message(FATAL_ERROR "${text}")
endfunction()
function(make_socket path)
  execute_process(COMMAND python3 "${run}/bind_socket.py" "${path}" RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    fail("no socket ${path}: ${error}")
  endif()
endfunction()
function(listen_on path)
  execute_process(COMMAND sh -c [=[
mkfifo "$2" || exit 1
python3 "$0" "$1" "$2" < /dev/null > /dev/null 2>&1 &
echo $!
read -r up < "$2"
rm -f "$2"
test "$up" = up]=] "${run}/bind_socket.py" "${path}" "${run}/ready" RESULT_VARIABLE result OUTPUT_VARIABLE pid OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND listeners ${pid})
  set(listeners "${listeners}" PARENT_SCOPE)
  if(NOT result EQUAL 0)
    fail("no socket listening on ${path}")
  endif()
endfunction()
# Displays far above those servers pick, with no lock in /tmp: a stale
# socket, a socket bound, and a socket of a display whose lock names a
# running process (a server that starts takes its lock before its socket).
# The lock is made only where none stands (runs of this test at once each
# get their own).
set(n 64000)
while(TRUE)
  math(EXPR m "${n} + 1")
  math(EXPR l "${n} + 2")
  if(NOT EXISTS "/tmp/.X${n}-lock" AND NOT EXISTS "/tmp/.X${m}-lock")
    execute_process(COMMAND sh -c "set -C; echo '         1' > \"$0\"" "/tmp/.X${l}-lock" RESULT_VARIABLE result ERROR_QUIET)
    if(result EQUAL 0)
      break()
    endif()
  endif()
  math(EXPR n "${n} + 3")
endwhile()
set(lockFile "/tmp/.X${l}-lock")
# It names the first process, so no later run would take it for a dead
# server's: a run killed before its end leaves it to the next run by name.
note_outside("${run}" "${lockFile}")
make_socket("${sockets}/X${n}")
listen_on("${sockets}/X${m}")
make_socket("${sockets}/X${l}")
file(WRITE "${sockets}/X${n}0" "")

command_for(command after "exit 0")
execute_process(COMMAND "${XVFB}" "${server}" ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("the run after the killed one ended with ${result}: ${output}")
endif()
file(GLOB left LIST_DIRECTORIES true "${tmp}/*")
if(NOT left STREQUAL kept)
  fail("the run after the killed one left in TMPDIR:\n${left}\nnot only\n${kept}")
endif()
file(GLOB left "${sockets}/*")
set(want "${sockets}/X${m}" "${sockets}/X${n}0" "${sockets}/X${l}")
list(SORT want)
if(NOT left STREQUAL want)
  fail("the run after the killed one left in the X sockets' folder:\n${left}\nnot only the bound socket, a plain file and the locked display's socket:\n${want}")
endif()
file(REMOVE_RECURSE "${kept}")

# A run killed outright, its whole process group at once (as a job runner's
# time limit ends it), leaves no process behind, under the window manager
# too: no session bus is started for it. A D-Bus client whose caller names
# no bus starts one itself where a display is set, and that bus leaves the
# group and outlives the run. Here the client is GLib's (gdbus), given a
# stand-in for the bus's launcher that starts a process of its own, as the
# bus would, out of the group. The caller names no bus and no runtime
# folder (whose bus a client would take first); whatever the run starts
# carries a mark of its own in its environment.
set(launcher "${run}/launcher")
file(WRITE "${launcher}/dbus-launch" "#!/bin/sh\necho \"$*\" >> \"${run}/launched\"\nsetsid sleep 600 < /dev/null > /dev/null 2>&1 &\nexit 1\n")
file(CHMOD "${launcher}/dbus-launch" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
string(RANDOM LENGTH 24 mark)
execute_process(COMMAND setsid -w env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR "PATH=${launcher}:$ENV{PATH}"
                        "QOR_KILLED_RUN=${mark}" "${XVFB}" "${server}" "${WM}" sh -c [=[
printf '%s\n' "${DBUS_SESSION_BUS_ADDRESS-no bus named}" > "$0/bus"
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetId > /dev/null 2>&1
group=$(sed 's/.*) //' /proc/$$/stat | cut -d' ' -f3)
echo "$group" > "$0/group"
kill -KILL -- "-$group"]=] "${run}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(group "")
if(EXISTS "${run}/group")
  file(STRINGS "${run}/group" group)
endif()
# What carries the mark outside the killed group (whatever is in it ends
# with the kill).
execute_process(COMMAND sh -c [=[
for e in /proc/[0-9]*/environ; do
  tr '\0' '\n' 2>/dev/null < "$e" | grep -qx "QOR_KILLED_RUN=$0" || continue
  p=${e%/environ}
  g=$(sed 's/.*) //' "$p/stat" 2>/dev/null | cut -d' ' -f3) || continue
  [ -z "$g" ] || [ "$g" = "$1" ] || echo "${p#/proc/} $(cat "$p/comm")"
done]=] "${mark}" "${group}" OUTPUT_VARIABLE outlived OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCHALL "(^|\n)[0-9]+" outlivedPids "${outlived}")
foreach(pid IN LISTS outlivedPids)
  string(STRIP "${pid}" pid)
  execute_process(COMMAND kill -KILL ${pid})
endforeach()
set(bus "")
if(EXISTS "${run}/bus")
  file(STRINGS "${run}/bus" bus)
endif()
set(launched "")
if(EXISTS "${run}/launched")
  file(READ "${run}/launched" launched)
endif()
if(NOT group MATCHES "^[0-9]+$")
  fail("the run to be killed did not get to its kill (${result}): ${output}")
endif()
if(outlived OR launched OR NOT bus STREQUAL "disabled:")
  fail("a run killed outright left running:\n${outlived}\nthe bus's launcher started with: ${launched}\nthe bus the run named: ${bus}")
endif()

# Leftovers of another user in a shared temporary folder and X sockets'
# folder, which this one may not remove: as that user, after a killed run
# of root's, the run passes over them, runs its command and still clears its
# own. Only root can make both users' files.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid EQUAL 0)
  make_run_folder(shared /tmp qor-shared)
  execute_process(COMMAND chmod 1777 "${shared}" "${sockets}")
  get_filename_component(scripts "${XVFB}" DIRECTORY)
  file(MAKE_DIRECTORY "${shared}/scripts" "${shared}/qor-x-${gone}-${firstStart}.root")
  file(COPY "${XVFB}" "${scripts}/run_beside.bash" DESTINATION "${shared}/scripts")
  make_socket("${sockets}/X${n}")
  execute_process(COMMAND setpriv --reuid=nobody --regid=nogroup --clear-groups
                          sh -c "mkdir \"$0/qor-x-$1-$2.mine\" && shift 2 && exec \"$@\"" "${shared}" "${gone}" "${firstStart}"
                          env "TMPDIR=${shared}" bash "${shared}/scripts/under_xvfb" "${server}" sh -c "echo ran > \"$0/ran\"" "${shared}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(ran "")
  if(EXISTS "${shared}/ran")
    file(READ "${shared}/ran" ran)
  endif()
  file(GLOB left LIST_DIRECTORIES true "${shared}/qor-x-*" "${sockets}/X${n}")
  file(REMOVE_RECURSE "${shared}")
  if(NOT result EQUAL 0 OR NOT ran STREQUAL "ran\n")
    fail("beside another user's leftovers the run ended with ${result}, its command ran: '${ran}': ${output}")
  endif()
  if(NOT left STREQUAL "${shared}/qor-x-${gone}-${firstStart}.root;${sockets}/X${n}")
    fail("beside another user's leftovers the run left\n${left}\nnot only the other user's folder and socket")
  endif()
endif()
foreach(pid IN LISTS listeners)
  execute_process(COMMAND kill ${pid})
endforeach()
file(REMOVE_RECURSE "${sockets}")
file(REMOVE "${lockFile}")
file(REMOVE_RECURSE "${run}")
# Last, once all else has passed: ctest shows the entry as skipped.
if(NOT uid EQUAL 0)
  message(STATUS "Skipped: another user's leftovers were not tried: only root can make them (run the tests as root).")
endif()
