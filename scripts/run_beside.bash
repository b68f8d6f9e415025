# Sourced by the scripts that run a command beside a process of their own
# (scripts/under_xvfb, scripts/under_window_manager): gives them a work
# folder, $work, runs the command (runCommand) with no session bus, passes
# a hang-up, Ctrl+C or TERM on to it and waits for it, and then ends the
# process whose id they put into $besidePid and removes the folder however
# the run ends, keeping the run's exit status whatever fails meanwhile.

# The fields of process $1's /proc stat from its state on, into $fields:
# the state first, the start time (clock ticks since boot) twentieth.
statFields() {
  local stat
  { read -r stat < "/proc/$1/stat"; } 2>/dev/null || return 1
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
work=$(mktemp -d "$runs/qor-x-$$-${fields[19]}.XXXXXX")
besidePid=
commandPid=

# The command runs in the background, so that a signal reaches the trap at
# once rather than when the command ends; the reset and the redirection
# keep what a background command would lose: INT, QUIT and its input. The
# trap passes the signal on and the run then waits for the command to end
# (a wait inside the trap may never return) and ends with the signal's
# status.
caught=
runCommand() {
  ( trap - INT QUIT; exec "$@" ) <&0 &
  commandPid=$!
  local status=0
  wait "$commandPid" || status=$?
  # 127: no such child left, whoever has its id now.
  while [ -n "$caught" ] && kill -0 "$commandPid" 2>/dev/null; do
    wait "$commandPid" || [ $? -ne 127 ] || break
  done
  [ -z "$caught" ] || exit "$caught"
  return "$status"
}
passOn() {
  [ -n "$commandPid" ] || exit "$2"
  caught=$2
  kill -s "$1" "$commandPid" 2>/dev/null || :
}
endBeside() {
  local status=$?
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
trap 'passOn HUP 129' HUP
trap 'passOn INT 130' INT
trap 'passOn TERM 143' TERM
