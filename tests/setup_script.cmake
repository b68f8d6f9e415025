# scripts/setup with stand-ins for the package tools on the PATH: quiet and
# untouched when every package is there; with one missing, both apt-get
# runs wait for another installation's lock, for a limited time.
#   cmake -DSETUP=<scripts/setup> -DWORK=<folder> -P setup_script.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/bin")
foreach(tool apt-get sudo)
  file(WRITE "${WORK}/bin/${tool}" "#!/bin/sh\n[ \"$(basename \"$0\")\" = sudo ] && exec \"$@\"\necho \"$*\" >> \"${WORK}/apt-get.log\"\n")
endforeach()
set(ENV{PATH} "${WORK}/bin:$ENV{PATH}")

function(run_setup missing out)
  file(WRITE "${WORK}/bin/dpkg-query"
       "#!/bin/sh\nfor p; do :; done\n[ \"$p\" = \"${missing}\" ] && exit 1\nprintf 'install ok installed'\n")
  file(CHMOD "${WORK}/bin/dpkg-query" "${WORK}/bin/apt-get" "${WORK}/bin/sudo"
       PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  file(REMOVE "${WORK}/apt-get.log")
  execute_process(COMMAND bash "${SETUP}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "setup failed (${result}): ${output}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

run_setup(none output)
if(NOT output STREQUAL "" OR EXISTS "${WORK}/apt-get.log")
  message(FATAL_ERROR "With every package there setup said or ran something: ${output}")
endif()

run_setup(xauth output)
file(STRINGS "${WORK}/apt-get.log" runs)
list(LENGTH runs count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "Expected apt-get update and install, got: ${runs}")
endif()
foreach(run IN LISTS runs)
  if(NOT run MATCHES "-o DPkg::Lock::Timeout=600 ")
    message(FATAL_ERROR "apt-get does not wait for the package lock: ${run}")
  endif()
endforeach()
if(NOT runs MATCHES "install .*xauth")
  message(FATAL_ERROR "The missing package was not installed: ${runs}")
endif()
file(REMOVE_RECURSE "${WORK}")
