# One run at a time in a build tree: two builds would rewrite each other's
# .ninja_log and .ninja_deps, and the next build redo much of the work; two
# runs of the tests would write each other's ctest logs (Testing/) and keep
# each other's log. Every script holds its tree through holdTree for all it
# does there, its build and its tests alike. The lock goes with the script
# and everything it started, however it ends; a script that a holder starts
# (scripts/test starting scripts/build) finds the tree held by its own run
# and goes on.

# Microseconds by the clock, whatever the locale's decimal mark (date's
# where bash is older than 5).
clockNow() {
  if [ -n "${EPOCHREALTIME-}" ]; then
    echo "${EPOCHREALTIME//[!0-9]/}"
  else
    echo $(($(date +%s%N) / 1000))
  fi
}
# The state letter of the process $1 into $childState while it is a child
# of this shell (Z once it has ended and waits to be reaped), else "".
readChildState() {
  local stat
  childState=
  { read -r stat < "/proc/$1/stat"; } 2>/dev/null || return 0
  [[ ${stat##*) } =~ ^([A-Za-z])\ ([0-9]+)\  ]] && [ "${BASH_REMATCH[2]}" = "$BASHPID" ] || return 0
  childState=${BASH_REMATCH[1]}
}
# Waits for the child $1 to end, $2 seconds by the clock at most, and reaps
# it where it is there to reap. The shell may have reaped it already as a
# stop came (its own wait cut short): a `wait` for it then waits for any
# other child, the run's watcher among them, for good; so it waits only for
# a child seen ended and not yet reaped.
reapChild() {
  local deadline=$(($(clockNow) + $2 * 1000000)) childState
  readChildState "$1"
  while [ -n "$childState" ] && [ "$childState" != Z ] && [ "$(clockNow)" -lt "$deadline" ]; do
    sleep 0.05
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
  ( trap '' HUP INT TERM; flock -n -E 75 "$treeLock" || exit; "$@" ) || status=$?
  if [ "$status" != 75 ]; then
    # Held by this run, whatever the mark did (the same open lock is this
    # run's at once).
    [ "$status" = 0 ] || flock -n "$treeLock" || return "$status"
    treeHeld=1
    return "$status"
  fi
  status=0
  echo "Waiting for another build or test run in $PWD/$folder to end (it holds $folder/build.lock)." >&2
  # The wait runs beside the script, so that a signal reaches the script's
  # trap at once rather than when the other run ends; the trap ends the
  # wait first. Set before the wait starts: a signal in between still ends
  # it (treeWaiter stays "starting" until $! is the wait's).
  saved=$(trap -p HUP INT TERM)
  bang=${!-}
  treeWaiter=starting
  trap 'caught=${caught:-129} caughtSignal=${caughtSignal:-HUP}; stopWaitingForTree "$caught" "$bang"' HUP
  trap 'caught=${caught:-130} caughtSignal=${caughtSignal:-INT}; stopWaitingForTree "$caught" "$bang"' INT
  trap 'caught=${caught:-143} caughtSignal=${caughtSignal:-TERM}; stopWaitingForTree "$caught" "$bang"' TERM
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
  [ "$status" = 0 ] || ! flock -n "$treeLock" || treeHeld=1
  [ "$status" != 0 ] || treeHeld=1
  treeWaiter=
  trap - HUP INT TERM
  eval "$saved"
  return "$status"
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
