# Copies the shipped data files into the program folder (build/bin).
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

# The example projects: a plain Examples folder for scripts/run. A copy is
# only replaced when the shipped example is newer, so a project saved there
# while trying the program survives a rebuild. Examples.zip and the password
# protected archives are packed afterwards by qor_pack (see CMakeLists.txt).
file(GLOB _examples ${SRC}/data/examples/*.QOR)
foreach(_ex IN LISTS _examples)
  get_filename_component(_name ${_ex} NAME)
  if(NOT EXISTS ${DST}/Examples/${_name} OR ${_ex} IS_NEWER_THAN ${DST}/Examples/${_name})
    file(COPY ${_ex} DESTINATION ${DST}/Examples)
  endif()
endforeach()
