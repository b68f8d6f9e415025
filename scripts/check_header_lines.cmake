# Header-line check, run by ctest: every header line of ProjectLines is
# written through setHeaderLine (src/projectfiles/header_line.cpp), which
# makes the save's check first; only the reader (src/projectfiles/
# project_reader.cpp) fills them from a file. Fails anywhere else in src/ on
#   - a write of a line reached by a header line's name (ProjectLines[hl::…]
#     assigned, appended to, moved or swapped from, or bound to a reference
#     or pointer that is not const),
#   - a loop from line 1 that writes ProjectLines[i],
#   - a reference to a line, or to the table, handed out or bound non-const
#     (a helper that returns one, `auto& L = s.ProjectLines`, a range-for
#     that does more than empty the lines),
#   - a write of the whole table.
# Emptying lines writes no text and is left alone.
#   cmake -DROOT=<source tree> -P check_header_lines.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/source_lines.cmake)
if(NOT ROOT)
  message(FATAL_ERROR "check_header_lines: give -DROOT")
endif()

set(_door_files
  src/projectfiles/header_line.cpp
  src/projectfiles/project_reader.cpp)

# qor_source_lines turns brackets into braces.
set(_w "[A-Za-z_0-9]")
set(_write "[ \t]*(=[^=]|\\+=|\\.[ \t]*(assign|append|insert|erase|replace|push_back|pop_back|swap|resize)[ \t]*\\()")
set(_header_index "ProjectLines[ \t]*{[^}]*hl::")
set(_named_write_re "${_header_index}[^}]*}${_write}")
set(_named_move_re "(move|swap|exchange)[ \t]*\\([^;]*${_header_index}")
set(_named_ref_re "&[ \t]*${_w}+[ \t]*=[ \t]*[^;=]*${_header_index}")
set(_named_pointer_re "(^|[^&])&[ \t]*[A-Za-z_0-9.>-]*${_header_index}")
set(_ref_helper_re "std::string[ \t]*&[ \t]+${_w}+[ \t]*\\([^)]*\\)[ \t]*{[^}]*return[^;]*ProjectLines")
set(_table_ref_re "&[ \t]*${_w}+[ \t]*=[ \t]*[A-Za-z_0-9.>-]*ProjectLines[ \t]*;")
set(_range_for_re "for[ \t]*\\([ \t]*(auto|std::string)[ \t]*&[ \t]*(${_w}+)[ \t]*:[^)]*ProjectLines[ \t]*\\)(.*)$")
set(_table_write_re "(^|[^A-Za-z_0-9])ProjectLines${_write}|(fill|swap)[ \t]*\\([^;]*ProjectLines")
set(_table_decl_re "std::vector<std::string>[ \t]+ProjectLines[ \t]*=")
set(_loop_re "for[ \t]*\\([ \t]*(int|std::size_t|size_t|auto)[ \t]+(${_w}+)[ \t]*=[ \t]*(1|hl::First|hl::ProjectName)[ \t]")

set(_faults "")
file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
foreach(rel IN LISTS _files)
  if(rel IN_LIST _door_files)
    continue()
  endif()
  file(READ "${ROOT}/${rel}" text)
  if(NOT text MATCHES "ProjectLines")
    continue()
  endif()
  qor_source_lines("${ROOT}/${rel}" lines)
  set(n 0)
  set(_loop_var "")
  set(_loop_left 0)
  foreach(l IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(REGEX REPLACE "//.*$" "" code "${l}")
    string(STRIP "${code}" shown)
    # The first pipe line is no header line.
    string(REPLACE "hl::FirstPipeLine" "firstPipeLine" code "${code}")
    if(code MATCHES "${_loop_re}")
      set(_loop_var "${CMAKE_MATCH_2}")
      set(_loop_left 4)
    endif()
    set(_fault "")
    if(code MATCHES "(^|[^A-Za-z_0-9])ProjectLines" AND NOT code MATCHES "${_table_decl_re}")
      if(code MATCHES "${_named_write_re}" OR code MATCHES "${_named_move_re}")
        set(_fault "header line written")
      elseif(code MATCHES "${_named_ref_re}" AND NOT code MATCHES "const[ \t]+(auto|std::string)[ \t]*&")
        set(_fault "header line bound to a reference that is not const")
      elseif(code MATCHES "${_named_pointer_re}" AND NOT code MATCHES "const[ \t]+(auto|std::string)[ \t]*\\*")
        set(_fault "header line's address taken")
      elseif(code MATCHES "${_ref_helper_re}" AND NOT code MATCHES "const[ \t]+std::string[ \t]*&")
        set(_fault "a project line handed out as a reference that is not const")
      elseif(code MATCHES "${_table_ref_re}" AND NOT code MATCHES "const[ \t]+(auto|std::vector<std::string>)[ \t]*&")
        set(_fault "the project lines bound to a reference that is not const")
      elseif(code MATCHES "${_range_for_re}")
        set(_var "${CMAKE_MATCH_2}")
        set(_body "${CMAKE_MATCH_3}")
        if(NOT _body MATCHES "^[ \t]*${_var}[ \t]*\\.[ \t]*clear[ \t]*\\([ \t]*\\)[ \t]*$")
          set(_fault "every project line written in a loop")
        endif()
      elseif(code MATCHES "${_table_write_re}")
        set(_fault "the project lines written whole")
      elseif(_loop_left GREATER 0 AND code MATCHES "ProjectLines[ \t]*{([^}]*[^A-Za-z_0-9])?${_loop_var}([^A-Za-z_0-9][^}]*)?}${_write}")
        set(_fault "header lines written in a loop from line 1")
      endif()
    endif()
    if(_fault)
      list(APPEND _faults "${rel}:${n}: ${_fault}: ${shown}")
    endif()
    if(_loop_left GREATER 0)
      math(EXPR _loop_left "${_loop_left} - 1")
    endif()
  endforeach()
endforeach()

if(_faults)
  list(LENGTH _faults _count)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "${_count} write(s) of a header line outside its door; "
                      "go through setHeaderLine (src/projectfiles/header_line.h):\n${_text}")
endif()
message(STATUS "Every header line is written through its door.")
