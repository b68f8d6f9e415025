# Copies the shipped data files into the program folder (build/bin).
# A shipped file is placed only where the program folder has none: a user
# changes them there (a head code added to Library/user.hcl, a pipe data
# file saved in the editor, a project saved among the examples, the last
# state a run kept), and no build puts them back. Delete one to have the
# shipped file again. What the build itself makes (the executable, the
# archives, QOR_install.ini) is refreshed elsewhere.
file(MAKE_DIRECTORY ${DST})

function(place_missing from to)
  if(NOT EXISTS ${to})
    get_filename_component(_dir ${to} DIRECTORY)
    file(MAKE_DIRECTORY ${_dir})
    file(COPY_FILE ${from} ${to})
  endif()
endfunction()

file(GLOB_RECURSE _program RELATIVE ${SRC}/data/program ${SRC}/data/program/*)
foreach(_f IN LISTS _program)
  place_missing(${SRC}/data/program/${_f} ${DST}/${_f})
endforeach()

# The last-state file, which the program rewrites as it runs.
file(GLOB _firstrun RELATIVE ${SRC}/data/firstrun ${SRC}/data/firstrun/*)
foreach(_f IN LISTS _firstrun)
  place_missing(${SRC}/data/firstrun/${_f} ${DST}/${_f})
endforeach()

# The shipped last-state file kept as it came, so Tools > Reset QOR Last can
# bring a user's qorlast.txt back to it.
if(EXISTS ${SRC}/data/firstrun/qorlast.txt)
  place_missing(${SRC}/data/firstrun/qorlast.txt ${DST}/qorlast.dat)
endif()

# The example projects: a plain Examples folder for scripts/run.
# Examples.zip and the password protected archives are packed afterwards by
# qor_pack (see CMakeLists.txt).
file(GLOB _examples RELATIVE ${SRC}/data/examples ${SRC}/data/examples/*.QOR)
foreach(_f IN LISTS _examples)
  place_missing(${SRC}/data/examples/${_f} ${DST}/Examples/${_f})
endforeach()
