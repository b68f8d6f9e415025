# Sourced by scripts/test and scripts/sanitize, after build_lock.bash, as
# the first thing they do: from then on a hang-up, Ctrl+C or TERM to the
# script is noted (build_lock.bash), and the script answers it from its own
# line, at once: where it waits for a step, as the wait returns; between its
# steps, at the next stopHere. runHere runs a step in the script's own
# process group (scripts/setup, where sudo can ask for a password); runGroup
# runs one (the build, ctest) in a process group of its own, which
# everything the step starts shares. A stop goes on to the running step
# once (to its whole group): it gets ten seconds by the clock to end (a test
# cleans up, an X run ends its server) before it is killed, and the script
# then ends with the signal's status (the first one's), its EXIT trap
# running only once the step is gone.
# A script killed outright (a kill -9 of its process group) runs no trap:
# a watcher in a session of its own (startWatcher) then ends the step's
# group the same way and removes the run's folder (runFolder), and ends
# itself.

# True while a process of the group $1 runs (a zombie has ended). The
# state and the group are read from /proc without a process or a file of
# the shell's own, as the look repeats while the machine may be loaded.
groupRuns() {
  local file stat globbed
  kill -0 -- "-$1" 2>/dev/null || return 1
  globAll /proc/ '[0-9]*/stat'
  for file in "${globbed[@]}"; do
    # A read that a signal the script answers cut short is read again: a
    # second Ctrl+C would else end the wait for a step that runs on.
    until { read -r stat < "$file"; } 2>/dev/null; do
      [ -e "$file" ] || continue 2
    done
    [[ ${stat##*) } =~ ^([A-Za-z])\ -?[0-9]+\ ([0-9]+)\  ]] || continue
    [ "${BASH_REMATCH[2]}" = "$1" ] && [ "${BASH_REMATCH[1]}" != Z ] && return 0
  done
  return 1
}

# Sends the signal $1 to the step $2's process group, or to its process
# alone where it has not made its group yet: once, never twice to its
# first process (a step that cleans up on the first would be cut short).
signalStep() {
  kill -s "$1" -- "-$2" 2>/dev/null || kill -s "$1" "$2" 2>/dev/null || :
}
# Opens the folder $1 into $ownFolder (a descriptor) where it is a real
# folder of this user's: not a symbolic link, whatever it points at and
# whoever made it, owned by this user itself, and still that same entry
# once open. In a shared temporary folder another user may put anything
# under a run folder's name, or swap an entry for another.
# The shell's own tests only: a stop that ends a process of the look (a
# second Ctrl+C to the group as the run ends) would leave the folder.
openOwnFolder() {
  local fd
  [ ! -L "$1" ] && [ -d "$1" ] && [ -O "$1" ] || return 1
  { exec {fd}<"$1"; } 2>/dev/null || return 1
  if [ -L "$1" ] || [ ! -O "/proc/$BASHPID/fd/$fd" ] || [ ! "/proc/$BASHPID/fd/$fd" -ef "$1" ]; then
    exec {fd}<&-
    return 1
  fi
  ownFolder=$fd
}
# Empties the folder open on the descriptor $2 (named $1 when opened),
# read-only parts too (tests leave them on purpose), through that
# descriptor, then removes its entry, which is gone only while empty:
# nothing put in its place meanwhile is followed or emptied. The entry
# removed is the one the folder has now, and only while it is that very
# folder: in a shared temporary folder another user may have moved it and
# put a folder of their own under its name, which stays. The descriptor is
# closed.
clearOpenFolder() {
  local at="/proc/$BASHPID/fd/$2/" fd=$2 now
  chmod -R u+rwx "$at" 2>/dev/null || :
  find "$at" -mindepth 1 -delete 2>/dev/null || :
  now=$(readlink -- "/proc/$BASHPID/fd/$fd" 2>/dev/null) || now=
  if [ -n "$now" ] && [ "$now" -ef "/proc/$BASHPID/fd/$fd" ]; then
    rmdir -- "$now" 2>/dev/null || :
  fi
  exec {fd}<&-
}

# The watcher learns the step's group and the run's folder through a pipe
# that only the script holds open (the steps close their copy): its end is
# the script's end, however it came. It knows the folder's name before the
# folder is made, and its device and inode once the run holds it: it
# removes only a folder of its user's under that name, and once it knows
# them only that very folder.
watchRun() {
  local kind value group= folder= identity= deadline nowUs
  echo ready
  while IFS= read -r -d '' kind && IFS= read -r -d '' value; do
    case $kind in
      group) group=$value ;;
      folder) folder=$value identity= ;;
      identity) identity=$value ;;
    esac
  done
  if [ -n "$group" ]; then
    signalStep TERM "$group"
    clockNow
    deadline=$((nowUs + 10000000))
    while groupRuns "$group" && clockNow && [ "$nowUs" -lt "$deadline" ]; do
      sleep 0.1
    done
    kill -KILL -- "-$group" "$group" 2>/dev/null
  fi
  if [ -n "$folder" ] && openOwnFolder "$folder"; then
    if [ -z "$identity" ] || [ "$(stat -Lc %d:%i "/proc/$BASHPID/fd/$ownFolder" 2>/dev/null)" = "$identity" ]; then
      clearOpenFolder "$folder" "$ownFolder"
    else
      exec {ownFolder}<&-
    fi
  fi
}
# Starts the run's watcher; the script goes on only once it has left the
# script's process group. It does not hold the script's build tree
# (build_lock.bash): the next run there would wait for it as it ends.
startWatcher() {
  stopHere
  coproc WATCHER {
    [ -z "${treeLock-}" ] || exec {treeLock}>&-
    exec setsid bash -c "$watcherCode; watchRun"
  }
  awaitWatcher
}
# Waits for the watcher's first word, answering a stop between its looks.
# A stop that reached the watcher before it left the group ends it, and
# bash then drops its variables (and may close its pipe): the stop is
# answered first.
awaitWatcher() {
  local status
  while :; do
    status=1
    if [ -n "${WATCHER[0]-}" ]; then
      lineThere "${WATCHER[0]}" 2>/dev/null && return 0 || status=$?
    fi
    stopHere
    [ "$status" = 2 ] || { echo "the run's watcher did not start" >&2; endWith 1; }
    nap 0.02
  done
}
# The watcher's code, made as the script starts, before it notes stops.
watcherCode=$(declare -f globAll groupRuns signalStep clockNow openOwnFolder clearOpenFolder watchRun)
# Tells the watcher $1 is now $2. A watcher gone (killed by hand) stops
# nothing: its pipe is then gone, or the write fails without a SIGPIPE.
tellWatcher() {
  [ -n "${WATCHER[1]-}" ] || return 0
  trap '' PIPE
  printf '%s\0%s\0' "$1" "$2" >&"${WATCHER[1]}" 2>/dev/null || :
  trap - PIPE
}


# Makes a folder "$1/$2.<the script's id>-<a random part>" for the run into
# $runFolder, held open on $runLock and locked while the script or any
# process it started lives, which removeRunFolder or, once the script is
# gone, the watcher removes. Folders of that name whose lock nobody holds
# are those of runs killed with their watcher, and go first; another
# user's, and links, are passed over (openOwnFolder). The folder's name is
# the script's before the folder is made ($runMaking, and the watcher's):
# a stop or a kill at any moment leaves no folder whose name is lost. A
# folder removed between its making and its lock (another run took it for
# a dead one), something else put under its name since, is made again: the
# run never takes another's folder for its own. What the run writes there
# it reaches through $runAt, the folder it holds open, whatever name the
# folder has by then.
runFolder() {
  local old ownFolder fd try part tell
  for old in "$1/$2".*; do
    stopHere
    openOwnFolder "$old" || continue
    if flock -n "$ownFolder"; then
      unstopped clearOpenFolder "$old" "$ownFolder" || :
    fi
    exec {ownFolder}<&-
  done
  runFolder=
  for try in 1 2 3 4 5; do
    stopHere
    printf -v part '%s-%04x%04x%04x' "$$" "$RANDOM" "$RANDOM" "$RANDOM"
    runMaking=$1/$2.$part
    tellWatcher folder "$runMaking"
    # Only this user reaches into it.
    mkdir -m 0700 -- "$runMaking" 2>/dev/null || continue
    stopHere
    { exec {fd}<"$runMaking"; } 2>/dev/null || continue
    if [ -n "${WATCHER[1]-}" ]; then
      exec {tell}>&"${WATCHER[1]}"
      unstopped tellIdentity "$fd" "$tell"
      exec {tell}>&-
    fi
    # The folder held is the run's own (a user who moved it away and made
    # theirs under its name would own theirs) and still the one under its
    # name.
    if unstopped flock "$fd" && [ -O "/proc/$$/fd/$fd" ] && [ "/proc/$$/fd/$fd" -ef "$runMaking" ]; then
      runLock=$fd
      runAt=/proc/$$/fd/$fd
      runFolder=$runMaking
      runMaking=
      stopHere
      return 0
    fi
    # Not the run's own: nothing of it goes at the run's end.
    runMaking=
    tellWatcher folder ""
    exec {fd}<&-
  done
  echo "no folder of the run's own in $1" >&2
  endWith 1
}
# Tells the watcher the device and inode of the folder open on the
# descriptor $1, through $2, a copy of the watcher's pipe: it runs beside
# the script (no command substitution in the script's own shell), where
# the coprocess's own descriptors are closed.
tellIdentity() {
  local identity
  identity=$(stat -Lc %d:%i "/proc/$$/fd/$1") || return 0
  trap '' PIPE
  printf 'identity\0%s\0' "$identity" >&"$2" 2>/dev/null || :
}
# Removes the run's folder, through the descriptor the run holds it by, or
# the one it was making (a real folder of its user's under that name),
# where no stop cuts it short; the watcher then has no folder left to
# remove.
removeRunFolder() {
  local ownFolder
  if [ -n "${runLock-}" ]; then
    unstopped clearOpenFolder "$runFolder" "$runLock" || :
    exec {runLock}<&-
  elif [ -n "${runMaking-}" ] && openOwnFolder "$runMaking"; then
    unstopped clearOpenFolder "$runMaking" "$ownFolder" || :
    exec {ownFolder}<&- 2>/dev/null || :
  fi
  runLock=
  runMaking=
  tellWatcher folder ""
}
# An EXIT trap that removes the run's folder and ends the script with the
# status of the stop that came, if one did.
endWithRunFolder() {
  removeRunFolder
  exit "${caught:-$endStatus}"
}
# Makes the function $1 the script's EXIT trap, which $endStatus tells the
# status the script was ending with; from its first step a stop only says
# so.
onExit() {
  trap "endStatus=\$? ending=1; $1" EXIT
}

group=
alone=
runLock=
runMaking=
runAt=
stopAnswered=
noteStops

# Passes the stop on to the running step, once: a second signal changes
# nothing of what the script does (a second Ctrl+C as a build cleans up
# does not cut it short). A step in the script's own group, its process
# alone (a Ctrl+C reaches the whole group anyway); else its group, or its
# own process where it has not made its group yet.
passStop() {
  [ -z "$stopAnswered" ] || return 0
  stopAnswered=1
  if [ -n "$alone" ]; then
    kill -s "$caughtSignal" "$group" 2>/dev/null || :
  else
    signalStep "$caughtSignal" "$group"
  fi
}
# True while the running step runs: its group, or its process alone.
stepRuns() {
  local childState
  if [ -n "$alone" ]; then
    readChildState "$group"
    [ -n "$childState" ] && [ "$childState" != Z ]
  else
    groupRuns "$group"
  fi
}
# Waits for a stopped step to end, ten seconds at most, then kills what is
# left and ends the script with the signal's status. Its process is waited
# for only where it is there to reap (reapChild): the step may have ended
# and been reaped just as the stop came.
endStopped() {
  local deadline nowUs
  passStop
  clockNow
  deadline=$((nowUs + 10000000))
  while stepRuns && clockNow && [ "$nowUs" -lt "$deadline" ]; do
    nap 0.1
  done
  if [ -n "$alone" ]; then
    kill -KILL "$group" 2>/dev/null || :
  else
    kill -KILL -- "-$group" "$group" 2>/dev/null || :
  fi
  reapChild "$group" 10
  [ -n "$alone" ] || tellWatcher group ""
  endWith "$caught"
}
# Waits for the step $group to end, its status into $stepStatus; a stop
# meanwhile is answered as the script's pause between two looks returns
# (endStopped). The step's process is looked at, not waited for: a wait
# began just after a stop was noted would wait for the step's own end. Its
# status is taken once it has ended.
awaitStep() {
  stepStatus=0
  while [ -z "$caught" ] && childRuns "$group"; do
    nap 0.1
  done
  [ -z "$caught" ] || endStopped
  wait "$group" || stepStatus=$?
  # One that came as the step ended waits for it as ever.
  [ -z "$caught" ] || endStopped
}

# Runs "$@" as a step and returns its exit status. INT is reset: a
# background command would ignore it. The step names its group to the
# watcher before it leaves the script's: killed with the script before
# that, it is gone with it.
runGroup() {
  local tell=
  # Stopped before it starts, it does not.
  stopHere
  [ -z "${WATCHER[1]-}" ] || exec {tell}>&"${WATCHER[1]}"
  ( trap - INT QUIT
    if [ -n "$tell" ]; then
      trap '' PIPE
      printf 'group\0%s\0' "$BASHPID" >&"$tell" 2>/dev/null || :
      trap - PIPE
      exec {tell}>&-
    fi
    exec setsid "$@" ) &
  group=$!
  [ -z "$tell" ] || exec {tell}>&-
  awaitStep
  group=
  tellWatcher group ""
  stopHere
  return "$stepStatus"
}
# Runs "$@" as a step in the script's own process group and on its
# terminal (scripts/setup: sudo may ask for a password there), and returns
# its exit status. A stop goes on to its process alone (a Ctrl+C reaches
# the whole group anyway), which passes it on to what it runs.
runHere() {
  stopHere
  alone=1
  ( trap - INT QUIT; exec "$@" ) <&0 &
  group=$!
  awaitStep
  group=
  alone=
  stopHere
  return "$stepStatus"
}
