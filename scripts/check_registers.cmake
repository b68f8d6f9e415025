# Register-name check, run by ctest: no register slot and no project line is
# reached by a bare number outside the tables that name them
# (src/core/registers.h, src/core/header_lines.h).
#   cmake -DROOT=<source tree> -P check_registers.cmake
# Fails when a slot of src/core/registers.h has two names, and on a subscript
# of IntVars, FloatVars or sd (or the aliases iv, fv, I, F that code binds to them)
# or of ProjectLines that begins with a number, also behind a size_t(...) or
# static_cast; a name plus an offset (iv::PipeSizeColours + i) is how a range
# is reached.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/source_lines.cmake)
if(NOT ROOT)
  message(FATAL_ERROR "check_registers: give -DROOT")
endif()

# Characters that a CMake list treats specially become harmless first:
# brackets turn into braces, so the patterns look for "{".
set(_cast "((std::)?size_t[ \t]*\\(|static_cast<[^>]*>[ \t]*\\()?[ \t]*\\(?[ \t]*")
set(_register_re "(^|[^A-Za-z0-9_])(IntVars|FloatVars|sd|iv|fv|I|F)[ \t]*(\\{|\\.at\\()[ \t]*${_cast}[0-9]")
set(_line_re "(^|[^A-Za-z0-9_])ProjectLines[ \t]*(\\{|\\.at\\()[ \t]*${_cast}[0-9]")

set(_faults "")
foreach(dir src tests bench fuzz)
  file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(rel IN LISTS _files)
    if(rel STREQUAL "src/core/registers.h" OR rel STREQUAL "src/core/header_lines.h"
       OR rel MATCHES "^tests/fixtures/")
      continue()
    endif()
    file(READ "${ROOT}/${rel}" text)
    if(NOT text MATCHES "(IntVars|FloatVars|sd|ProjectLines)")
      continue()
    endif()
    qor_source_lines("${ROOT}/${rel}" lines)
    set(n 0)
    foreach(l IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(l MATCHES "${_register_re}")
        string(STRIP "${l}" shown)
        list(APPEND _faults "${rel}:${n}: register slot by a bare number: ${shown}")
      elseif(l MATCHES "${_line_re}")
        string(STRIP "${l}" shown)
        list(APPEND _faults "${rel}:${n}: project line by a bare number: ${shown}")
      endif()
    endforeach()
  endforeach()
endforeach()

# One name a slot: no two names of one array share a number.
if(EXISTS "${ROOT}/src/core/registers.h")
  file(STRINGS "${ROOT}/src/core/registers.h" _table)
  set(_ns "")
  foreach(l IN LISTS _table)
    if(l MATCHES "^namespace ([a-z]+) ")
      set(_ns "${CMAKE_MATCH_1}")
    elseif(l MATCHES "^inline constexpr int ([A-Za-z0-9_]+) = ([0-9]+)")
      set(_name "${CMAKE_MATCH_1}")
      set(_slot "${CMAKE_MATCH_2}")
      if(DEFINED _named_${_ns}_${_slot})
        list(APPEND _faults "src/core/registers.h: ${_ns} slot ${_slot} has two names, ${_named_${_ns}_${_slot}} and ${_name}")
      else()
        set(_named_${_ns}_${_slot} "${_name}")
      endif()
    endif()
  endforeach()
endif()

if(_faults)
  list(LENGTH _faults _count)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "${_count} bare subscript(s); name the slot in src/core/registers.h "
                      "or the line in src/core/header_lines.h:\n${_text}")
endif()
message(STATUS "Registers and header lines reached by name.")
