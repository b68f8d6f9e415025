# One run at a time in a build tree: two builds would rewrite each other's
# .ninja_log and .ninja_deps, and the next build redo much of the work; two
# runs of the tests would write each other's ctest logs (Testing/) and keep
# each other's log. Every script holds its tree through holdTree for all it
# does there, its build and its tests alike. The lock goes with the script
# and everything it started, however it ends; a script that a holder starts
# (scripts/test starting scripts/build) finds the tree held by its own run
# and goes on.

# Expands the pattern $2 after the literal part $1 into the array $globbed,
# again where a signal the script answered came as it ran: the shell then
# cuts the expansion short and gives back the pattern as it stands, which
# a look at what runs or what a run left would take for nothing there.
signalsAnswered=0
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
# signal the script traps cuts it short, as it should.
exec {napFd}<> <(:)
nap() {
  read -rt "$1" -u "$napFd" _ || :
}
# Reads a line from the descriptor $1 into $line only where it is there to
# be read whole (true; 2 where none is): a read that a timeout or a signal
# cuts short keeps nothing of what it took, and bash reads a pipe a
# character at a time. With a number of seconds as $2, it waits that long
# for the line's first character, read alone (a read of one character
# takes it or takes nothing), then reads the rest, which one write put on
# the pipe with it.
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
# script waits for it beside: a stop meanwhile is answered at once, not
# once it is done, so that of two signals the first decides. The status
# comes through a pipe of the script's own, one write of a line each, not
# the shell's wait: a wait that a signal cut short as the process ended may
# then wait for any child, the run's watcher too, for good.
exec {besideDone}<> <(:)
startBeside() {
  ( trap '' HUP INT TERM
    status=0
    "$@" || status=$?
    printf '%s %s\n' "$BASHPID" "$status" >&"$besideDone" ) &
  besideChild=$!
}
# The status of the process $1 that startBeside started, once it has ended,
# however many signals the script answers meanwhile, its line into
# $besideSaid; 143, and $besideSaid empty, where it ended by a signal before
# it could ignore it. Another's word on the pipe is passed over: that of
# one whose wait an end of the script cut short.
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
  # Read again where a signal the script answers cut the read short.
  until { read -r stat < "/proc/$1/stat"; } 2>/dev/null; do
    [ -e "/proc/$1/stat" ] || return 0
  done
  [[ ${stat##*) } =~ ^([A-Za-z])\ ([0-9]+)\  ]] && [ "${BASH_REMATCH[2]}" = "$BASHPID" ] || return 0
  childState=${BASH_REMATCH[1]}
}
# Waits for the child $1 to end, $2 seconds by the clock at most, and reaps
# it where it is there to reap. The shell may have reaped it already as a
# stop came (its own wait cut short): a `wait` for it then waits for any
# other child, the run's watcher among them, for good; so it waits only for
# a child seen ended and not yet reaped.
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
# in the step that takes the lock, right after it, where no hang-up, Ctrl+C
# or TERM cuts it short: a kill -9 finds the tree not held, or held and
# marked. A hang-up, Ctrl+C or TERM to the script's own process while it
# waits ends the wait and the script at once, with the signal's status (the
# first one's), as a signal to its whole group would: nothing of it waits
# on to build later.
holdTree() {
  local folder=$1 lock="$1/build.lock" fd saved bang status=0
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
  # says so (the stop's trap runs once the step that took it is done):
  # heldAtStop tells then.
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
  # The wait runs beside the script, so that a signal reaches the script's
  # trap at once rather than when the other run ends; the trap ends the
  # wait first. Set before the wait starts: a signal in between still ends
  # it (treeWaiter stays "starting" until $! is the wait's).
  local sig
  saved=$(trap -p HUP INT TERM)
  bang=${!-}
  treeWaiter=starting
  trap 'signalsAnswered=$((signalsAnswered + 1)) caught=${caught:-129} caughtSignal=${caughtSignal:-HUP}; stopWaitingForTree "$caught" "$bang"' HUP
  trap 'signalsAnswered=$((signalsAnswered + 1)) caught=${caught:-130} caughtSignal=${caughtSignal:-INT}; stopWaitingForTree "$caught" "$bang"' INT
  trap 'signalsAnswered=$((signalsAnswered + 1)) caught=${caught:-143} caughtSignal=${caughtSignal:-TERM}; stopWaitingForTree "$caught" "$bang"' TERM
  # The waiter takes the lock and marks the tree; its flock ends with it,
  # even where the stop comes as it starts.
  ( stop=
    trap 'stop=1' TERM
    flock "$treeLock" &
    f=$!
    trap 'kill "$f" 2>/dev/null; exit 143' TERM
    [ -z "$stop" ] || { kill "$f" 2>/dev/null; exit 143; }
    wait "$f" || exit
    trap '' HUP INT TERM
    "$@" ) &
  treeWaiter=$!
  wait "$treeWaiter" || status=$?
  # Held by this run where the waiter took the lock, whatever the mark did.
  [ "$status" = 0 ] || ! unstopped flock -n "$treeLock" || treeHeld=1
  [ "$status" != 0 ] || treeHeld=1
  treeTaking=
  treeWaiter=
  # The script's own traps again, each in one step: a signal between a
  # reset and the restore would end the script by its default action, its
  # EXIT trap not run. A signal it had no trap for gets its default back.
  for sig in HUP INT TERM; do
    [[ $saved$'\n' == *" SIG$sig"$'\n'* ]] || trap - "$sig"
  done
  eval "$saved"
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
  # Read again where a signal the script answers cut the read short.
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
# Ends the wait for the tree (started after the background job $2) and the
# script with the status $1.
stopWaitingForTree() {
  # A second signal as the script ends changes nothing.
  [ -z "${ending-}" ] || return 0
  if [ "$treeWaiter" = starting ]; then
    treeWaiter=
    [ "${!-}" = "$2" ] || treeWaiter=$!
  fi
  if [ -n "$treeWaiter" ]; then
    kill "$treeWaiter" 2>/dev/null || :
    reapChild "$treeWaiter" 10
  fi
  # The script's EXIT trap, if it has one, then runs whole.
  ending=1
  exit "$1"
}
# Lets the tree go (before the script becomes a program that outlives the
# run); a holder that started the script keeps it.
releaseTree() {
  [ -z "${treeLock-}" ] || exec {treeLock}>&-
  treeLock=
}
