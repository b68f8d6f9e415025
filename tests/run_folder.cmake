# The folder a script test works in: one of the run's own, made with mktemp
# under the folder the entry names, so that two runs of the tests in one
# build tree never remove or fill each other's.
function(make_run_folder out base)
  file(MAKE_DIRECTORY "${base}")
  execute_process(COMMAND mktemp -d "${base}/run.XXXXXX" RESULT_VARIABLE result
                  OUTPUT_VARIABLE folder ERROR_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "no folder of the run's own under ${base}: ${folder}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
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
