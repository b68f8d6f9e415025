# Project-line check, run by ctest header_lines: what the type of the
# project lines (src/core/project_lines.h) cannot say itself. The type lets
# no code write a line but its doors (HeaderLineDoor in
# src/projectfiles/header_line.cpp for the header lines, PipeLineDoor in
# src/checker/pipe_line_door.cpp for the lines below, StartUpfrm's key, and the
# tests' stand-in for a file); ctest project_lines_compile shows the writes
# the type refuses. What no type can refuse is a cast, and a door defined a
# second time. This check reads every file of the tree that the build may
# compile or include (whatever its name; the planted cases under
# tests/fixtures/, and the data and documents, left out) as whole statements
# of tokens, comments and literals taken out, and fails on
#   - a friend of the table, of its snapshot or of the reader's lines other
#     than their doors,
#   - a door named outside its files (a second definition would be a second
#     door), the tests' doors named in src/,
#   - the reader's door (takeProjectFileLines) called in src/ outside the
#     reader,
#   - every spelling of a cast on anything that reaches the table (the
#     table, a line of it, a composed pipe line, or a name bound to one of
#     them in the same file):
#     a C-style or functional cast to a reference or pointer (through an
#     alias or a macro too), const_cast, reinterpret_cast, std::bit_cast,
#     memcpy, memmove, memset, std::destroy_at, std::construct_at, placement
#     new, an explicit destructor call, std::launder; and the raw ones on a
#     whole session,
#   - in src/, every cast that can make a const object writable, whatever
#     it reaches (a generic helper names no table): const_cast, a C-style
#     cast to a reference or pointer not to const, a functional cast through
#     decltype, a trait that adds a reference or pointer, or a template whose
#     arguments name a reference not to const (type_identity_t<T&>),
#     reinterpret_cast and std::bit_cast to a reference or pointer not to
#     const; the few the program needs are listed below with their reasons,
#   - a friend of the composed pipe line other than the composer,
#   - a key (DoorKey and the keys made of it) named outside the files listed
#     for it, or there otherwise than as the table's parameter or the
#     temporary its door hands to the table; a function, lambda or function
#     object that returns a key (by value, reference or pointer, as its
#     declared or trailing return type, a conversion, or by returning what
#     such a one returns, whatever its return type is spelled), and every call
#     of one; a member of a door other than a function returning nothing,
#   - in tests/, a session made otherwise than as a WitnessedSession, whose
#     end asks the witness,
#   - access opened by the preprocessor (`#define private`), or by the
#     compiler's options (-fno-access-control, -Dprivate=...).
#   cmake -DROOT=<source tree> -P check_header_lines.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "check_header_lines: give -DROOT")
endif()

set(_table_file src/core/project_lines.h)
set(_read_lines_file src/projectfiles/header_line.h)
set(_composed_file src/checker/pipe_line.h)
# Each door, and the files that may name it.
set(_door_names HeaderLineDoor PipeLineDoor)
set(_files_HeaderLineDoor src/core/project_lines.h src/projectfiles/header_line.cpp)
set(_files_PipeLineDoor src/core/project_lines.h src/checker/pipe_line_door.cpp)
# The tests' doors: named only outside src/, defined in one file.
set(_test_door_names ProjectLinesForTests FileLinesMaker)
set(_home_ProjectLinesForTests tests/support/project_lines_in.h)
set(_home_FileLinesMaker tests/support/header_lines_in.h)
set(_reader_door_files
  src/projectfiles/header_line.h
  src/projectfiles/header_line.cpp
  src/projectfiles/project_reader.cpp)
# The friends each type may have, as their statements read with single
# blanks.
set(_friends_allowed
  "friend class HeaderLineDoor"
  "friend class PipeLineDoor"
  "friend void StartUpfrm(Session& s)"
  "friend struct test::ProjectLinesForTests"
  "friend class ProjectLineTable"
  "friend void takeInProjectFile(Session& s, const std::string& file, const ProjectFileImage& image, bool backup)"
  "friend struct test::FileLinesMaker"
  "friend ComposedPipeLine closedLine(const Session& s, const std::string& line, int afterLine)"
  "friend ComposedPipeLine storedPipeLine(const Session& s, int row)"
  "friend void makePipeLine(Session& s, int pipe)")
# The casts in src/ that may drop const and are needed, each as
# "file|cast as written, blanks out|why".
set(_const_casts_allowed
  "src/drawing/ui/message_filter.cpp|reinterpret_cast<QObject*>|a window's handle, an integer as the message service passes it, back to the window it was made of"
  "src/drawing/ui/message_filter.cpp|reinterpret_cast<QEvent*>|a message parameter, an integer as the message service passes it, back to the event it was made of")

set(_w "[A-Za-z_0-9]")
set(_nw "[^A-Za-z_0-9]")
set(_s "[ \t\r\n]")
# What reaches the table to begin with: the table, its lines and snapshots,
# the lines the reader hands in, and the composed pipe line its store takes
# (a text cast to one would go in through the composer's door).
set(_table_roots ProjectLines ProjectLineTable ProjectLineSnapshot ProjectFileLines ComposedPipeLine lines_ stores_)
# The casts that need no type to name.
set(_cast_words
  const_cast reinterpret_cast bit_cast memcpy memmove memset memccpy bzero wmemcpy wmemmove wmemset
  __builtin_memcpy __builtin_memmove __builtin_memset construct_at destroy_at destroy_n destroy launder
  start_lifetime_as start_lifetime_as_array uninitialized_copy uninitialized_move uninitialized_fill
  uninitialized_default_construct uninitialized_value_construct)
list(JOIN _cast_words "|" _cast_words_re)
set(_cast_words_re "(^|${_nw})(${_cast_words_re})(${_nw}|$)")
# Placement new, and a destructor called by hand.
set(_placement_re "(^|${_nw})new${_s}*\\(|(\\.|->)${_s}*~")
# A C-style cast to a reference or a pointer: a parenthesised type ending in
# & or * (const or volatile after it), and an operand after it.
set(_c_cast_re
    "\\(${_s}*((const|volatile)${_s}+)*[A-Za-z_:][A-Za-z_0-9:<>, \t\r\n]*[&*]+${_s}*((const|volatile)${_s}*)*\\)${_s}*([A-Za-z_][A-Za-z_0-9]*|[(*&:])")
set(_not_operand "^(const|volatile|override|noexcept|final|mutable|throw|requires|try|and|or|xor|bitand|bitor)$")
# The type traits that make a reference or pointer, or drop const.
set(_trait_re "(^|${_nw})(add_lvalue_reference|add_rvalue_reference|add_pointer|remove_const|remove_cv|remove_cvref|decay|type_identity)(_t)?${_s}*<")
# A functional cast through a template whose arguments name a reference
# (type_identity_t<std::string&>(line), a trait's member type, an alias):
# the template's name, its arguments (one level of nested brackets), and
# the bracket the operand opens.
set(_template_ref_cast_re
    "(^|[^A-Za-z_0-9])([A-Za-z_][A-Za-z_0-9:]*) ?< ?(([^;<>()]|<[^;<>()]*>)*&([^;<>()]|<[^;<>()]*>)*)> ?(:: ?type ?)?\\(")
set(_keywords "^(return|if|while|for|switch|case|sizeof|alignof|decltype|const|auto|new|delete|throw|co_return|co_yield|else|do|not|and|or|this|true|false|nullptr|operator|std|static_cast|typename|template|using|typedef|friend|class|struct|public|private|protected|namespace|static|inline|constexpr|void|int|bool|char|double|float|long|unsigned|signed|short)$")

set(_faults "")

# A file's code as a list of statements: comments and literals out, the
# statement ends (; { }) the list's separators, each preprocessor line a
# statement of its own. Brackets become the digraphs <: and :>, which a
# CMake list leaves alone.
# Literals and comments. The first of them to begin wins, as the compiler
# reads them: raw strings, strings, characters, block and line comments.
set(_literal_re
    "R\"\\(([^)]|\\)+[^)\"])*\\)+\"|\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'|/\\*([^*]|\\*+[^*/])*\\*+/|//[^\n]*")
function(code_text path out)
  file(READ "${path}" text)
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\\\n" " " text "${text}")
  # Digit separators, which would read as a character literal.
  string(REGEX REPLACE "([0-9])'([0-9A-Fa-f])" "\\1\\2" text "${text}")
  string(REGEX REPLACE "([0-9])'([0-9A-Fa-f])" "\\1\\2" text "${text}")
  string(REGEX REPLACE "${_literal_re}" " " text "${text}")
  string(REPLACE "\\" " " text "${text}")
  string(REPLACE "[" "<:" text "${text}")
  string(REPLACE "]" ":>" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(code_statements path out)
  code_text("${path}" text)
  string(REGEX REPLACE "(^|\n)([ \t]*#[^\n]*)" "\\1\\2;" text "${text}")
  string(REPLACE "{" "{;" text "${text}")
  string(REPLACE "}" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The line of a file's code (code_text) where statement `st` stands.
function(statement_line code st out)
  string(REGEX MATCH "[^ \t\n]" _first_char "${st}")
  string(FIND "${st}" "${_first_char}" _lead)
  string(SUBSTRING "${st}" ${_lead} -1 _from)
  string(FIND "${code}" "${_from}" _pos)
  set(_at "?")
  if(_pos GREATER_EQUAL 0)
    string(SUBSTRING "${code}" 0 ${_pos} _before)
    string(REGEX REPLACE "[^\n]" "" _before "${_before}")
    string(LENGTH "${_before}" _at)
    math(EXPR _at "${_at} + 1")
  endif()
  set(${out} ${_at} PARENT_SCOPE)
endfunction()

function(names_regex out)
  list(REMOVE_DUPLICATES ARGN)
  list(JOIN ARGN "|" _j)
  set(${out} "(^|[^A-Za-z_0-9])(${_j})([^A-Za-z_0-9]|$)" PARENT_SCOPE)
endfunction()

# Every file of the tree the build may compile or include.
file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/*")
set(_code_files "")
set(_k 0)
foreach(rel IN LISTS _files)
  if(rel MATCHES "^(\\.git|build[^/]*|tests/fixtures|data|docs)/" OR rel MATCHES "^expect_[a-z_]*\\.txt$"
     OR rel MATCHES "\\.(md|png|ico|svg|QOR|qor|PDT|csv|ini|zip|pdf)$")
    continue()
  endif()
  file(READ "${ROOT}/${rel}" text)
  # The compiler's options that open access.
  if(rel MATCHES "(^|/)CMakeLists\\.txt$|\\.cmake$")
    if(NOT rel MATCHES "^scripts/check_" AND text MATCHES "fno-access-control|-D[ \t]*(private|protected|class|struct)[ \t]*=|(COMPILE_DEFINITIONS|compile_definitions)[^)]*(private|protected)[ \t]*=")
      list(APPEND _faults "${rel}: access opened by the compiler's options")
    endif()
    continue()
  endif()
  if(NOT text MATCHES "decltype|add_lvalue|add_rvalue|add_pointer|type_identity|&[^;<>()]*>[ \t\n]*(::[ \t\n]*type[ \t\n]*)?\\(|ProjectLine|ProjectFileLines|ComposedPipeLine|Door|LinesForTests|FileLinesMaker|takeProjectFileLines|_cast|mem(cpy|move|set|ccpy)|bzero|construct_at|destroy|launder|lifetime_as|uninitialized_|new[ \t\n]*\\(|(\\.|->)[ \t\n]*~|define|typedef|using[ \t]+[A-Za-z_0-9]+[ \t]*=|friend|\\([ \t\n]*[A-Za-z_:][A-Za-z_0-9:<>, \t\n]*[&*][ \t\n]*(const[ \t\n]*)?\\)")
    continue()
  endif()
  code_statements("${ROOT}/${rel}" statements)
  math(EXPR _k "${_k} + 1")
  set(_code_${_k} "${statements}")
  set(_rel_${_k} "${rel}")
  list(APPEND _code_files ${_k})
endforeach()

# Pass 1, over the whole tree: the aliases of a type that can hold a line
# (a cast to one spells a cast to a line), the aliases of a reference or
# pointer and the macros whose body casts (each a cast of its own).
set(_line_types "string|basic_string|char|vector|ProjectLine[A-Za-z]*|ProjectFileLines|Session|void|auto|decltype|byte")
set(_cast_names "")
foreach(k IN LISTS _code_files)
  foreach(st IN LISTS _code_${k})
    if(NOT st MATCHES "using|typedef|define")
      continue()
    endif()
    string(REGEX REPLACE "[ \t\n]+" " " flat "${st}")
    string(STRIP "${flat}" flat)
    if(flat MATCHES "^(template ?<.*> ?)?using ([A-Za-z_][A-Za-z_0-9]*) ?= ?(.*)$")
      set(_name "${CMAKE_MATCH_2}")
      set(_type "${CMAKE_MATCH_3}")
      if(_type MATCHES "[&*] ?(const|volatile)? ?$" OR _type MATCHES "${_trait_re}" OR CMAKE_MATCH_1)
        list(APPEND _cast_names "${_name}")
      elseif(_type MATCHES "(^|[^A-Za-z_0-9])(${_line_types})([^A-Za-z_0-9]|$)")
        set(_line_types "${_line_types}|${_name}")
      endif()
    elseif(flat MATCHES "^typedef (.*[^A-Za-z_0-9])([A-Za-z_][A-Za-z_0-9]*)$")
      set(_type "${CMAKE_MATCH_1}")
      set(_name "${CMAKE_MATCH_2}")
      if(_type MATCHES "[&*] ?(const)? ?$")
        list(APPEND _cast_names "${_name}")
      elseif(_type MATCHES "(^|[^A-Za-z_0-9])(${_line_types})([^A-Za-z_0-9]|$)")
        set(_line_types "${_line_types}|${_name}")
      endif()
    elseif(flat MATCHES "^# ?define ([A-Za-z_][A-Za-z_0-9]*)(.*)$")
      set(_name "${CMAKE_MATCH_1}")
      set(_body "${CMAKE_MATCH_2}")
      if(_body MATCHES "${_cast_words_re}" OR _body MATCHES "${_placement_re}" OR _body MATCHES "${_c_cast_re}"
         OR _body MATCHES "${_trait_re}" OR _body MATCHES "(^|[^A-Za-z_0-9])(static_cast|dynamic_cast)")
        list(APPEND _cast_names "${_name}")
      endif()
    endif()
  endforeach()
endforeach()
set(_cn_re "")
if(_cast_names)
  names_regex(_cn_re ${_cast_names})
endif()
set(_line_type_re "(^|[^A-Za-z_0-9])(${_line_types})([^A-Za-z_0-9]|$)")
# A named cast, its target type.
set(_named_cast_re "(const_cast|reinterpret_cast|bit_cast) ?< ?([^;]*)")
# What the first argument of a raw write may not hold: an address, a line's
# storage, the table or a session.
set(_raw_first_re "[&]|(^|[^A-Za-z_0-9])(data|c_str|begin|end|addressof|ProjectLine[A-Za-z]*|Session|lines_|s|ss)([^A-Za-z_0-9]|$)")

# Whether a cast to `type` makes a line writable: a reference or pointer,
# not to const, to a type that can hold one (or an alias of a reference).
function(writable_line_target type out)
  set(${out} FALSE PARENT_SCOPE)
  string(STRIP "${type}" type)
  if(type MATCHES "^const " OR type MATCHES "[^A-Za-z_0-9]const ?[&*]+ ?$")
    return()
  endif()
  if(_cn_re AND type MATCHES "${_cn_re}")
    set(${out} TRUE PARENT_SCOPE)
  elseif(type MATCHES "${_line_type_re}" AND type MATCHES "[&*] ?(volatile ?)?$")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# The target types of the C-style casts to a reference or pointer in a
# statement: a parenthesised type and an operand after it, with no name
# before it but a keyword that takes an expression (else a call, sizeof or a
# declaration).
function(c_style_casts flat out)
  set(_types "")
  if(flat MATCHES "\\(")
    string(REGEX MATCHALL "([A-Za-z_0-9]+ ?)?${_c_cast_re}" _cc "${flat}")
    foreach(c IN LISTS _cc)
      string(REGEX MATCH "^([A-Za-z_0-9]+) ?\\(" _lead "${c}")
      if(_lead AND NOT CMAKE_MATCH_1 MATCHES "^(return|throw|case|co_return|co_yield|else|do|and|or|not)$")
        continue()
      endif()
      string(REGEX REPLACE "^[A-Za-z_0-9]+ ?\\(" "(" c "${c}")
      string(REGEX REPLACE "^.*\\) ?" "" _after "${c}")
      if(NOT _after MATCHES "${_not_operand}")
        string(REGEX REPLACE "^\\( ?(.*)\\).*$" "\\1" _type "${c}")
        list(APPEND _types "${_type}")
      endif()
    endforeach()
  endif()
  set(${out} "${_types}" PARENT_SCOPE)
endfunction()

# Whether a cast to `type` may make a const object writable: a reference or
# a pointer, not to const.
function(not_const_target type out)
  string(STRIP "${type}" type)
  if(type MATCHES "[&*] ?(const ?|volatile ?)*$" AND NOT type MATCHES "^(const|volatile const|const volatile) "
     AND NOT type MATCHES "[^A-Za-z_0-9]const ?[&*]+ ?$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
# In src/: the fault of a statement that casts in a way that may drop const,
# whatever it casts, unless the cast is listed; else empty.
set(_drops "a cast that may drop const (const_cast, or a C-style, functional or reinterpret cast to a reference or pointer not to const)")
function(const_dropped rel flat out)
  set(_casts "")
  string(REGEX MATCHALL "(^|[^A-Za-z_0-9])(const_cast|reinterpret_cast|bit_cast) ?< ?[^;]*" _nc "${flat}")
  foreach(c IN LISTS _nc)
    string(REGEX REPLACE "^[^A-Za-z_]+" "" c "${c}")
    if(c MATCHES "^(const_cast|reinterpret_cast|bit_cast) ?< ?(.*)$")
      set(_kind "${CMAKE_MATCH_1}")
      set(_type "${CMAKE_MATCH_2}")
      string(REGEX REPLACE "> ?\\(.*$" "" _type "${_type}")
      not_const_target("${_type}" _nct)
      if(_kind STREQUAL "const_cast" OR _nct)
        string(REPLACE " " "" _written "${_kind}<${_type}>")
        list(APPEND _casts "${_written}")
      endif()
    endif()
  endforeach()
  # A C-style cast: a parenthesised type and an operand, where no name but
  # a keyword that takes an expression stands before it (else a call or a
  # declaration).
  c_style_casts("${flat}" _cc)
  foreach(_type IN LISTS _cc)
    not_const_target("${_type}" _nct)
    if(_nct)
      string(REPLACE " " "" _written "(${_type})")
      list(APPEND _casts "${_written}")
    endif()
  endforeach()
  # A functional cast through decltype, or a trait that adds a reference or
  # a pointer.
  if(flat MATCHES "(^|[^A-Za-z_0-9])decltype ?\\(([^()]|\\([^()]*\\))*\\) ?\\(")
    list(APPEND _casts "decltype(...)(...)")
  endif()
  if(flat MATCHES "(^|[^A-Za-z_0-9])(add_lvalue_reference|add_rvalue_reference|add_pointer)(_t)? ?<")
    list(APPEND _casts "${CMAKE_MATCH_2}")
  endif()
  # A functional cast through a template naming a reference not to const
  # (the named casts and std::forward cannot drop const).
  if(flat MATCHES "${_template_ref_cast_re}")
    set(_name "${CMAKE_MATCH_2}")
    set(_args "${CMAKE_MATCH_3}")
    set(_pieces "")
    if(NOT _name MATCHES "^(std::)?(static_cast|dynamic_cast|const_cast|reinterpret_cast|bit_cast|qobject_cast|forward)$")
      string(REPLACE "," ";" _pieces "${_args}")
    endif()
    foreach(piece IN LISTS _pieces)
      not_const_target("${piece}" _nct)
      if(_nct)
        string(REPLACE " " "" _written "${_name}<${_args}>(...)")
        list(APPEND _casts "${_written}")
        break()
      endif()
    endforeach()
  endif()
  set(${out} "" PARENT_SCOPE)
  foreach(c IN LISTS _casts)
    set(_listed FALSE)
    foreach(a IN LISTS _const_casts_allowed)
      string(REPLACE "|" ";" _entry "${a}")
      list(GET _entry 0 _file)
      list(GET _entry 1 _cast)
      if(rel STREQUAL _file AND c STREQUAL _cast)
        set(_listed TRUE)
      endif()
    endforeach()
    if(NOT _listed)
      set(${out} "${_drops}: ${c}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Pass 2: file by file, the names that reach the table (bound in a statement
# that reaches it), and the faults.
foreach(k IN LISTS _code_files)
  set(rel "${_rel_${k}}")
  set(tainted ${_table_roots})
  names_regex(_taint_re ${tainted})
  set(_lines_read FALSE)
  foreach(st IN LISTS _code_${k})
    string(REGEX REPLACE "[ \t\n]+" " " flat "${st}")
    string(STRIP "${flat}" flat)
    if(flat STREQUAL "")
      continue()
    endif()
    set(_reaches FALSE)
    if(flat MATCHES "${_taint_re}")
      set(_reaches TRUE)
      # Names bound here reach the table too.
      string(REGEX MATCHALL "(^|[&*>]|[A-Za-z_0-9] )[ ]?[A-Za-z_][A-Za-z_0-9]* ?(=[^=]|\\(|:[^:]|,|\\)|<:|{|$)" _decl "${flat}")
      set(_grew FALSE)
      foreach(d IN LISTS _decl)
        string(REGEX REPLACE "^([&*>]|[A-Za-z_0-9] )? ?([A-Za-z_][A-Za-z_0-9]*).*$" "\\2" d "${d}")
        if(NOT d MATCHES "${_keywords}" AND NOT d IN_LIST tainted)
          list(APPEND tainted "${d}")
          set(_grew TRUE)
        endif()
      endforeach()
      if(_grew)
        names_regex(_taint_re ${tainted})
      endif()
    endif()

    set(_fault "")
    # Every spelling of a cast, and whether it makes a line writable.
    set(_casts FALSE)
    set(_to_line FALSE)
    set(_raw FALSE)
    if(flat MATCHES "${_cast_words_re}" OR flat MATCHES "${_placement_re}" OR flat MATCHES "${_trait_re}")
      set(_casts TRUE)
    endif()
    # Ways no code of ours takes for anything: a destructor called by hand,
    # an object made in place, an object's storage taken for another's.
    if(flat MATCHES "(\\.|->) ?~|(^|[^A-Za-z_0-9])(construct_at|destroy_at|destroy_n|launder|start_lifetime_as[a-z_]*|(std|ranges)::(destroy|uninitialized_[a-z_]+)) ?[(<]"
       OR (flat MATCHES "(^|[^A-Za-z_0-9])new ?\\(" AND NOT flat MATCHES "(^|[^A-Za-z_0-9])new ?\\( ?std::nothrow ?\\)"))
      set(_raw TRUE)
    endif()
    if(flat MATCHES "cast")
      string(REGEX MATCHALL "${_named_cast_re}" _nc "${flat}")
      foreach(c IN LISTS _nc)
        if(c MATCHES "${_named_cast_re}")
          set(_type "${CMAKE_MATCH_2}")
          # The type ends at the > that closes it.
          string(REGEX REPLACE "> ?\\(.*$" "" _type "${_type}")
          writable_line_target("${_type}" _wl)
          if(_wl)
            set(_to_line TRUE)
          endif()
        endif()
      endforeach()
    endif()
    c_style_casts("${flat}" _cc)
    foreach(_type IN LISTS _cc)
      set(_casts TRUE)
      writable_line_target("${_type}" _wl)
      if(_wl)
        set(_to_line TRUE)
      endif()
    endforeach()
    if(_cn_re AND flat MATCHES "${_cn_re}" AND NOT flat MATCHES "^(template ?<.*> ?)?(using|typedef|# ?define) ")
      set(_casts TRUE)
      set(_to_line TRUE)
    endif()
    # Raw writes whose first argument is an address, a line's storage, the
    # table or a session.
    if(flat MATCHES "(^|[^A-Za-z_0-9])(mem(cpy|move|set|ccpy)|wmem(cpy|move|set)|bzero|__builtin_mem(cpy|move|set)) ?\\(([^,)]*)")
      set(_first "${CMAKE_MATCH_6}")
      if(_first MATCHES "${_raw_first_re}" OR _first MATCHES "${_taint_re}")
        set(_raw TRUE)
      endif()
    endif()

    if(flat MATCHES "^friend " AND (rel STREQUAL _table_file OR rel STREQUAL _read_lines_file OR rel STREQUAL _composed_file))
      if(NOT flat IN_LIST _friends_allowed)
        set(_fault "a friend of the project lines other than their doors")
      endif()
    endif()
    if(NOT _fault)
      foreach(door IN LISTS _door_names)
        if(flat MATCHES "(^|${_nw})${door}(${_nw}|$)" AND NOT rel IN_LIST _files_${door})
          set(_fault "${door} named outside its module")
        endif()
      endforeach()
    endif()
    if(NOT _fault)
      foreach(door IN LISTS _test_door_names)
        if(flat MATCHES "(^|${_nw})${door}(${_nw}|$)")
          if(rel MATCHES "^src/" AND NOT rel STREQUAL _table_file AND NOT rel STREQUAL _read_lines_file)
            set(_fault "the tests' door ${door} named in the program")
          elseif(flat MATCHES "(struct|class) ${door} ?(:.*)?{$" AND NOT rel STREQUAL _home_${door})
            set(_fault "the tests' door ${door} defined outside ${_home_${door}}")
          endif()
        endif()
      endforeach()
    endif()
    if(NOT _fault AND rel MATCHES "^src/" AND flat MATCHES "(^|${_nw})takeProjectFileLines(${_nw}|$)"
       AND NOT rel IN_LIST _reader_door_files)
      set(_fault "the reader's door called outside the reader")
    endif()
    if(NOT _fault AND ((_casts AND _reaches) OR _to_line))
      set(_fault "a cast around the project lines")
    endif()
    if(NOT _fault AND _raw)
      set(_fault "the project lines reached past their type")
    endif()
    if(NOT _fault AND rel MATCHES "^src/")
      const_dropped("${rel}" "${flat}" _fault)
    endif()
    if(NOT _fault AND flat MATCHES "^# ?(define|undef) (private|protected|public|class|struct|friend)( |$)")
      set(_fault "access opened by the preprocessor")
    endif()
    if(_fault)
      if(NOT _lines_read)
        code_text("${ROOT}/${rel}" _code_text)
        set(_lines_read TRUE)
      endif()
      statement_line("${_code_text}" "${st}" at)
      string(SUBSTRING "${flat}" 0 120 _shown)
      list(APPEND _faults "${rel}:${at}: ${_fault}: ${_shown}")
    endif()
  endforeach()
endforeach()

# The keys (src/core/project_lines.h): a key opens its door's writes, and is
# had only as a temporary its door makes and hands straight to the table. No
# type can say that no function of a door's own file hands one out (returns
# it, by value, reference or pointer, or through a lambda or a function kept
# to be called later), so each key is named only in the files listed here,
# and there only as the table's parameter or as the temporary its door hands
# to the table; whatever returns a key, or returns what such a function
# returns, is refused wherever it stands, and so is every call of it. A
# door's own members return nothing and hold nothing.
set(_key_names DoorKey StartUpLinesKey HeaderLinesKey PipeLinesKey TestLinesKey)
set(_key_files_DoorKey src/core/project_lines.h)
set(_key_files_StartUpLinesKey src/core/project_lines.h)
set(_key_files_HeaderLinesKey src/core/project_lines.h)
set(_key_files_PipeLinesKey src/core/project_lines.h src/checker/pipe_line_door.cpp)
set(_key_files_TestLinesKey src/core/project_lines.h tests/support/project_lines_in.h)
# The doors that make keys, each in its one file.
set(_key_doors HeaderLineDoor PipeLineDoor ProjectLinesForTests)
set(_key_door_home_HeaderLineDoor src/projectfiles/header_line.cpp)
set(_key_door_home_PipeLineDoor src/checker/pipe_line_door.cpp)
set(_key_door_home_ProjectLinesForTests tests/support/project_lines_in.h)
list(JOIN _key_names "|" _key_alt)
set(_key_word_re "(^|[^A-Za-z_0-9])(${_key_alt})([^A-Za-z_0-9]|$)")
set(_cv "(const ?|volatile ?)*")
set(_qual "(qor ?:: ?|:: ?)*")
# The ways a key is handed out: a declarator returning one (by value,
# reference or pointer), a function pointer or function type returning one,
# a trailing return type, a conversion operator, a return of one.
set(_key_out_res
  "(^|[^A-Za-z_0-9])(${_key_alt}) ?${_cv}([&*] ?${_cv})*[A-Za-z_][A-Za-z_0-9]*( ?:: ?~?[A-Za-z_][A-Za-z_0-9]*)* ?\\("
  "(^|[^A-Za-z_0-9])(${_key_alt}) ?${_cv}([&*] ?${_cv})*\\( ?[&*]"
  "[<,(] ?${_cv}${_qual}(${_key_alt}) ?${_cv}([&*] ?${_cv})*\\( ?[^*&)]*\\)"
  "-> ?((const|volatile|typename) )*${_qual}(${_key_alt})([^A-Za-z_0-9]|$)"
  "(^|[^A-Za-z_0-9])operator ${_cv}${_qual}(${_key_alt})([^A-Za-z_0-9]|$)"
  "(^|[^A-Za-z_0-9])(return|co_return|co_yield)([^A-Za-z_0-9].*)?(^|[^A-Za-z_0-9])(${_key_alt})([^A-Za-z_0-9]|$)")
set(_key_control "^(if|for|while|switch|catch|return|sizeof|alignof|decltype|noexcept|static_assert|requires|else|do|try|co_return|co_yield|throw)$")

# A file's code as statements for the keys: as code_statements, with each
# closing brace a statement of its own, so that what encloses a statement is
# known, and every line break kept (in a comment or a raw string too, a
# continued line as the character 2), so that each statement's line can be counted.
string(ASCII 1 _soh)
string(ASCII 2 _stx)
function(key_statements path out)
  file(READ "${path}" text)
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\\\n" "${_stx}" text "${text}")
  string(REGEX REPLACE "([0-9])'([0-9A-Fa-f])" "\\1\\2" text "${text}")
  string(REGEX REPLACE "([0-9])'([0-9A-Fa-f])" "\\1\\2" text "${text}")
  string(REPLACE ";" "${_soh}" text "${text}")
  string(REPLACE "[" "<:" text "${text}")
  string(REPLACE "]" ":>" text "${text}")
  string(REGEX MATCHALL "${_literal_re}" _spans "${text}")
  foreach(span IN LISTS _spans)
    if(span MATCHES "\n")
      string(REGEX REPLACE "[^\n]" "" _breaks "${span}")
      string(REPLACE "${span}" " ${_breaks}" text "${text}")
    endif()
  endforeach()
  string(REGEX REPLACE "${_literal_re}" " " text "${text}")
  string(REPLACE "\\" " " text "${text}")
  string(REPLACE "${_soh}" ";" text "${text}")
  string(REGEX REPLACE "(^|\n)([ \t]*#[^\n]*)" "\\1\\2;" text "${text}")
  string(REPLACE "{" "{;" text "${text}")
  string(REPLACE "}" ";};" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# name, as Class::name where `head` (what encloses it) opens a class.
function(key_member_name head name out)
  if(head MATCHES "^(template ?<.*> ?)?(class|struct|union) ([A-Za-z_][A-Za-z_0-9]*)")
    set(name "${CMAKE_MATCH_3}::${name}")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# The name a statement enclosed by `heads` (the open braces, innermost last)
# hands its return to: the function's name (Class::name for a member), or
# the variable a lambda is kept in; empty for a lambda passed on at once.
function(key_giver heads out)
  set(${out} "" PARENT_SCOPE)
  list(LENGTH heads _n)
  while(_n GREATER 0)
    math(EXPR _n "${_n} - 1")
    list(GET heads ${_n} h)
    if(h MATCHES "<:[^;]*:> ?(\\(.*\\))? ?((mutable|constexpr|consteval|static|noexcept) ?)*(-> ?[^{]*)?{$")
      if(h MATCHES "([A-Za-z_][A-Za-z_0-9]*) ?(<:[^;]*:>)? ?= ?<:[^;]*:> ?(\\(.*\\))? ?((mutable|constexpr|consteval|static|noexcept) ?)*(-> ?[^{]*)?{$")
        set(_name "${CMAKE_MATCH_1}")
        # Kept in a class's member: named with the class.
        math(EXPR _up "${_n} - 1")
        if(_up GREATER_EQUAL 0)
          list(GET heads ${_up} c)
          key_member_name("${c}" "${_name}" _name)
        endif()
        set(${out} "${_name}" PARENT_SCOPE)
      endif()
      return()
    endif()
    string(REGEX REPLACE "(^|[^A-Za-z_0-9])decltype ?\\(([^()]|\\([^()]*\\))*\\)" "\\1 " h "${h}")
    string(FIND "${h}" "(" _paren)
    set(_before "")
    if(_paren GREATER 0)
      string(SUBSTRING "${h}" 0 ${_paren} _before)
    endif()
    if(_before MATCHES "(^|[^A-Za-z_0-9:~])(${_qual}[A-Za-z_][A-Za-z_0-9]*( ?:: ?[A-Za-z_][A-Za-z_0-9]*)*) ?$")
      set(_name "${CMAKE_MATCH_2}")
      string(REPLACE " " "" _name "${_name}")
      string(REGEX REPLACE "^(qor)?::" "" _name "${_name}")
      string(REGEX REPLACE "^.*::([^:]+::[^:]+)$" "\\1" _name "${_name}")
      string(REGEX REPLACE "^.*::" "" _last "${_name}")
      if(NOT _last MATCHES "${_key_control}")
        # A member defined in its class: named with the class.
        math(EXPR _up "${_n} - 1")
        if(NOT _name MATCHES "::" AND _up GREATER_EQUAL 0)
          list(GET heads ${_up} c)
          key_member_name("${c}" "${_name}" _name)
        endif()
        set(${out} "${_name}" PARENT_SCOPE)
        return()
      endif()
    endif()
    if(h MATCHES "^(template ?<.*> ?)?(class|struct|union|namespace|enum)( |{|$)")
      return()
    endif()
  endwhile()
endfunction()

# What a call of a giver looks like: its name, after its class where it is
# a member.
function(key_call_re giver out)
  if(giver MATCHES "^(.*)::([^:]+)$")
    set(${out} "(^|[^A-Za-z_0-9])${CMAKE_MATCH_1} ?:: ?${CMAKE_MATCH_2} ?(<[^;]*>)? ?\\(" PARENT_SCOPE)
  else()
    set(${out} "(^|[^A-Za-z_0-9:.>])${giver} ?(<[^;]*>)? ?\\(" PARENT_SCOPE)
  endif()
endfunction()

# Pass over the files that name a key; then, as long as new givers are found,
# over the files that call one.
set(_key_faulted "")
set(_givers "")
set(_key_files "")
foreach(rel IN LISTS _files)
  if(rel MATCHES "^(\\.git|build[^/]*|tests/fixtures|data|docs)/" OR rel MATCHES "(^|/)CMakeLists\\.txt$|\\.(cmake|md|txt|png|ico|svg|QOR|qor|PDT|csv|ini|zip|pdf|bash|sh|py)$")
    continue()
  endif()
  list(APPEND _key_files "${rel}")
endforeach()
set(_key_round 0)
set(_key_scan_re "(^|[^A-Za-z_0-9])(${_key_alt})([^A-Za-z_0-9]|$)")
while(TRUE)
  set(_new_givers "")
  foreach(rel IN LISTS _key_files)
    file(READ "${ROOT}/${rel}" _text)
    set(_home FALSE)
    foreach(d IN LISTS _key_doors)
      if(rel STREQUAL _key_door_home_${d})
        set(_home TRUE)
      endif()
    endforeach()
    if(NOT _text MATCHES "${_key_scan_re}" AND NOT (_home AND _key_round EQUAL 0))
      continue()
    endif()
    key_statements("${ROOT}/${rel}" _statements)
    set(_heads "")
    set(_line 1)
    # The class of each door defined here, and the depth of its members.
    set(_door_depth -1)
    set(_door "")
    foreach(st IN LISTS _statements)
      # The line of the statement's first character.
      string(REGEX MATCH "^[ \t\n${_stx}]+" _lead "${st}")
      string(REGEX REPLACE "[^\n${_stx}]" "" _lead "${_lead}")
      string(LENGTH "${_lead}" _n)
      math(EXPR at "${_line} + ${_n}")
      string(REGEX REPLACE "[^\n${_stx}]" "" _n "${st}")
      string(LENGTH "${_n}" _n)
      math(EXPR _line "${_line} + ${_n}")
      string(REGEX REPLACE "[ \t\n${_stx}]+" " " flat "${st}")
      string(STRIP "${flat}" flat)
      if(flat STREQUAL "")
        continue()
      endif()
      if(flat STREQUAL "}")
        list(LENGTH _heads _depth)
        if(_depth GREATER 0)
          list(POP_BACK _heads)
        endif()
        if(_depth EQUAL _door_depth)
          set(_door_depth -1)
        endif()
        continue()
      endif()
      list(LENGTH _heads _depth)
      set(_fault "")
      # A door's members: functions that return nothing, or deleted.
      set(_door_fault "")
      if(_depth EQUAL _door_depth)
        string(REGEX REPLACE "^((public|private|protected) ?: ?)+" "" _member "${flat}")
        if(NOT _member MATCHES "^(template ?<.*> ?)?((static|inline|constexpr) )*void [A-Za-z_][A-Za-z_0-9]* ?\\(.*\\) ?(noexcept ?)?(= ?delete|{)$"
           AND NOT _member MATCHES "^(public|private|protected) ?:$")
          set(_door_fault "a door that holds or hands out something: ${_door}'s members are functions that return nothing")
        endif()
      endif()
      if(_key_round EQUAL 0 AND flat MATCHES "${_key_word_re}")
        # The allowed ways to name a key, taken out: what is left names one
        # otherwise.
        string(REGEX REPLACE "^((public|private|protected) ?: ?)+" "" _rest "${flat}")
        if(rel STREQUAL _table_file)
          if(_rest MATCHES "^class (${_key_alt}) final ?: ?DoorKey ?{$" OR _rest MATCHES "^class DoorKey ?{$")
            set(_rest "")
          elseif(_rest MATCHES "^(${_key_alt}) ?\\( ?\\) ?= ?default$")
            set(_rest "")
          elseif(_rest MATCHES "^DoorKey ?\\( ?(const )?DoorKey ?&&? ?\\) ?= ?delete$"
                 OR _rest MATCHES "^DoorKey ?& ?operator ?= ?\\( ?(const )?DoorKey ?&&? ?\\) ?= ?delete$"
                 OR _rest MATCHES "^DoorKey ?\\( ?\\) ?= ?default$" OR _rest MATCHES "^~ ?DoorKey ?\\( ?\\) ?{$")
            set(_rest "")
          endif()
          # The table's parameter, unnamed.
          string(REGEX REPLACE "([(,]) ?(${_key_alt}) ?([,)])" "\\1\\3" _rest "${_rest}")
          string(REGEX REPLACE "([(,]) ?(${_key_alt}) ?([,)])" "\\1\\3" _rest "${_rest}")
        endif()
        # The temporary a door hands to the table, in a file where its key
        # may be named.
        foreach(key IN LISTS _key_names)
          if(rel IN_LIST _key_files_${key} AND NOT rel STREQUAL _table_file)
            string(REGEX REPLACE "([(,]) ?${key} ?{$" "\\1" _rest "${_rest}")
            string(REGEX REPLACE "([(,]) ?${key} ?\\( ?\\) ?([,)])" "\\1\\2" _rest "${_rest}")
          endif()
        endforeach()
        if(_rest MATCHES "${_key_word_re}")
          set(_key "${CMAKE_MATCH_2}")
          foreach(re IN LISTS _key_out_res)
            if(_rest MATCHES "${re}")
              set(_fault "a function or lambda that returns a key (${_key})")
              break()
            endif()
          endforeach()
          if(NOT _fault AND NOT rel IN_LIST _key_files_${_key})
            set(_fault "${_key} named outside the files that may name it")
          elseif(NOT _fault)
            set(_fault "${_key} named otherwise than as the table's parameter or the temporary its door hands to the table")
          endif()
          # A key kept in a variable: what returns it hands it out.
          if(NOT _fault MATCHES "^a function" AND _rest MATCHES "(${_key_alt}) ?${_cv}([&*] ?${_cv})*[A-Za-z_][A-Za-z_0-9]* ?(<:[^;]*:> ?)*(=|{$|$)")
            string(REGEX REPLACE "^(${_key_alt}) ?${_cv}([&*] ?${_cv})*" "" _var "${CMAKE_MATCH_0}")
            string(REGEX REPLACE "^([A-Za-z_][A-Za-z_0-9]*).*$" "\\1" _var "${_var}")
            list(LENGTH _heads _hn)
            set(_member "${_var}")
            if(_hn GREATER 0)
              list(GET _heads -1 c)
              key_member_name("${c}" "${_var}" _member)
            endif()
            # A member is named with its class; a variable of its own, in
            # its file alone.
            if(_member STREQUAL _var)
              set(_var "var:${_var}:${rel}")
            else()
              set(_var "var:${_member}")
            endif()
            if(NOT _var IN_LIST _givers AND NOT _var IN_LIST _new_givers)
              list(APPEND _new_givers "${_var}")
            endif()
          endif()
          # What it hands out on: the declared function, or what encloses the
          # return.
          if(_fault MATCHES "^a function")
            set(_giver "")
            if(flat MATCHES "(^|[^A-Za-z_0-9])(return|co_return|co_yield)([^A-Za-z_0-9]|$)")
              key_giver("${_heads}" _giver)
            elseif(flat MATCHES "(${_key_alt}) ?${_cv}([&*] ?${_cv})*${_qual}[A-Za-z_][A-Za-z_0-9]*( ?:: ?[A-Za-z_][A-Za-z_0-9]*)* ?\\(")
              string(REGEX REPLACE "^(${_key_alt}) ?${_cv}([&*] ?${_cv})*" "" _giver "${CMAKE_MATCH_0}")
              string(REGEX REPLACE " ?\\($" "" _giver "${_giver}")
              string(REPLACE " " "" _giver "${_giver}")
              string(REGEX REPLACE "^(qor)?::" "" _giver "${_giver}")
              list(LENGTH _heads _hn)
              if(NOT _giver MATCHES "::" AND _hn GREATER 0)
                list(GET _heads -1 c)
                key_member_name("${c}" "${_giver}" _giver)
              endif()
            elseif(flat MATCHES "([A-Za-z_][A-Za-z_0-9]*) ?(<:[^;]*:>)? ?(=.*|{)?$")
              # A function kept in a variable (std::function<Key()> k).
              set(_giver "${CMAKE_MATCH_1}")
            endif()
            if(_giver AND NOT _giver IN_LIST _givers AND NOT _giver IN_LIST _new_givers)
              list(APPEND _new_givers "${_giver}")
            endif()
          endif()
        endif()
      endif()
      if(NOT _fault)
        set(_fault "${_door_fault}")
      endif()
      # A call of what hands out a key.
      if(NOT _fault AND _givers)
        foreach(g IN LISTS _givers)
          set(_call_re "")
          if(g MATCHES "^var:(.*)::([^:]+)$")
            set(_call_re "(^|[^A-Za-z_0-9])${CMAKE_MATCH_1} ?:: ?${CMAKE_MATCH_2}([^A-Za-z_0-9(]|$)")
          elseif(g MATCHES "^var:([^:]+):(.*)$")
            if(CMAKE_MATCH_2 STREQUAL rel)
              set(_call_re "(^|[^A-Za-z_0-9.>:])${CMAKE_MATCH_1}([^A-Za-z_0-9(]|$)")
            endif()
          else()
            key_call_re("${g}" _call_re)
          endif()
          if(_call_re AND g MATCHES "^var:" AND NOT flat MATCHES "(^|[^A-Za-z_0-9])(return|co_return|co_yield)([^A-Za-z_0-9]|$)")
            set(_call_re "")
          endif()
          if(_call_re AND flat MATCHES "${_call_re}")
            string(REGEX REPLACE "^var:([^:]*(::[^:]+)?)(:.*)?$" "\\1" g "${g}")
            # The giver's own declaration: its name before the first bracket.
            string(REGEX REPLACE "^.*::" "" _last "${g}")
            string(FIND "${flat}" "(" _paren)
            set(_before "${flat}")
            if(_paren GREATER_EQUAL 0)
              string(SUBSTRING "${flat}" 0 ${_paren} _before)
            endif()
            set(_returns FALSE)
            if(flat MATCHES "(^|[^A-Za-z_0-9])(return|co_return|co_yield)([^A-Za-z_0-9]|$)")
              set(_returns TRUE)
            endif()
            if(NOT _returns AND _before MATCHES "(^|[^A-Za-z_0-9])${_last} ?$" AND NOT _before MATCHES "=")
              set(_fault "a function or lambda that returns a key (${g})")
            elseif(_returns)
              set(_fault "a function or lambda that returns a key (from ${g})")
              key_giver("${_heads}" _giver)
              if(_giver AND NOT _giver IN_LIST _givers AND NOT _giver IN_LIST _new_givers)
                list(APPEND _new_givers "${_giver}")
              endif()
            else()
              set(_fault "a key taken from ${g}, which hands one out")
            endif()
            break()
          endif()
        endforeach()
      endif()
      if(_fault)
        if(NOT "${rel}:${at}" IN_LIST _key_faulted)
          list(APPEND _key_faulted "${rel}:${at}")
          string(SUBSTRING "${flat}" 0 120 _shown)
          list(APPEND _faults "${rel}:${at}: ${_fault}: ${_shown}")
        endif()
      endif()
      if(flat MATCHES "{$")
        list(APPEND _heads "${flat}")
        foreach(d IN LISTS _key_doors)
          if(rel STREQUAL _key_door_home_${d} AND flat MATCHES "^(struct|class) ${d}( final)? ?(:[^{]*)?{$")
            list(LENGTH _heads _door_depth)
            set(_door "${d}")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
  if(NOT _new_givers)
    break()
  endif()
  list(APPEND _givers ${_new_givers})
  math(EXPR _key_round "${_key_round} + 1")
  # Later rounds read the files that call a giver.
  set(_calls "")
  foreach(g IN LISTS _givers)
    string(REGEX REPLACE "^var:([^:]*(::[^:]+)?)(:.*)?$" "\\1" g "${g}")
    string(REGEX REPLACE "^.*::" "" g "${g}")
    list(APPEND _calls "${g}")
  endforeach()
  list(REMOVE_DUPLICATES _calls)
  list(JOIN _calls "|" _calls)
  set(_key_scan_re "(^|[^A-Za-z_0-9])(${_calls})([^A-Za-z_0-9]|$)")
  if(_key_round GREATER 20)
    break()
  endif()
endwhile()

# Every session a test makes asks the witness at its end: it is a
# WitnessedSession (tests/support/witnessed_session.h), never a Session made
# as it stands (declared, made on the heap, held, a temporary, a copy), or
# a write past the doors in the code under test would go unseen.
set(_witnessed_home tests/support/witnessed_session.h)
set(_session_re "(qor ?:: ?)?Session")
# Each way a session is made: declared (a statement's end is its own, where
# the list split it), held or made through a template, on the heap, as a
# temporary, as a base.
set(_session_made_res
    "(^|[^A-Za-z_0-9:&*])${_session_re} [A-Za-z_][A-Za-z_0-9]* ?([,=({]|<:|$)"
    "< ?${_session_re} ?>"
    "(^|[^A-Za-z_0-9])new ${_session_re}([^A-Za-z_0-9]|$)"
    "(^|[^A-Za-z_0-9:])${_session_re} ?[({]"
    ": ?((public|private|protected) )?${_session_re} ?([{,]|$)")
foreach(rel IN LISTS _files)
  if(NOT rel MATCHES "^tests/" OR rel MATCHES "^tests/fixtures/" OR rel STREQUAL _witnessed_home
     OR NOT rel MATCHES "\\.(cpp|h|hpp|cc|cxx|inc|ipp|tpp)$")
    continue()
  endif()
  file(READ "${ROOT}/${rel}" _text)
  if(NOT _text MATCHES "Session")
    continue()
  endif()
  code_statements("${ROOT}/${rel}" _statements)
  foreach(st IN LISTS _statements)
    string(REGEX REPLACE "[ \t\n]+" " " flat "${st}")
    string(STRIP "${flat}" flat)
    if(flat MATCHES "^(struct|class) ${_session_re}$" OR flat MATCHES "^friend ")
      continue()
    endif()
    foreach(re IN LISTS _session_made_res)
      if(flat MATCHES "${re}")
        code_text("${ROOT}/${rel}" _code_text)
        statement_line("${_code_text}" "${st}" at)
        string(SUBSTRING "${flat}" 0 120 _shown)
        list(APPEND _faults "${rel}:${at}: a session made past the witness (make a WitnessedSession): ${_shown}")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

# The table keeps its doors.
if(EXISTS "${ROOT}/${_table_file}")
  file(READ "${ROOT}/${_table_file}" _table)
  # Semicolons would split the matches as a list.
  string(REPLACE ";" "," _table "${_table}")
  foreach(door IN ITEMS HeaderLineDoor PipeLineDoor)
    string(REGEX MATCHALL "friend[ \t]+class[ \t]+${door}[ \t]*," _friends "${_table}")
    list(LENGTH _friends _count)
    if(NOT _count EQUAL 1)
      list(APPEND _faults "${_table_file}: ${door} is to be a friend of the project lines once (found ${_count})")
    endif()
  endforeach()
endif()

if(_faults)
  list(REMOVE_DUPLICATES _faults)
  list(LENGTH _faults _count)
  list(JOIN _faults "\n" _text)
  string(REPLACE "<:" "[" _text "${_text}")
  string(REPLACE ":>" "]" _text "${_text}")
  message(FATAL_ERROR "${_count} way(s) around the project lines' doors; write a header line through "
                      "setHeaderLine (src/projectfiles/header_line.h), a pipe line through the composer "
                      "(src/checker/pipe_line.h):\n${_text}")
endif()
message(STATUS "Every project line is written through its doors.")
