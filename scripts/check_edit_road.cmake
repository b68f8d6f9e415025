# Edit-road check, run by ctest: every change to the project goes through
# commitEdit (src/checker/edit_road.cpp), and an opened or new project's
# snapshot through recordProjectStart (src/projectfiles/undo_store.cpp). Fails
# on a call of Revert or an assignment of the undo label (OperationLabel)
# anywhere else in src/.
#   cmake -DROOT=<source tree> -P check_edit_road.cmake
# The saves name themselves without a snapshot: saveQorProj's "Data saved"
# (what an autosave's snapshot shows) and File Save As / Save Version in the
# main window's file commands.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/source_lines.cmake)
if(NOT ROOT)
  message(FATAL_ERROR "check_edit_road: give -DROOT")
endif()

set(_road_files
  src/checker/edit_road.cpp
  src/projectfiles/undo_store.cpp
  src/projectfiles/undo_store.h)
set(_saves
  src/projectfiles/project_file.cpp
  src/mainwindow/ui/file_commands.cpp)

# qor_source_lines turns brackets into braces.
set(_revert_re "(^|[^A-Za-z0-9_])Revert[ \t]*\\(")
set(_revert_decl_re "void[ \t]+Revert[ \t]*\\(")
set(_label_re "OperationLabel[ \t]*}[ \t]*(=[^=]|\\+=)|OperationLabel[ \t]*}[ \t]*\\.[ \t]*(assign|append)[ \t]*\\(")

set(_faults "")
file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
foreach(rel IN LISTS _files)
  if(rel IN_LIST _road_files)
    continue()
  endif()
  file(READ "${ROOT}/${rel}" text)
  if(NOT text MATCHES "(Revert|OperationLabel)")
    continue()
  endif()
  qor_source_lines("${ROOT}/${rel}" lines)
  set(n 0)
  foreach(l IN LISTS lines)
    math(EXPR n "${n} + 1")
    # A comment may name the steps.
    string(REGEX REPLACE "//.*$" "" code "${l}")
    string(STRIP "${code}" shown)
    if(code MATCHES "${_revert_re}" AND NOT code MATCHES "${_revert_decl_re}")
      list(APPEND _faults "${rel}:${n}: undo snapshot outside the edit road: ${shown}")
    elseif(code MATCHES "${_label_re}" AND NOT rel IN_LIST _saves)
      list(APPEND _faults "${rel}:${n}: undo label set outside the edit road: ${shown}")
    endif()
  endforeach()
endforeach()

if(_faults)
  list(LENGTH _faults _count)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "${_count} step(s) of the edit road taken by a command itself; "
                      "go through commitEdit (src/checker/edit_road.h):\n${_text}")
endif()
message(STATUS "Every edit goes through the edit road.")
