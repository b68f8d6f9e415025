# Copies the shipped data files into the program folder (build/bin).
# Helpers that build archives from data/ add their steps here.
file(MAKE_DIRECTORY ${DST})
if(EXISTS ${SRC}/data/program)
  file(COPY ${SRC}/data/program/ DESTINATION ${DST})
endif()
