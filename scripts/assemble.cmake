# Copies the shipped data files into the program folder (build/bin).
# Helpers that build archives from data/ add their steps here.
file(MAKE_DIRECTORY ${DST})
if(EXISTS ${SRC}/data/program)
  file(COPY ${SRC}/data/program/ DESTINATION ${DST})
endif()
# Files the program rewrites as it runs (the last-state file): placed only
# when missing, so a rebuild never overwrites what a run kept.
file(GLOB _firstrun ${SRC}/data/firstrun/*)
foreach(_f ${_firstrun})
  get_filename_component(_n ${_f} NAME)
  if(NOT EXISTS ${DST}/${_n})
    file(COPY ${_f} DESTINATION ${DST})
  endif()
endforeach()

# The shipped last-state file kept as it came, so Tools > Reset QOR Last can
# bring a user's qorlast.txt back to it.
if(EXISTS ${SRC}/data/firstrun/qorlast.txt)
  file(COPY_FILE ${SRC}/data/firstrun/qorlast.txt ${DST}/qorlast.dat ONLY_IF_DIFFERENT)
endif()

# The example projects: Examples.zip, unpacked into the user's My QOR folder
# on a first run, and a plain Examples folder for scripts/run. A copy is only
# replaced when the shipped example is newer, so a project saved there while
# trying the program survives a rebuild.
file(GLOB _examples ${SRC}/data/examples/*.QOR)
if(_examples)
  find_program(ZIP_PROGRAM zip REQUIRED)
  set(_zip ${DST}/Examples.zip)
  set(_repack FALSE)
  if(NOT EXISTS ${_zip})
    set(_repack TRUE)
  endif()
  foreach(_ex IN LISTS _examples)
    get_filename_component(_name ${_ex} NAME)
    if(${_ex} IS_NEWER_THAN ${_zip})
      set(_repack TRUE)
    endif()
    if(NOT EXISTS ${DST}/Examples/${_name} OR ${_ex} IS_NEWER_THAN ${DST}/Examples/${_name})
      file(COPY ${_ex} DESTINATION ${DST}/Examples)
    endif()
  endforeach()
  if(_repack)
    file(REMOVE ${_zip}.tmp)
    execute_process(COMMAND ${ZIP_PROGRAM} -q -X -j ${_zip}.tmp ${_examples}
                    RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
    if(NOT _rc EQUAL 0)
      file(REMOVE ${_zip}.tmp)
      message(FATAL_ERROR "Packing ${_zip} failed (zip returned ${_rc})")
    endif()
    file(RENAME ${_zip}.tmp ${_zip})
  endif()
endif()

# The design-authority archives: each table of data/designauth packed as
# DesignAuth.csv with the installation's password (zip -P: traditional PKWARE
# encryption), and QOR_install.ini, which hands the passwords to the program.
# The plain tables never reach the program folder; nothing here prints a
# password.
if(INSTALL_SETTINGS AND EXISTS ${INSTALL_SETTINGS})
  include(${INSTALL_SETTINGS})
  find_program(ZIP_PROGRAM zip REQUIRED)
  foreach(_entry "DesignAuth.csv|DesignAuth_v2.dat|DESIGNAUTH_PASSWORD"
                 "ResDesignAuth.csv|ResDesignAuth.dat|RESDESIGNAUTH_PASSWORD")
    string(REPLACE "|" ";" _entry "${_entry}")
    list(GET _entry 0 _csv)
    list(GET _entry 1 _archive)
    list(GET _entry 2 _pwvar)
    set(_csv ${SRC}/data/designauth/${_csv})
    set(_archive ${DST}/${_archive})
    if(NOT EXISTS ${_archive} OR ${_csv} IS_NEWER_THAN ${_archive} OR ${INSTALL_SETTINGS} IS_NEWER_THAN ${_archive})
      set(_stage ${WORK}/designauth)
      file(REMOVE_RECURSE ${_stage})
      file(MAKE_DIRECTORY ${_stage})
      file(COPY_FILE ${_csv} ${_stage}/DesignAuth.csv)
      file(REMOVE ${_archive}.tmp)
      execute_process(COMMAND ${ZIP_PROGRAM} -q -X -j -P "${${_pwvar}}" ${_archive}.tmp ${_stage}/DesignAuth.csv
                      RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
      file(REMOVE_RECURSE ${_stage})
      if(NOT _rc EQUAL 0)
        file(REMOVE ${_archive}.tmp)
        message(FATAL_ERROR "Packing ${_archive} failed (zip returned ${_rc})")
      endif()
      file(RENAME ${_archive}.tmp ${_archive})
    endif()
  endforeach()

  if(ALTERNATIVE_DESIGNAUTH)
    set(_alt 1)
  else()
    set(_alt 0)
  endif()
  # QOR_install.ini may hold other sections of the installation: only its
  # [DesignAuth] section is replaced.
  set(_old "")
  if(EXISTS ${DST}/QOR_install.ini)
    file(READ ${DST}/QOR_install.ini _old)
  endif()
  # file(READ) gives the lines without their carriage returns.
  string(REPLACE "\r" "" _old "${_old}")
  string(REPLACE "\n" "\r\n" _old "${_old}")
  string(REGEX REPLACE "\\[[Dd][Ee][Ss][Ii][Gg][Nn][Aa][Uu][Tt][Hh]\\][^[]*" "" _ini "${_old}")
  if(_ini AND NOT _ini MATCHES "\n$")
    string(APPEND _ini "\r\n")
  endif()
  string(APPEND _ini "[DesignAuth]\r\n"
                     "Password=${DESIGNAUTH_PASSWORD}\r\n"
                     "ResPassword=${RESDESIGNAUTH_PASSWORD}\r\n"
                     "AlternativeDesignAuth=${_alt}\r\n")
  if(NOT _old STREQUAL _ini)
    file(WRITE ${DST}/QOR_install.ini "${_ini}")
  endif()
  file(CHMOD ${DST}/QOR_install.ini PERMISSIONS OWNER_READ OWNER_WRITE)
endif()

# The self-test archive QOR_TEST_DATA_V2.dat: qortest.ini, the test projects
# and their pipe data file from data/selftest, packed with the installation's
# self-test password, which reaches the program in the [SelfTest] section of
# QOR_install.ini. Nothing here prints the password.
file(GLOB _selftest ${SRC}/data/selftest/qortest.ini ${SRC}/data/selftest/*.QOR ${SRC}/data/selftest/*.PDT)
if(_selftest AND INSTALL_SETTINGS AND EXISTS ${INSTALL_SETTINGS})
  include(${INSTALL_SETTINGS})
  find_program(ZIP_PROGRAM zip REQUIRED)
  list(SORT _selftest)
  set(_archive ${DST}/QOR_TEST_DATA_V2.dat)
  set(_manifest ${WORK}/selftest_files.txt)
  set(_oldlist "")
  if(EXISTS ${_manifest})
    file(READ ${_manifest} _oldlist)
  endif()
  set(_repack FALSE)
  if(NOT EXISTS ${_archive} OR ${INSTALL_SETTINGS} IS_NEWER_THAN ${_archive} OR NOT _oldlist STREQUAL "${_selftest}")
    set(_repack TRUE)
  endif()
  foreach(_f IN LISTS _selftest)
    if(${_f} IS_NEWER_THAN ${_archive})
      set(_repack TRUE)
    endif()
  endforeach()
  if(_repack)
    file(REMOVE ${_archive}.tmp)
    execute_process(COMMAND ${ZIP_PROGRAM} -q -X -j -P "${SELFTEST_PASSWORD}" ${_archive}.tmp ${_selftest}
                    RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
    if(NOT _rc EQUAL 0)
      file(REMOVE ${_archive}.tmp)
      message(FATAL_ERROR "Packing ${_archive} failed (zip returned ${_rc})")
    endif()
    file(RENAME ${_archive}.tmp ${_archive})
    file(WRITE ${_manifest} "${_selftest}")
  endif()

  # Only the [SelfTest] section of QOR_install.ini is replaced, and only when
  # it is not already as it should be.
  set(_old "")
  if(EXISTS ${DST}/QOR_install.ini)
    file(READ ${DST}/QOR_install.ini _old)
  endif()
  string(REPLACE "\r" "" _old "${_old}")
  string(REPLACE "\n" "\r\n" _old "${_old}")
  set(_section "[SelfTest]\r\nPassword=${SELFTEST_PASSWORD}\r\n")
  string(FIND "${_old}" "${_section}" _at)
  if(_at EQUAL -1)
    string(REGEX REPLACE "\\[[Ss][Ee][Ll][Ff][Tt][Ee][Ss][Tt]\\][^[]*" "" _ini "${_old}")
    if(_ini AND NOT _ini MATCHES "\n$")
      string(APPEND _ini "\r\n")
    endif()
    string(APPEND _ini "${_section}")
    file(WRITE ${DST}/QOR_install.ini "${_ini}")
    file(CHMOD ${DST}/QOR_install.ini PERMISSIONS OWNER_READ OWNER_WRITE)
  endif()
endif()
