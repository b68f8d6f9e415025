# Shows that the source checks catch what they are for, run by ctest: each
# case under tests/fixtures/checks/ is a small source tree; a file
# expect_<check>.txt in it names the check to run on the tree and holds the
# fault it must report (empty: the tree must pass).
#   cmake -DQTCORE_DIR=<QtCore include folder> -P check_selftest.cmake
cmake_minimum_required(VERSION 3.25)
set(_root ${CMAKE_CURRENT_LIST_DIR}/..)
file(GLOB _cases LIST_DIRECTORIES true ${_root}/tests/fixtures/checks/*)
set(_failures "")
set(_runs 0)
foreach(case IN LISTS _cases)
  file(GLOB _expects ${case}/expect_*.txt)
  foreach(expect IN LISTS _expects)
    get_filename_component(_name ${expect} NAME_WE)
    string(REPLACE "expect_" "" _check ${_name})
    get_filename_component(_case ${case} NAME)
    file(READ ${expect} _want)
    string(STRIP "${_want}" _want)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -DROOT=${case} -DQTCORE_DIR=${QTCORE_DIR}
              -P ${CMAKE_CURRENT_LIST_DIR}/check_${_check}.cmake
      RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    # The error text comes wrapped; compare it with single blanks.
    string(REGEX REPLACE "[ \t\r\n]+" " " _flat "${_out}")
    math(EXPR _runs "${_runs} + 1")
    if(_want STREQUAL "")
      if(NOT _rc EQUAL 0)
        list(APPEND _failures "${_case} (${_check}): a clean tree was refused:\n${_out}")
      endif()
    elseif(_rc EQUAL 0)
      list(APPEND _failures "${_case} (${_check}): passed, expected: ${_want}")
    else()
      string(FIND "${_flat}" "${_want}" _at)
      if(_at LESS 0)
        list(APPEND _failures "${_case} (${_check}): expected \"${_want}\" in:\n${_out}")
      endif()
    endif()
  endforeach()
endforeach()
if(_runs EQUAL 0)
  message(FATAL_ERROR "no check cases found under tests/fixtures/checks")
endif()
if(_failures)
  list(JOIN _failures "\n" _text)
  message(FATAL_ERROR "${_text}")
endif()
message(STATUS "${_runs} check cases as expected.")
