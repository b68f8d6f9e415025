# Runs a test executable under a HOME of its own, with no data folder set,
# and fails when the run left anything in that HOME's trash: the backups
# that saves and openings replace go to the trash of the run's own folder,
# never to the desktop trash of whoever runs the tests.
#   cmake -DEXE=<test executable> -DFILTER=<gtest filter> -DHOME_DIR=<folder> -P own_folders.cmake
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
set(ENV{HOME} "${HOME_DIR}")
unset(ENV{XDG_DATA_HOME})
execute_process(COMMAND "${EXE}" "--gtest_filter=${FILTER}" RESULT_VARIABLE result)
file(GLOB_RECURSE trashed LIST_DIRECTORIES false "${HOME_DIR}/.local/share/Trash/*")
file(REMOVE_RECURSE "${HOME_DIR}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_filter=${FILTER} failed: ${result}")
endif()
if(trashed)
  message(FATAL_ERROR "The tests put files into the trash of the HOME they ran under:\n${trashed}")
endif()
