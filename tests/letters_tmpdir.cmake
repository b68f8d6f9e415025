# Runs a test executable with its temporary folder named in Japanese,
# Arabic and Greek letters and with blanks, as a designer's may be: the
# tests pass whatever the caller's TMPDIR is called (the paths they print
# hold its name).
#   cmake -DEXE=<test executable> -DFILTER=<gtest filter> -DBASE_DIR=<folder> -P letters_tmpdir.cmake
include("${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake")
make_run_folder(run "${BASE_DIR}")
set(tmp "${run}/x ünï 日本 مخطط Σχέδια")
file(MAKE_DIRECTORY "${tmp}")
set(ENV{TMPDIR} "${tmp}")
execute_process(COMMAND "${EXE}" "--gtest_filter=${FILTER}" RESULT_VARIABLE ran)
execute_process(COMMAND chmod -R u+rwx "${run}" OUTPUT_QUIET ERROR_QUIET)
file(REMOVE_RECURSE "${run}")
# 77: every test passed, some were skipped (tests/support/run_all_tests.h).
if(NOT ran EQUAL 0 AND NOT ran EQUAL 77)
  message(FATAL_ERROR "${EXE} --gtest_filter=${FILTER} failed under TMPDIR ${tmp}: ${ran}")
endif()
if(ran EQUAL 77)
  message(STATUS "Skipped: some of the tests were skipped, saying why above.")
endif()
