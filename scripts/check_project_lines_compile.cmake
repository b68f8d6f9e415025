# Shows that the type of the project lines (src/core/project_lines.h) keeps
# its lines at their doors, run by ctest project_lines_compile: each case
# under tests/fixtures/project_lines_writes/ compiles as it stands, and with
# PLANT defined adds one write. A refused_* case must then fail to compile (a
# header line written past its setter, a pipe line past the composer, an
# undo restore of lines no table took, the reader's door given lines the
# reader never took apart), a taken_* case must still compile (the reads,
# the snapshots and the composer's doors everyone may use): so the check
# cannot pass because nothing compiles.
#   cmake -DCXX=<c++ compiler> -DROOT=<source tree> -P check_project_lines_compile.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT CXX OR NOT ROOT)
  message(FATAL_ERROR "check_project_lines_compile: give -DCXX and -DROOT")
endif()
set(_dir ${ROOT}/tests/fixtures/project_lines_writes)
file(GLOB _cases ${_dir}/*.cpp)
set(_faults "")
set(_refused 0)
set(_taken 0)
# Every case compiles at once, each as a command of one execute_process
# (which runs them side by side); RESULTS_VARIABLE gives each its code.
set(_plain "")
set(_planted "")
foreach(case IN LISTS _cases)
  set(_compile ${CXX} -std=c++20 -fsyntax-only -I${ROOT}/src -I${_dir} ${case})
  list(APPEND _plain COMMAND ${_compile})
  list(APPEND _planted COMMAND ${_compile} -DPLANT)
endforeach()
execute_process(${_plain} RESULTS_VARIABLE _plain_codes OUTPUT_QUIET ERROR_VARIABLE _plain_out)
execute_process(${_planted} RESULTS_VARIABLE _planted_codes OUTPUT_QUIET ERROR_QUIET)
set(_i 0)
foreach(case IN LISTS _cases)
  get_filename_component(_name ${case} NAME_WE)
  list(GET _plain_codes ${_i} _rc_plain)
  list(GET _planted_codes ${_i} _rc)
  math(EXPR _i "${_i} + 1")
  if(NOT _rc_plain EQUAL 0)
    list(APPEND _faults "${_name}: does not compile without its planted write:\n${_plain_out}")
    continue()
  endif()
  if(_name MATCHES "^refused_")
    math(EXPR _refused "${_refused} + 1")
    if(_rc EQUAL 0)
      list(APPEND _faults "${_name}: a line written past its door compiles")
    endif()
  elseif(_name MATCHES "^taken_")
    math(EXPR _taken "${_taken} + 1")
    if(NOT _rc EQUAL 0)
      list(APPEND _faults "${_name}: what everyone may do does not compile with PLANT")
    endif()
  else()
    list(APPEND _faults "${_name}: neither refused_ nor taken_")
  endif()
endforeach()
if(_refused EQUAL 0 OR _taken EQUAL 0)
  list(APPEND _faults "no refused_ or no taken_ case under ${_dir}")
endif()
if(_faults)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "${_text}")
endif()
message(STATUS "${_refused} writes past the project lines' doors refused, ${_taken} taken.")
