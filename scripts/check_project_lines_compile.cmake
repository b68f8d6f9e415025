# Shows that the type of the project lines (src/core/project_lines.h) keeps
# its lines at their doors, run by ctest project_lines_compile: each case
# under tests/fixtures/project_lines_writes/ compiles as it stands, and with
# PLANT defined adds one write. A refused_* case must then fail to compile (a
# header line written past its setter, a pipe line past the composer, a
# text handed to the composer's store as a line it made, an undo restore of
# lines no table took, the reader's door given lines the reader never took
# apart, start-up writing more than the lines below the header emptied, a
# door writing what another door's key opens or reaching the table's
# insides, a key had without its door: a union's member, a bit_cast, a cast
# reference), a taken_* case must still compile (the reads, the snapshots
# and the composer's doors everyone may use): so the check cannot pass
# because nothing compiles.
#   cmake -DCXX=<c++ compiler> -DROOT=<source tree> -P check_project_lines_compile.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT CXX OR NOT ROOT)
  message(FATAL_ERROR "check_project_lines_compile: give -DCXX and -DROOT")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/planted_compile.cmake)
set(_dir ${ROOT}/tests/fixtures/project_lines_writes)
set(_faults "")
qor_planted_compile(${_dir} "a line written past its door" _faults _refused _taken ${_dir})
if(_faults)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "${_text}")
endif()
message(STATUS "${_refused} writes past the project lines' doors refused, ${_taken} taken.")
