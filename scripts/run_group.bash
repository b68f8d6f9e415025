# Sourced by scripts/test and scripts/sanitize: runGroup runs a step (the
# build, ctest) in a process group of its own, which everything the step
# starts shares, and waits for it. A hang-up, Ctrl+C or TERM to the script
# goes on to the whole group, as the step would leave its children running:
# they get ten seconds by the clock to end (a test cleans up, an X run ends
# its server) before the group is killed, and the script then ends with the
# signal's status, its EXIT trap running only once the group is gone.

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
  exit "$caught"
}

# Runs "$@" as a step and returns its exit status. INT is reset: a
# background command would ignore it.
runGroup() {
  starting=1
  ( trap - INT QUIT; exec setsid "$@" ) &
  group=$!
  starting=
  [ -z "$caught" ] || kill -s "$caughtSignal" -- "-$group" "$group" 2>/dev/null || :
  local status=0
  wait "$group" || status=$?
  [ -z "$caught" ] || endStopped
  group=
  return "$status"
}
