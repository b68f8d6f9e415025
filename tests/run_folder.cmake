# The folder a script test works in: one of the run's own, made with mktemp
# under the folder the entry names, so that two runs of the tests in one
# build tree never remove or fill each other's. Its name holds the id and
# start time of the run's process (this cmake), so that the next run removes
# the folders of runs stopped or killed outright, and nothing of a run still
# going. A name other than "run" can be given after the folder. A file the
# run makes outside it is named in the folder's file "outside" (see
# note_outside), so that it goes with a killed run's folder too.
function(make_run_folder out base)
  set(kind run)
  if(ARGC GREATER 2)
    set(kind "${ARGV2}")
  endif()
  file(MAKE_DIRECTORY "${base}")
  file(GLOB olds LIST_DIRECTORIES true "${base}/${kind}.*")
  foreach(old IN LISTS olds)
    get_filename_component(name "${old}" NAME)
    if(name MATCHES "^${kind}\\.([0-9]+)-([0-9]+)\\.")
      set(itsStart "${CMAKE_MATCH_2}")
      process_start(start ${CMAKE_MATCH_1})
      if(NOT start STREQUAL itsStart)
        # What the run made outside its folder, and named in its file
        # "outside" (a line a path), goes with it.
        if(EXISTS "${old}/outside")
          file(STRINGS "${old}/outside" outside)
          file(REMOVE ${outside})
        endif()
        # Tests leave read-only folders behind on purpose.
        execute_process(COMMAND chmod -R u+rwx "${old}" OUTPUT_QUIET ERROR_QUIET)
        execute_process(COMMAND rm -rf "${old}" OUTPUT_QUIET ERROR_QUIET)
      endif()
    endif()
  endforeach()
  execute_process(COMMAND sh -c "echo $PPID" OUTPUT_VARIABLE self OUTPUT_STRIP_TRAILING_WHITESPACE)
  process_start(start ${self})
  execute_process(COMMAND mktemp -d "${base}/${kind}.${self}-${start}.XXXXXX" RESULT_VARIABLE result
                  OUTPUT_VARIABLE folder ERROR_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "no folder of the run's own under ${base}: ${folder}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Names `path`, made by this run outside its folder `folder`, for the next
# run to remove should this one be killed before it removes it.
function(note_outside folder path)
  file(APPEND "${folder}/outside" "${path}\n")
endfunction()

# The start time of process `pid` (clock ticks since boot) into `out`, or ""
# once it has ended (a zombie has).
function(process_start out pid)
  set(${out} "" PARENT_SCOPE)
  if(NOT EXISTS "/proc/${pid}/stat")
    return()
  endif()
  file(READ "/proc/${pid}/stat" stat)
  string(REGEX REPLACE "^.*\\) " "" stat "${stat}")
  string(REPLACE " " ";" stat "${stat}")
  list(GET stat 0 state)
  list(GET stat 19 start)
  if(NOT state STREQUAL "Z")
    set(${out} "${start}" PARENT_SCOPE)
  endif()
endfunction()

# For leftovers named after the process that made them: the id of a process
# that has ended (`goneOut`) and the start time of the first process, which
# runs as long as the machine (`firstStartOut`).
function(process_marks goneOut firstStartOut)
  execute_process(COMMAND sh -c "echo $$" OUTPUT_VARIABLE gone OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(READ /proc/1/stat first)
  string(REGEX REPLACE "^.*\\) " "" first "${first}")
  string(REPLACE " " ";" first "${first}")
  list(GET first 19 firstStart)
  set(${goneOut} "${gone}" PARENT_SCOPE)
  set(${firstStartOut} "${firstStart}" PARENT_SCOPE)
endfunction()
