# Runs a test executable under a HOME and a temporary folder of its own,
# with no data folder set, and fails when the run left anything in that
# HOME's trash or any file in the temporary folder: the backups that saves
# and openings replace go to the trash of the run's own folder, never to the
# desktop trash of whoever runs the tests, and what Qt keeps of its file
# dialogs (QtProject.conf) goes with the run's home.
#   cmake -DEXE=<test executable> -DFILTER=<gtest filter> -DHOME_DIR=<folder> -P own_folders.cmake
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}/tmp")
set(ENV{HOME} "${HOME_DIR}")
set(ENV{TMPDIR} "${HOME_DIR}/tmp")
unset(ENV{XDG_DATA_HOME})
execute_process(COMMAND "${EXE}" "--gtest_filter=${FILTER}" RESULT_VARIABLE result)
file(GLOB_RECURSE trashed LIST_DIRECTORIES false "${HOME_DIR}/.local/share/Trash/*")
file(GLOB_RECURSE left LIST_DIRECTORIES false "${HOME_DIR}/tmp/*")
file(REMOVE_RECURSE "${HOME_DIR}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_filter=${FILTER} failed: ${result}")
endif()
if(trashed)
  message(FATAL_ERROR "The tests put files into the trash of the HOME they ran under:\n${trashed}")
endif()
if(left)
  message(FATAL_ERROR "The tests left files in the temporary folder they ran with:\n${left}")
endif()
