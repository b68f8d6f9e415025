# Sourced by the sweeps of tests/test_script.cmake that stop scripts/test
# in a lane (a folder holding repo/ with the script and a build tree of a
# passing and a skipped entry, and tmp/, the run's TMPDIR): starting a run,
# awaiting its end, and what is wrong after it. The runs carry
# QOR_STOPPED_RUN in their environment (set by the sweep), and
# QOR_STOPPED_LANE, the lane.
older="an older run's log: every entry passed"
killed="have not ended, or their run was killed outright"
# Runs the script of the lane $1 once, its status into $status; false where
# it has not ended in two minutes (it is then killed). Killed outright, it
# waits for the run's watcher too, a minute at most by the clock. What
# STOP_STEPS, STOP_AT and the like say goes on to the run; RUN_PATH, where
# set, is its PATH.
runOnce() {
  startRun "$1"
  awaitRun "$1"
}
startRun() {
  printf '%s\n' "$older" > "$1/repo/build/test-run.log"
  rm -f "$1/steps"
  [ -p "$1/ended" ] || mkfifo "$1/ended"
  exec {ended}<> "$1/ended"
  # Started as a shell's command is, whatever this one ignores: a Ctrl+C
  # reaches it.
  ( exec 2> /dev/null
    PATH=${RUN_PATH:-$PATH} TMPDIR=$1/tmp STOP_STEPS=$1/steps QOR_STOPPED_LANE=$1 \
      env --default-signal=INT,QUIT setsid bash "$1/repo/scripts/test" > "$1/out" 2>&1
    echo "$?" 1<> "$1/ended" ) &
}
awaitRun() {
  local poll
  local p
  if ! read -t 120 -r status <&"$ended"; then
    exec {ended}<&-
    # What each process of the run was doing, for the report.
    for p in $(grep -lzx "QOR_STOPPED_LANE=$1" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
      printf '  %s (%s) in %s: %s\n' "$p" "$(cut -d' ' -f3-5 "/proc/$p/stat" 2>/dev/null)" "$(cat "/proc/$p/wchan" 2>/dev/null)" \
        "$(tr '\0' ' ' < "/proc/$p/cmdline" 2>/dev/null | cut -c1-100)"
    done > "$1/hung"
    kill -KILL $(grep -lzx "QOR_STOPPED_RUN=$QOR_STOPPED_RUN" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3) 2>/dev/null
    return 1
  fi
  exec {ended}<&-
  [ "${STOP_SIGNAL-}" = KILL ] || return 0
  for ((poll = 0; poll < 300; poll++)); do
    grep -qlzxF "QOR_STOPPED_LANE=$1" /proc/[0-9]*/environ 2>/dev/null || return 0
    sleep 0.2
  done
}
# What is wrong after a run stopped by $1 at step $4 (of the DEBUG hook's
# count; empty where the stop was not counted so) that ends with $2 in the
# lane $3; with $5 "before", stopped before it held its tree, whose log
# then stays the older run's.
faults() {
  local log left said
  log=$(cat "$3/repo/build/test-run.log")
  [ "$status" = "$2" ] || echo " ended with $status"
  if [ "$1" = KILL ]; then
    # Every step counted comes once the run holds its tree.
    [[ $log == *"$killed"* ]] || echo " kept a log other than the one that says it was killed"
  elif [ "${5-}" = before ]; then
    [ "$log" = "$older" ] || echo " stopped before it held its tree, kept a log other than the older run's"
  else
    case $log in
      *"$killed"* | *"$older"*) echo " kept another log" ;;
      *"
Stopped by SIG$1 (status $2) while ctest ran: the entries not in this log had not ended.")
        [[ $log == *"Start testing: "* && $log != *"
End testing: "* ]] || echo " said ctest ran, though it had not begun or had ended" ;;
      *"
Stopped by SIG$1 (status $2) after ctest ended: every entry is in this log.")
        [[ $log == *"
End testing: "* && $log == *"
Test Passed."* && $log == *"
Test Skipped."* ]] || echo " said ctest had ended, its log not whole" ;;
      "Stopped by SIG$1 (status $2) before ctest ran: no entry ran." | *"
Stopped by SIG$1 (status $2) as ctest started: no entry ran.") ;;
      *"Stopped by"*) echo " said it was stopped amiss" ;;
      *"
End testing: "*)
        [[ $log == *"
Test Passed."* && $log == *"
Test Skipped."* ]] || echo " kept a log without each entry's verdict"
        # Stopped before its last command, the run says so in its log.
        [ "$1" = - ] || [ "$status" != "$2" ] || [ "$4" = "$steps" ] ||
          echo " ended with the signal's status, its log not saying it was stopped" ;;
      *) echo " kept a log cut short" ;;
    esac
    [ "$(grep -c '^Stopped by SIG' <<< "$log")" -le 1 ] || echo " said it was stopped more than once"
    # From the stop on, only the answer to it. The trap only notes the
    # signal; the script finishes the command it was at (a command it runs
    # beside, unstopped, to its end) and looks at the stop soon after: a
    # few commands of its own at most before that look (the shell's own
    # assignments and tests aside), none after it but the answer (the
    # step's end, the EXIT trap, whose first step bash names by the command
    # before it).
    [ -z "$4" ] || awk -v at="$4" '
      { n = $1; flags = $3; rest = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ /, "", rest)
        funcs = rest; sub(/: .*$/, "", funcs); command = rest; sub(/^[^:]*: /, "", command) }
      $2 == at && !stoppedAt { stoppedAt = n }
      stoppedAt && n > stoppedAt && flags == "caught" {
        if (funcs ~ /(^| )(noteStop|unstopped|startBeside|awaitBeside|lineThere|readChildState|childRuns|nap)( |$)/ ||
            command ~ /^noteStop /) {
          # the note, or the command the stop came in, run to its end
        } else if (funcs ~ /(^| )(stopHere|endWith|passStop|endStopped|awaitStep)( |$)/ ||
                   command ~ /^(stopHere|awaitStep)$/ || (funcs == "" && (command ~ /^exit / || command == last))) {
          looked = 1
        } else if (looked) {
          print " went on after the stop: step " $0
          exit
        } else if (command !~ /^(local |[A-Za-z_][A-Za-z_0-9]*(\[[^]]*\])?\+?=|\[\[? |(for|while|until) |continue$|return)/ &&
                   ++before > 6) {
          print " went on after the stop without looking at it: step " $0
          exit
        }
      }
      { last = command }' "$3/steps"
  fi
  # No error of bash's own (a step's end by a KILL it tells of aside).
  said=$(grep -E '^[^ ]*: line [0-9]+: ' "$3/out" | grep -v ' Killed ' | head -n 3)
  [ -z "$said" ] || echo " said: $said"
  left=$(ls -A "$3/tmp"; cd "$3/repo/build" && ls -d test-run.log.* 2>/dev/null)
  [ -z "$left" ] || echo " left $left"
  flock -n "$3/repo/build/build.lock" true || echo " left the tree's lock held"
}
