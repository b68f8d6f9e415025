# Sourced by scripts/test and scripts/sanitize: runGroup runs a step (the
# build, ctest) in a process group of its own, which everything the step
# starts shares, and waits for it. A hang-up, Ctrl+C or TERM to the script
# goes on to the whole group, as the step would leave its children running:
# they get ten seconds by the clock to end (a test cleans up, an X run ends
# its server) before the group is killed, and the script then ends with the
# signal's status, its EXIT trap running only once the group is gone.
# A script killed outright (a kill -9 of its process group) runs no trap:
# a watcher in a session of its own then ends the step's group the same way
# and removes the run's folder (runFolder), and ends itself.

# True while a process of the group $1 runs (a zombie has ended). The
# state and the group are read from /proc without a process or a file of
# the shell's own, as the look repeats while the machine may be loaded.
groupRuns() {
  local stat
  kill -0 -- "-$1" 2>/dev/null || return 1
  for stat in /proc/[0-9]*/stat; do
    { read -r stat < "$stat"; } 2>/dev/null || continue
    [[ ${stat##*) } =~ ^([A-Za-z])\ -?[0-9]+\ ([0-9]+)\  ]] || continue
    [ "${BASH_REMATCH[2]}" = "$1" ] && [ "${BASH_REMATCH[1]}" != Z ] && return 0
  done
  return 1
}
# Microseconds by the clock, whatever the locale's decimal mark (date's
# where bash is older than 5).
clockNow() {
  if [ -n "${EPOCHREALTIME-}" ]; then
    echo "${EPOCHREALTIME//[!0-9]/}"
  else
    echo $(($(date +%s%N) / 1000))
  fi
}

# Opens the folder $1 into $ownFolder (a descriptor) where it is a real
# folder of this user's: not a symbolic link, whatever it points at and
# whoever made it, owned by this user itself, and still that same entry
# once open. In a shared temporary folder another user may put anything
# under a run folder's name, or swap an entry for another.
openOwnFolder() {
  local fd
  [ ! -L "$1" ] && [ -d "$1" ] && [ "$(stat -c %u -- "$1" 2>/dev/null)" = "$EUID" ] || return 1
  { exec {fd}<"$1"; } 2>/dev/null || return 1
  if [ "$(stat -Lc %d:%i "/proc/$BASHPID/fd/$fd" 2>/dev/null)" != "$(stat -c %d:%i -- "$1" 2>/dev/null)" ]; then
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
# the script's end, however it came.
watchRun() {
  local kind value group= folder= identity= deadline
  echo ready
  while IFS= read -r -d '' kind && IFS= read -r -d '' value; do
    case $kind in
      group) group=$value ;;
      folder) folder=$value ;;
      identity) identity=$value ;;
    esac
  done
  if [ -n "$group" ]; then
    kill -TERM -- "-$group" "$group" 2>/dev/null
    deadline=$(($(clockNow) + 10000000))
    while groupRuns "$group" && [ "$(clockNow)" -lt "$deadline" ]; do
      sleep 0.1
    done
    kill -KILL -- "-$group" "$group" 2>/dev/null
  fi
  # Only the folder the run made (its device and inode), not one put under
  # its name since.
  if [ -n "$folder" ] && openOwnFolder "$folder"; then
    if [ "$(stat -Lc %d:%i "/proc/$BASHPID/fd/$ownFolder" 2>/dev/null)" = "$identity" ]; then
      clearOpenFolder "$folder" "$ownFolder"
    else
      exec {ownFolder}<&-
    fi
  fi
}
# The script goes on only once the watcher has left its process group. The
# watcher does not hold the script's build tree (build_lock.bash): the next
# run there would wait for it as it ends.
coproc WATCHER {
  [ -z "${treeLock-}" ] || exec {treeLock}>&-
  exec setsid bash -c "$(declare -f groupRuns clockNow openOwnFolder clearOpenFolder watchRun); watchRun"
}
read -r _ <&"${WATCHER[0]}" || { echo "the run's watcher did not start" >&2; exit 1; }
# Tells the watcher $1 is now $2. A watcher gone (killed by hand) stops
# nothing: its pipe is then gone, or the write fails without a SIGPIPE.
tellWatcher() {
  [ -n "${WATCHER[1]-}" ] || return 0
  trap '' PIPE
  printf '%s\0%s\0' "$1" "$2" >&"${WATCHER[1]}" 2>/dev/null || :
  trap - PIPE
}

# Runs "$@" where a hang-up, Ctrl+C or TERM does not reach it (a Ctrl+C
# reaches the script's whole group), and again where one came before it
# could ignore them (it then ends with that signal's status); its status.
unstopped() {
  local try status=0
  for try in 1 2 3; do
    ( trap '' HUP INT TERM; "$@" ) && return 0
    status=$?
    [ "$status" = 129 ] || [ "$status" = 130 ] || [ "$status" = 143 ] || break
  done
  return "$status"
}

# Makes a folder "$1/$2.XXXXXX" for the run into $runFolder, held open on
# $runLock and locked while the script or any process it started lives,
# which removeRunFolder or, once the script is gone, the watcher removes.
# Folders of that name whose lock nobody holds are those of runs killed
# with their watcher, and go first; another user's, and links, are passed
# over (openOwnFolder). A folder removed between its making and its lock
# (another run took it for a dead one), something else put under its name
# since, is made again: the run never takes another's folder for its own.
# What the run writes there it reaches through $runAt, the folder it holds
# open, whatever name the folder has by then. A stop meanwhile ends the
# script (with its status) only once the folder is held, so that its EXIT
# trap removes it.
runFolder() {
  local old ownFolder made fd try
  for old in "$1/$2".*; do
    openOwnFolder "$old" || continue
    if flock -n "$ownFolder"; then
      clearOpenFolder "$old" "$ownFolder"
    else
      exec {ownFolder}<&-
    fi
  done
  runFolder=
  for try in 1 2 3 4 5; do
    made=$(unstopped mktemp -d "$1/$2.XXXXXX") || continue
    { exec {fd}<"$made"; } 2>/dev/null || continue
    # The folder held is the run's own (a user who moved it away and made
    # theirs under its name would own theirs) and still the one under its
    # name.
    if unstopped flock "$fd" && [ -O "/proc/$$/fd/$fd" ] && [ "/proc/$$/fd/$fd" -ef "$made" ]; then
      runFolder=$made
      runLock=$fd
      runAt=/proc/$$/fd/$fd
      break
    fi
    exec {fd}<&-
  done
  [ -n "$runFolder" ] || { echo "no folder of the run's own in $1" >&2; exit 1; }
  tellWatcher identity "$(stat -Lc %d:%i "$runAt")"
  tellWatcher folder "$runFolder"
  [ -z "$caught" ] || exit "$caught"
}
# Removes the run's folder, through the descriptor the run holds it by,
# where no stop cuts it short; the watcher then has no folder left to
# remove.
removeRunFolder() {
  [ -n "${runLock-}" ] || return 0
  unstopped clearOpenFolder "$runFolder" "$runLock" || :
  exec {runLock}<&-
  runLock=
  tellWatcher folder ""
}
# An EXIT trap that removes the run's folder and ends the script with the
# status of the stop that came, if one did.
endWithRunFolder() {
  local status=$?
  removeRunFolder
  exit "${caught:-$status}"
}

group=
starting=
runLock=
runAt=
caught=
caughtSignal=
# Set by a script once it has something to keep or remove at its end (its
# EXIT trap): a stop then only says so (the first one's status is the
# script's), and the script ends at the next step, its EXIT trap done
# whole: a stop never cuts that trap short.
keeping=
stopGroup() {
  [ -n "$caught" ] || { caught=$2; caughtSignal=$1; }
  # The step's own id too, in case it has not made its group yet.
  [ -z "$group" ] || kill -s "$1" -- "-$group" "$group" 2>/dev/null || :
  # Nothing runs beside the script and nothing is to be kept: nothing to
  # wait for.
  [ -n "$group$starting$keeping" ] || exit "$2"
}
trap 'stopGroup HUP 129' HUP
trap 'stopGroup INT 130' INT
trap 'stopGroup TERM 143' TERM

# Waits for the group of a stopped step to end, ten seconds at most, then
# kills what is left and ends the script with the signal's status.
endStopped() {
  local deadline=$(($(clockNow) + 10000000))
  while groupRuns "$group" && [ "$(clockNow)" -lt "$deadline" ]; do
    sleep 0.1
  done
  kill -KILL -- "-$group" "$group" 2>/dev/null || :
  wait "$group" 2>/dev/null || :
  tellWatcher group ""
  exit "$caught"
}

# Runs "$@" as a step and returns its exit status. INT is reset: a
# background command would ignore it. The step names its group to the
# watcher before it leaves the script's: killed with the script before
# that, it is gone with it.
runGroup() {
  local tell=
  # Stopped before it starts, it does not.
  [ -z "$caught" ] || exit "$caught"
  [ -z "${WATCHER[1]-}" ] || exec {tell}>&"${WATCHER[1]}"
  starting=1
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
  starting=
  [ -z "$caught" ] || kill -s "$caughtSignal" -- "-$group" "$group" 2>/dev/null || :
  local status=0
  wait "$group" || status=$?
  [ -z "$caught" ] || endStopped
  tellWatcher group ""
  group=
  return "$status"
}
