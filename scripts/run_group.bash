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

# Makes a folder "$1/$2.XXXXXX" for the run into $runFolder, locked while
# the script or any process it started lives, which removeRunFolder or,
# once the script is gone, the watcher removes. Folders of that name whose
# lock nobody holds are those of runs killed with their watcher, and go
# first; another user's, and links, are passed over (openOwnFolder). A
# folder removed between its making and its lock (another run took it for
# a dead one) is made again.
runFolder() {
  local old ownFolder
  for old in "$1/$2".*; do
    openOwnFolder "$old" || continue
    if flock -n "$ownFolder"; then
      clearOpenFolder "$old" "$ownFolder"
    else
      exec {ownFolder}<&-
    fi
  done
  while :; do
    runFolder=$(mktemp -d "$1/$2.XXXXXX")
    { exec {runLock}<"$runFolder"; } 2>/dev/null || continue
    flock "$runLock"
    [ "$(stat -Lc %d:%i "/proc/$$/fd/$runLock")" != "$(stat -c %d:%i "$runFolder" 2>/dev/null)" ] || break
    exec {runLock}<&-
  done
  tellWatcher identity "$(stat -Lc %d:%i "/proc/$$/fd/$runLock")"
  tellWatcher folder "$runFolder"
}
# Removes the run's folder, through the descriptor the run holds it by; the
# watcher then has no folder left to remove.
removeRunFolder() {
  [ -n "${runLock-}" ] || return 0
  clearOpenFolder "$runFolder" "$runLock"
  runLock=
  tellWatcher folder ""
}

group=
starting=
caught=
caughtSignal=
stopGroup() {
  # Nothing runs beside the script: nothing to wait for.
  [ -n "$group" ] || [ -n "$starting" ] || exit "$2"
  caught=$2
  caughtSignal=$1
  # The step's own id too, in case it has not made its group yet.
  [ -z "$group" ] || kill -s "$1" -- "-$group" "$group" 2>/dev/null || :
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
