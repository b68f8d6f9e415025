# Sourced by the scripts that run a command beside a process of their own
# (scripts/under_xvfb, scripts/under_window_manager): gives them a work
# folder, $work, runs the command (runCommand) with no session bus, passes
# a hang-up, Ctrl+C or TERM on to it and waits for it, and then ends the
# process whose id they put into $besidePid and removes the folder however
# the run ends, keeping the run's exit status whatever fails meanwhile.
# A stop is only noted where it comes (which signal, the first one's
# status); the script answers it from its own line (stopHere, and as the
# pause or read it came in ends), never from the trap.
# No command substitution from then on: a signal bash answers as it reads
# one can fail to run its trap (and the script end, under set -e).
# Pauses $1 seconds in the shell's own read, on a pipe that never brings a
# line; a stop meanwhile is noted, and answered as the pause ends.
exec {napFd}<> <(:)
caught=
caughtSignal=
trap 'caught=${caught:-129} caughtSignal=${caughtSignal:-HUP}' HUP
trap 'caught=${caught:-130} caughtSignal=${caughtSignal:-INT}' INT
trap 'caught=${caught:-143} caughtSignal=${caughtSignal:-TERM}' TERM
stopHere() {
  [ -z "$caught" ] || exit "$caught"
}
nap() {
  read -rt "$1" -u "$napFd" _ || :
}

# The fields of process $1's /proc stat from its state on, into $fields:
# the state first, the start time (clock ticks since boot) twentieth.
statFields() {
  local stat
  # Read again where a signal cut the read short.
  until { read -r stat < "/proc/$1/stat"; } 2>/dev/null; do
    [ -e "/proc/$1/stat" ] || return 1
  done
  read -ra fields <<< "${stat##*) }"
}
# True while the process $1 runs (a zombie has ended) and, when $2 is
# given, is still the one that started at that time, not a later one given
# the same id.
stillRunning() {
  local fields
  statFields "$1" && [ "${fields[0]}" != Z ] && { [ -z "${2-}" ] || [ "${fields[19]}" = "$2" ]; }
}

# True when this run may clear the leftover $1: its own user's, or any as
# root. Another user's (the temporary folders are shared) is passed over.
mayClear() {
  [ -O "$1" ] || [ "$EUID" -eq 0 ]
}

# No session bus: a D-Bus client that finds a display and no bus named
# starts a bus of its own, which leaves the run's process group and
# outlives the run, even one killed outright. No test needs one; a client
# told "disabled:" starts none (and the caller's desktop bus stays out of
# the tests).
export DBUS_SESSION_BUS_ADDRESS=disabled:

# The work folder's name holds the id and start time of the script that
# made it, so that a later run can tell a folder whose run was killed
# (a ctest timeout kills without a trap) from one still in use.
runs=${TMPDIR:-/tmp}
for old in "$runs"/qor-x-*-*.*; do
  [[ ${old##*/} =~ ^qor-x-([0-9]+)-([0-9]+)\. ]] && mayClear "$old" || continue
  stillRunning "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" || rm -rf "$old" 2>/dev/null || :
done
statFields $$
work=
until [ -n "$work" ]; do
  printf -v work '%s/qor-x-%s-%s.%04x%04x' "$runs" "$$" "${fields[19]}" "$RANDOM" "$RANDOM"
  mkdir -m 0700 -- "$work" 2>/dev/null || work=
done
besidePid=
commandPid=

# The command runs in the background, so that a stop is answered at once
# rather than when the command ends; the reset and the redirection keep
# what a background command would lose: INT, QUIT and its input. The
# script looks at it between pauses: a stop goes on to it once, and the
# run then waits for it to end and ends with the signal's status. It is
# waited for once it has ended: a wait begun just after a stop was noted
# would wait for its own end, the stop not passed on.
runCommand() {
  local status=0 passed=
  stopHere
  ( trap - INT QUIT; exec "$@" ) <&0 &
  commandPid=$!
  while :; do
    if [ -n "$caught" ] && [ -z "$passed" ]; then
      passed=1
      kill -s "$caughtSignal" "$commandPid" 2>/dev/null || :
    fi
    statFields "$commandPid" && [ "${fields[0]}" != Z ] && [ "${fields[1]}" = "$$" ] || break
    nap 0.1
  done
  wait "$commandPid" || status=$?
  stopHere
  return "$status"
}
endBeside() {
  local status=${caught:-$?}
  set +e
  if [ -n "$besidePid" ]; then
    kill "$besidePid" 2>/dev/null
    # It may write into the folder as it ends.
    wait "$besidePid" 2>/dev/null
  fi
  rm -rf "$work"
  exit "$status"
}
trap endBeside EXIT
