# Runs a test executable under a HOME and a temporary folder of its own,
# with no data folder and no runtime folder set, and fails when the run left
# anything in that HOME's trash or in the temporary folder (Qt's runtime
# folder there among them): the backups that saves
# and openings replace go to the trash of the run's own folder, never to the
# desktop trash of whoever runs the tests, and what Qt keeps of its file
# dialogs (QtProject.conf) goes with the run's home. The home folders that
# runs killed outright left in the temporary folder go with the run too, and
# so do the temporary folders of their tests, but not those of a run still
# going.
#   cmake -DEXE=<test executable> -DFILTER=<gtest filter> -DHOME_DIR=<folder> -P own_folders.cmake
include("${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake")
make_run_folder(home "${HOME_DIR}")
file(MAKE_DIRECTORY "${home}/tmp")
set(ENV{HOME} "${home}")
set(ENV{TMPDIR} "${home}/tmp")
unset(ENV{XDG_DATA_HOME})
unset(ENV{XDG_RUNTIME_DIR})
# Home folders named for a process that is gone, for the first process but
# with another start time (a later process given the id of one gone), and
# for the first process as it runs.
process_marks(gone firstStart)
math(EXPR laterStart "${firstStart} + 1")
# The tests' temporary folders alike, and one named as before names held
# the start time.
set(stale "${home}/tmp/qor-home-${gone}-${firstStart}-Gone00" "${home}/tmp/qor-home-1-${laterStart}-Reused"
          "${home}/tmp/qortest-${gone}-${firstStart}-1234" "${home}/tmp/qortest-1-${laterStart}-1234"
          "${home}/tmp/qortest-${gone}-1234")
set(running "${home}/tmp/qor-home-1-${firstStart}-Runs00" "${home}/tmp/qortest-1-${firstStart}-1234" "${home}/tmp/qortest-1-1234")
foreach(f IN LISTS stale running)
  file(WRITE "${f}/.local/share/file" "")
endforeach()
execute_process(COMMAND "${EXE}" "--gtest_filter=${FILTER}" RESULT_VARIABLE result)
set(ran "${result}")
set(wrong "")
foreach(f IN LISTS stale)
  if(EXISTS "${f}")
    list(APPEND wrong "left ${f}")
  endif()
endforeach()
foreach(f IN LISTS running)
  if(NOT EXISTS "${f}/.local/share/file")
    list(APPEND wrong "removed ${f}")
  endif()
endforeach()
file(REMOVE_RECURSE ${running})
file(GLOB_RECURSE trashed LIST_DIRECTORIES false "${home}/.local/share/Trash/*")
file(GLOB left LIST_DIRECTORIES true "${home}/tmp/*")
file(REMOVE_RECURSE "${home}")
# 77: every test passed, some were skipped (tests/support/run_all_tests.h).
if(NOT ran EQUAL 0 AND NOT ran EQUAL 77)
  message(FATAL_ERROR "${EXE} --gtest_filter=${FILTER} failed: ${ran}")
endif()
if(wrong)
  message(FATAL_ERROR "What runs killed outright left in the temporary folder:\n${wrong}")
endif()
if(trashed)
  message(FATAL_ERROR "The tests put files into the trash of the HOME they ran under:\n${trashed}")
endif()
if(left)
  message(FATAL_ERROR "The tests left files or folders in the temporary folder they ran with:\n${left}")
endif()
# Last, once all else has passed: ctest shows the entry as skipped.
if(ran EQUAL 77)
  message(STATUS "Skipped: some of the tests were skipped, saying why above.")
endif()
