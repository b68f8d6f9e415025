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
