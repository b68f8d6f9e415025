# scripts/test on a loaded machine, as a shared CI runner is: a run nobody
# stops passes, and a stop at each external command the script runs ends
# it as the README says. The load is the test's own, started beside the
# runs and ended with them; scripts/test's setup and build are stand-ins,
# ctest the real one.
#   cmake -DTEST_SCRIPT=<scripts/test> -DWORK=<folder> -P test_script_loaded.cmake
include("${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/script_lanes.cmake")
make_run_folder(run "${WORK}")

# The script with stand-ins for setup and the build, and the sweep's
# lanes: a passing and a skipped entry each.
set(stopped "${run}/stand-ins")
make_stand_in_repo("${stopped}" "${TEST_SCRIPT}")
make_two_entry_project("${run}/swept" swept "echo fine")
make_script_lanes(lanes "${stopped}" "${run}/swept" "${run}/lane" 3)
set(ENV{STOP_RUNS} "${CMAKE_CURRENT_LIST_DIR}/script_stop_runs.bash")

# On a loaded machine (as a shared CI runner is: beside the runs as many
# busy loops as there are processors, and as many loops that start short
# processes one after another): the script run unstopped in a tree whose
# suite is two entries, one that passes after a short while and one that
# skips, 24 times, four runs at a time, each passing with its whole log;
# then a stop at each external command the script runs (the sweep of
# tests/script_command_stops.bash, each command stopped once, the kinds of
# stop in turn), as it holds its tree at once and as it waits for another
# run's.
make_two_entry_project("${run}/two entries" two_entries
                       [=[i=0; while [ $i -lt 20000 ]; do i=$((i + 1)); done; echo fine]=])
make_script_lanes(loadedLanes "${stopped}" "${run}/two entries" "${run}/loaded lane" 4)
# $1: the command sweep; $2: its folder; then the lanes of the unstopped
# runs, "--", the lanes of the sweep.
file(WRITE "${run}/loaded" [=[
sweep=$1 sweptIn=$2
shift 2
load=()
trap '[ ${#load[@]} -eq 0 ] || kill "${load[@]}" 2>/dev/null' EXIT
for ((k = 0; k < $(nproc); k++)); do
  ( while :; do :; done ) &
  load+=($!)
  ( while :; do /bin/true; done ) &
  load+=($!)
done
unstoppedLanes=()
while [ "$1" != -- ]; do unstoppedLanes+=("$1"); shift; done
shift
(
  export QOR_STOPPED_RUN=$RANDOM$RANDOM$RANDOM
  source "$STOP_RUNS"
  for l in "${unstoppedLanes[@]}"; do
    for ((k = 1; k <= 6; k++)); do
      if ! runOnce "$l"; then
        echo "an unstopped run under load hangs: $(cat "$l/hung")"
      else
        what=$(faults - 0 "$l" "")
        [ -z "$what" ] || echo "an unstopped run under load:$what (it said: $(cat "$l/out"))"
      fi
    done > "$l/unstopped faults" 2>&1 &
  done
  wait
  for l in "${unstoppedLanes[@]}"; do cat "$l/unstopped faults"; done
)
ONE_STOP_EACH=1 bash "$sweep" "$STOP_RUNS" "$sweptIn" "$@"
]=])
execute_process(COMMAND bash "${run}/loaded" "${CMAKE_CURRENT_LIST_DIR}/script_command_stops.bash" "${run}/loaded command stops"
                        ${loadedLanes} -- ${lanes}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 2400)
check_command_stops("${result}" "${output}" "on a loaded machine, run unstopped 24 times and stopped at each external \
command the script runs (once each, the kinds of stop in turn)")

