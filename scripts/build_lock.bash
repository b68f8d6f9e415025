# One run at a time in a build tree: two builds would rewrite each other's
# .ninja_log and .ninja_deps, and the next build redo much of the work; two
# runs of the tests would write each other's ctest logs (Testing/) and keep
# each other's log. Every script holds its tree through holdTree for all it
# does there, its build and its tests alike. The lock goes with the script
# and everything it started, however it ends; a script that a holder starts
# (scripts/test starting scripts/build) finds the tree held by its own run
# and goes on.

# A hang-up, Ctrl+C or TERM is only noted where it comes: which signal, and
# the first one's status, which the script ends with. The script answers it
# from its own line (stopHere, and after each wait or read it makes), never
# from the trap: a trap that exits, waits or reads runs inside the builtin
# the signal cut short (bash 5.2 can crash so), and a wait a trap starts
# meets the script's own.
# (A stop the script noted before it sourced this stays.)
caught=${caught-}
caughtSignal=${caughtSignal-}
signalsAnswered=0
noteStop() {
  signalsAnswered=$((signalsAnswered + 1))
  [ -n "$caught" ] || caught=$2 caughtSignal=$1
}
noteStops() {
  notingStops=1
  trap 'noteStop HUP 129' HUP
  trap 'noteStop INT 130' INT
  trap 'noteStop TERM 143' TERM
}
# Ends the script with the status $1, its EXIT trap done whole: a stop as
# it runs is only noted.
ending=
endWith() {
  ending=1
  exit "$1"
}
# Where a stop was noted, the script ends here, with its status.
stopHere() {
  [ -z "$caught" ] || [ -n "$ending" ] || endWith "$caught"
}

# Expands the pattern $2 after the literal part $1 into the array $globbed,
# again where a signal came as it ran: the shell then cuts the expansion
# short and gives back the pattern as it stands, which a look at what runs
# or what a run left would take for nothing there.
globAll() {
  local seen
  while :; do
    seen=$signalsAnswered
    globbed=("$1"$2)
    [ "$seen" != "$signalsAnswered" ] || return 0
  done
}
# Microseconds by the clock into $nowUs, whatever the locale's decimal
# mark, read by the shell itself: a stop that ended a process of the
# reading would leave no time and cut a wait short (date's where bash is
# older than 5).
clockNow() {
  if [ -n "${EPOCHREALTIME-}" ]; then
    nowUs=${EPOCHREALTIME//[!0-9]/}
  else
    nowUs=$(($(date +%s%N) / 1000))
  fi
}
# Pauses $1 seconds in the shell's own read, on a pipe that never brings a
# line: a pause no stop can end early by killing a process of it (a second
# Ctrl+C to the group would end a sleep, and set -e then the script). A
# stop meanwhile is noted (bash runs the trap inside the read, which goes
# on) and answered as the pause ends.
exec {napFd}<> <(:)
nap() {
  read -rt "$1" -u "$napFd" _ || :
}
# Reads the next line on the descriptor $1 into $line, once it is there
# whole: its writer puts each line in one write, and a read only starts
# once input is waiting (read -t 0 reads nothing). The shell reads a pipe a
# byte at a time, and a read that its timeout cut short would lose what it
# took. False where none is there yet (or at the input's end,
# where $line is then empty and the status 1; else 2). With a time $2, it
# waits that long at most for the line's first letter (read alone: it is
# there or not, never part of it), and reads the rest, there by then.
lineThere() {
  local first=
  line=
  if [ -n "${2-}" ]; then
    IFS= read -r -t "$2" -N 1 -u "$1" first || [ -n "$first" ] || return 2
    [ "$first" != $'\n' ] || return 0
  else
    read -t 0 -u "$1" || return 2
  fi
  IFS= read -r -u "$1" line
  line=$first$line
}
# Runs "$@" where a hang-up, Ctrl+C or TERM does not reach it (a Ctrl+C
# reaches the script's whole group), and again where one ended it before it
# could ignore them (it said no status); its status.
unstopped() {
  local try status=0
  for try in 1 2 3; do
    startBeside "$@"
    awaitBeside "$besideChild" && return 0
    status=$?
    [ -z "$besideSaid" ] || break
  done
  return "$status"
}
# Starts "$@" beside the script, where no hang-up, Ctrl+C or TERM reaches
# it, its process into $besideChild; awaitBeside tells its status. The
# script waits for it beside: a stop meanwhile is noted at once, not once
# it is done, so that of two signals the first decides. The status comes
# through a pipe of the script's own, one write of a line each, not the
# shell's wait: a wait that a signal cut short as the process ended may then
# wait for any child, the run's watcher too, for good.
exec {besideDone}<> <(:)
startBeside() {
  ( trap '' HUP INT TERM
    status=0
    "$@" || status=$?
    printf '%s %s\n' "$BASHPID" "$status" >&"$besideDone" ) &
  besideChild=$!
}
# The status of the process $1 that startBeside started, once it has ended,
# however many signals come meanwhile; 143 where it ended by a signal before
# it could ignore it ($besideSaid then empty, else its word). Another's
# word on the pipe is passed over: that of one whose wait an end of the
# script cut short.
awaitBeside() {
  local line childState
  besideSaid=
  while :; do
    if lineThere "$besideDone" 1; then
      [[ $line =~ ^([0-9]+)\ ([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" = "$1" ] || continue
      besideSaid=$line
      return "${BASH_REMATCH[2]}"
    fi
    # No word for a second, or a signal came: gone without one? Its word
    # is on the pipe before it ends, so it is looked for once more.
    readChildState "$1"
    [ -z "$childState" ] || [ "$childState" = Z ] || continue
    while lineThere "$besideDone"; do
      [[ $line =~ ^([0-9]+)\ ([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" = "$1" ] || continue
      besideSaid=$line
      return "${BASH_REMATCH[2]}"
    done
    return 143
  done
}
# The state letter of the process $1 into $childState while it is a child
# of this shell (Z once it has ended and waits to be reaped), else "".
readChildState() {
  local stat
  childState=
  # Read again where a signal cut the read short.
  until { read -r stat < "/proc/$1/stat"; } 2>/dev/null; do
    [ -e "/proc/$1/stat" ] || return 0
  done
  [[ ${stat##*) } =~ ^([A-Za-z])\ ([0-9]+)\  ]] && [ "${BASH_REMATCH[2]}" = "$BASHPID" ] || return 0
  childState=${BASH_REMATCH[1]}
}
# True while the child $1 runs (not ended, whether reaped or not).
childRuns() {
  local childState
  readChildState "$1"
  [ -n "$childState" ] && [ "$childState" != Z ]
}
# Waits for the child $1 to end, $2 seconds by the clock at most, and reaps
# it where it is there to reap. The shell may have reaped it already (its
# own wait cut short): a `wait` for it then waits for any other child, the
# run's watcher among them, for good; so it waits only for a child seen
# ended and not yet reaped.
reapChild() {
  local deadline childState nowUs
  clockNow
  deadline=$((nowUs + $2 * 1000000))
  readChildState "$1"
  while [ -n "$childState" ] && [ "$childState" != Z ] && clockNow && [ "$nowUs" -lt "$deadline" ]; do
    nap 0.05
    readChildState "$1"
  done
  [ "$childState" != Z ] || wait "$1" 2>/dev/null || :
}

# holdTree FOLDER [COMMAND...]: holds FOLDER/build.lock on the descriptor
# $treeLock ($treeHeld set once it does), waiting, saying so once, while
# another run holds it. COMMAND, the holder's first mark in the tree, runs
# where no hang-up, Ctrl+C or TERM cuts it short: taking the tree at once,
# in the step that takes the lock, right after it; after a wait, once the
# wait has taken it, unless a stop came by then. A kill -9 finds the tree
# not held, held, or held and marked; a stop, not held, or held and
# marked. A hang-up, Ctrl+C or TERM to the script's own process while it
# waits ends the wait and the script at once, with the signal's status (the
# first one's), as a signal to its whole group would: nothing of it waits
# on to build later.
holdTree() {
  local folder=$1 lock="$1/build.lock" fd status=0 own=
  shift
  mkdir -p "$folder"
  treeLock=
  # A descriptor of this lock that the script was started with is its
  # holder's: the same open lock, which is then this script's at once.
  if [ -e "$lock" ]; then
    for fd in "/proc/$BASHPID/fd/"*; do
      if [ "$fd" -ef "$lock" ]; then
        treeLock=${fd##*/}
        break
      fi
    done
  fi
  [ -n "$treeLock" ] || exec {treeLock}>>"$lock"
  treeHeld=
  # From here a stop may find the tree taken and marked before treeHeld
  # says so: heldAtStop tells then.
  treeTaking=1
  startBeside takeTree "$@"
  treeMarker=$besideChild
  awaitBeside "$treeMarker" || status=$?
  treeMarker=
  if [ "$status" != 75 ]; then
    # Held by this run, whatever the mark did (the same open lock is this
    # run's at once).
    [ "$status" = 0 ] || unstopped flock -n "$treeLock" || { treeTaking=; return "$status"; }
    treeHeld=1
    treeTaking=
    return "$status"
  fi
  status=0
  echo "Waiting for another build or test run in $PWD/$folder to end (it holds $folder/build.lock)." >&2
  # A script that notes no stops of its own (scripts/build, scripts/run)
  # notes them while it waits, to end the wait first.
  if [ -z "${notingStops-}" ]; then
    own=1
    noteStops
  fi
  # The wait runs beside the script, ignoring the stops, which the script
  # notes at once: it then ends the wait (the lock, if the wait took it by
  # then, goes with the script).
  ( trap '' HUP INT TERM; exec flock "$treeLock" ) &
  treeWaiter=$!
  while [ -z "$caught" ] && childRuns "$treeWaiter"; do
    nap 0.1
  done
  # PIPE: the waiter ignores the stops, and bash tells of no job that a
  # PIPE ended (a KILL's end it would print on the script's output).
  [ -z "$caught" ] || kill -s PIPE "$treeWaiter" 2>/dev/null || :
  reapChild "$treeWaiter" 10
  treeWaiter=
  if [ -z "$caught" ] && unstopped flock -n "$treeLock"; then
    if [ $# -gt 0 ]; then
      startBeside "$@"
      treeMarker=$besideChild
      awaitBeside "$treeMarker" || status=$?
      treeMarker=
    fi
    treeHeld=1
  elif [ -z "$caught" ]; then
    echo "The wait for $folder/build.lock ended without it." >&2
    status=1
  fi
  treeTaking=
  if [ -n "$own" ]; then
    trap - HUP INT TERM
    notingStops=
    [ -z "$caught" ] || exit "$caught"
  fi
  stopHere
  return "$status"
}
# True where the tree was this run's when a stop came as it was taken
# (treeTaking still set): the lock is this run's, and the mark in the file
# $1 is the line $2 that this run wrote as it took it. Another run's
# holding, or a mark not this run's, means the tree was not yet taken.
heldAtStop() {
  local line=
  [ -n "${treeHeld-}" ] && return 0
  [ -n "${treeTaking-}" ] && [ -n "${treeLock-}" ] || return 1
  # The step that takes it goes on to its end, whatever stops the script.
  [ -z "${treeMarker-}" ] || awaitBeside "$treeMarker" || :
  # Read again where a signal cut the read short.
  local try
  for try in 1 2 3 4 5; do
    { IFS= read -r line < "$1"; } 2>/dev/null && break
  done
  [ "$line" = "$2" ] || return 1
  unstopped flock -n -E 75 "$treeLock"
}
# Takes the tree's lock where no other run holds it (75 where one does),
# then runs "$@", the holder's mark.
takeTree() {
  flock -n -E 75 "$treeLock" || return
  "$@"
}
# Lets the tree go (before the script becomes a program that outlives the
# run); a holder that started the script keeps it.
releaseTree() {
  [ -z "${treeLock-}" ] || exec {treeLock}>&-
  treeLock=
}
