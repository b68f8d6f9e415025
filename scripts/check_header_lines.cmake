# Header-line check, run by ctest: what the type of the project lines
# (src/core/project_lines.h) cannot say itself. The type lets no code write a
# header line but its one friend, HeaderLineDoor, which the setter's module
# (src/projectfiles/header_line.cpp) defines; ctest project_lines_compile
# shows the writes the type refuses. Fails, in src/, tests/, bench/ and
# fuzz/ (the planted cases under tests/fixtures/ left out), on
#   - a friend of the table other than HeaderLineDoor,
#   - HeaderLineDoor named outside the table and the setter's module (a
#     second definition would be a second door),
#   - the reader's door (takeProjectFileLines) called in src/ outside the
#     reader,
#   - a const_cast of a line or of the table, or a cast to a string
#     reference or pointer that drops const,
#   - the table reached past its type: reinterpret_cast, memcpy, memset,
#     std::construct_at, placement new, `#define private`.
#   cmake -DROOT=<source tree> -P check_header_lines.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/source_lines.cmake)
if(NOT ROOT)
  message(FATAL_ERROR "check_header_lines: give -DROOT")
endif()

set(_table_file src/core/project_lines.h)
set(_door_file src/projectfiles/header_line.cpp)
set(_reader_door_files
  src/projectfiles/header_line.h
  src/projectfiles/header_line.cpp
  src/projectfiles/project_reader.cpp)

set(_w "[A-Za-z_0-9]")
set(_lines_re "(^|[^A-Za-z_0-9])(ProjectLines|ProjectLineTable)([^A-Za-z_0-9]|$)")
set(_const_cast_re "const_cast[ \t]*<[^>]*(std::string|ProjectLineTable|std::vector[ \t]*<[ \t]*std::string)")
set(_past_type_re "(reinterpret_cast|memcpy|memmove|memset|construct_at|new[ \t]*\\()")

set(_faults "")
file(GLOB_RECURSE _files RELATIVE "${ROOT}"
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp"
     "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp" "${ROOT}/fuzz/*.h" "${ROOT}/fuzz/*.cpp")
foreach(rel IN LISTS _files)
  if(rel MATCHES "^tests/fixtures/")
    continue()
  endif()
  file(READ "${ROOT}/${rel}" text)
  if(NOT text MATCHES "ProjectLine|HeaderLineDoor|takeProjectFileLines|const_cast|#[ \t]*define")
    continue()
  endif()
  qor_source_lines("${ROOT}/${rel}" lines)
  set(n 0)
  foreach(l IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(REGEX REPLACE "//.*$" "" code "${l}")
    string(STRIP "${code}" shown)
    set(_fault "")
    if(rel STREQUAL _table_file AND code MATCHES "(^|[^A-Za-z_0-9])friend[^A-Za-z_0-9]"
       AND NOT code MATCHES "^[ \t]*friend[ \t]+class[ \t]+HeaderLineDoor[ \t]*;?[ \t]*$")
      set(_fault "a friend of the project lines other than HeaderLineDoor")
    elseif(code MATCHES "(^|[^A-Za-z_0-9])HeaderLineDoor([^A-Za-z_0-9]|$)"
           AND NOT rel STREQUAL _table_file AND NOT rel STREQUAL _door_file)
      set(_fault "HeaderLineDoor named outside the setter's module")
    elseif(rel MATCHES "^src/" AND code MATCHES "(^|[^A-Za-z_0-9])takeProjectFileLines([^A-Za-z_0-9]|$)"
           AND NOT rel IN_LIST _reader_door_files)
      set(_fault "the reader's door called outside the reader")
    elseif(code MATCHES "const_cast" AND (code MATCHES "${_lines_re}" OR code MATCHES "${_const_cast_re}"))
      set(_fault "const cast around the project lines")
    elseif(code MATCHES "${_lines_re}" AND code MATCHES "${_past_type_re}")
      set(_fault "the project lines reached past their type")
    elseif(code MATCHES "^[ \t]*#[ \t]*define[ \t]+(private|protected|class|struct)([^A-Za-z_0-9]|$)")
      set(_fault "access opened by the preprocessor")
    endif()
    if(_fault)
      list(APPEND _faults "${rel}:${n}: ${_fault}: ${shown}")
    endif()
  endforeach()
endforeach()

# The table keeps its one friend.
if(EXISTS "${ROOT}/${_table_file}")
  file(READ "${ROOT}/${_table_file}" _table)
  # Semicolons would split the matches as a list.
  string(REPLACE ";" "," _table "${_table}")
  string(REGEX MATCHALL "friend[ \t]+class[ \t]+HeaderLineDoor[ \t]*," _friends "${_table}")
  list(LENGTH _friends _count)
  if(NOT _count EQUAL 1)
    list(APPEND _faults "${_table_file}: HeaderLineDoor is to be the one friend of the project lines (found ${_count})")
  endif()
endif()

if(_faults)
  list(LENGTH _faults _count)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "${_count} way(s) around the header lines' door; "
                      "write a header line through setHeaderLine (src/projectfiles/header_line.h):\n${_text}")
endif()
message(STATUS "Every header line is written through its door.")
