# scripts/under_xvfb, alone and with scripts/under_window_manager inside: the
# command's exit status comes back unchanged however the command ends, the
# command keeps the caller's TMPDIR, the X server, the window manager and
# their folders go with the run, and two runs started at once get a display
# each and both pass.
#   cmake -DXVFB=<scripts/under_xvfb> -DWM=<scripts/under_window_manager> -DWORK=<folder> -P xvfb_script.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
set(tmp "${WORK}/tmp ünï \"q\" 日本語")
file(MAKE_DIRECTORY "${tmp}")
set(ENV{TMPDIR} "${tmp}")
# Run by the command first: notes its display and TMPDIR, and the X servers
# and window managers that the wrappers above it started.
file(WRITE "${WORK}/note" [=[
parent() { sed 's/.*) //' /proc/$1/stat | cut -d' ' -f2; }
{
  printf 'display=%s\ntmpdir=%s\n' "$DISPLAY" "$TMPDIR"
  p=$(parent $PPID)
  while :; do
    case $(tr '\0' '\n' < /proc/$p/cmdline | sed -n 2p) in */under_xvfb|*/under_window_manager) ;; *) break ;; esac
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
  set(${out} sh -c "sh \"$0\" \"$1\"\n${code}" "${WORK}/note" "${WORK}/seen-${name}" PARENT_SCOPE)
endfunction()

# The run `name` saw the caller's TMPDIR, its wrappers started an X server
# (and openbox when `wm`), and all of them and their folders are gone. The
# display goes into `displayOut`.
function(check_ended name wm output displayOut)
  file(STRINGS "${WORK}/seen-${name}" seen ENCODING UTF-8)
  set(pids "")
  foreach(line IN LISTS seen)
    if(line MATCHES "^display=(.*)$")
      set(display "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^tmpdir=(.*)$")
      set(tmpdir "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^pid=([0-9]+)$")
      list(APPEND pids ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT tmpdir STREQUAL tmp)
    message(FATAL_ERROR "${name}: the command ran with TMPDIR ${tmpdir}, not ${tmp}: ${output}")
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

# name | alone or under the window manager (wm) | sh code | exit status. The
# TERM goes to the script right above the command.
set(cases
  "ends with 3|alone|exit 3|3"
  "ends with 0|alone|exit 0|0"
  "ends with 4 under the window manager|wm|exit 4|4"
  "killed|wm|kill -KILL $$|137"
  "script ended by TERM|alone|kill -TERM $PPID|143"
  "window manager script ended by TERM|wm|kill -TERM $PPID|143")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 name)
  list(GET c 1 how)
  set(wm FALSE)
  if(how STREQUAL "wm")
    set(wm TRUE)
  endif()
  list(GET c 2 code)
  list(GET c 3 want)
  set(wrappers "${XVFB}" "${server}")
  if(wm)
    list(APPEND wrappers "${WM}")
  endif()
  command_for(command "${name}" "${code}")
  execute_process(COMMAND ${wrappers} ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result STREQUAL want)
    message(FATAL_ERROR "${name}: the command's exit status ${want} came back as ${result}: ${output}")
  endif()
  check_ended("${name}" "${wm}" "${output}" display)
endforeach()

# Two runs at once, each under the window manager (a client of its server):
# the first tells the second its display and waits, through a pipe, for the
# second's, so that both servers are up together. Either pipe ends empty
# should the other run end before.
set(pipe "${WORK}/second's display")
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
file(REMOVE_RECURSE "${WORK}")
