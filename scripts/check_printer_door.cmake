# Printer-door check, run by ctest printer_door: every printout opens its
# printer through the program's printer door (src/core/program_printer.h),
# which knows the printer the user chose, the system's default and the PDF
# printer. The print host's raw open is private to the door's functions
# (src/platform/print_host.h); this check keeps what that type cannot say:
#   - the Qt classes that open a printer or a PDF file themselves (QPrinter,
#     QPdfWriter, the print dialogs, the program's QtPrintSurface) are named
#     only by the Qt surface and the program's print host, in every file
#     under src/ (a window that made its own printer would skip the door);
#   - with -DCXX, each case under tests/fixtures/printer_door_opens/ compiles
#     as it stands and, with PLANT defined, a refused_* case (an open past
#     the door) fails to compile while a taken_* case (the door's own
#     functions, a host overriding the open) still compiles.
#   cmake [-DCXX=<c++ compiler>] -DROOT=<source tree> -P check_printer_door.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/source_lines.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/planted_compile.cmake)
if(NOT ROOT)
  message(FATAL_ERROR "check_printer_door: give -DROOT")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(_surface_files
  src/platform/ui/qt_print_surface.h
  src/platform/ui/qt_print_surface.cpp
  src/reports/ui/qt_print_host.cpp)
set(_opener_re
    "(^|[^A-Za-z0-9_])(QPrinter|QPdfWriter|QPrintDialog|QPageSetupDialog|QPrintPreviewDialog|QPrintPreviewWidget|QtPrintSurface)([^A-Za-z0-9_]|$)")

set(_faults "")
file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/src/*")
foreach(rel IN LISTS _files)
  if(rel IN_LIST _surface_files)
    continue()
  endif()
  file(READ "${ROOT}/${rel}" text)
  if(NOT text MATCHES "(QPrint|QPdfWriter|QPageSetupDialog|QtPrintSurface)")
    continue()
  endif()
  qor_source_lines("${ROOT}/${rel}" lines)
  set(n 0)
  foreach(l IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(REGEX REPLACE "//.*$" "" code "${l}")
    string(STRIP "${code}" shown)
    if(code MATCHES "${_opener_re}")
      list(APPEND _faults "${rel}:${n}: a printer opened past the printer door: ${shown}")
    endif()
  endforeach()
endforeach()

set(_compiled "")
if(CXX)
  qor_planted_compile(${ROOT}/tests/fixtures/printer_door_opens "a printer opened past the printer door"
                      _faults _refused _taken)
  set(_compiled " ${_refused} opens past it refused by the compiler, ${_taken} ways through it taken.")
endif()

if(_faults)
  list(LENGTH _faults _count)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "${_count} printer(s) opened past the printer door; "
                      "open through openProgramPrinter (src/core/program_printer.h):\n${_text}")
endif()
message(STATUS "Every printer is opened through the printer door.${_compiled}")
