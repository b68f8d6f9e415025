# A stop that lands while scripts/test runs an external command of its own
# (grep, mkdir, flock, mv, ...), not between its steps: a command in the
# script's own process group, which a Ctrl+C at a terminal or a job runner's
# signal to the group reaches too. Every command on PATH is wrapped (bash,
# sh and env aside, which only start scripts); the wrapper counts each
# command the script's own group runs and, at the one asked for, stops the
# script: a Ctrl+C to the group (which ends the command itself, unless the
# script made it ignore one) or a hang-up or TERM to the script, once, or
# again at the next command it runs (twice). Each run must end with the
# first signal's status (or, where the second is another signal that may
# reach the script before it answers the first, with that one's, its log
# naming it); stopped before it holds its tree it leaves the
# older run's log, from then on a log that says, truly and once, that it was
# stopped; nothing may be left running, in TMPDIR, or holding the tree.
#   bash script_command_stops.bash HARNESS WORK LANE...
# HARNESS: tests/script_stop_runs.bash; WORK: a folder of the test's own.
harness=$1
work=$2
shift 2
source "$harness"
export QOR_STOPPED_RUN=$RANDOM$RANDOM$RANDOM
# No stop here is a last step's, after which a log may rightly say nothing.
steps=none
wrap=$work/wrap
mkdir -p "$wrap"
cat > "$wrap/.stop" <<'EOF'
#!/bin/bash
name=${0##*/}
# Counted only in the script's own process group: the script started it
# as the leader of a session of its own.
if [ -n "${CMD_STOPS-}" ] && { read -r stat < "/proc/$$/stat"; } 2>/dev/null; then
  read -r _ _ pgrp sid _ <<< "${stat##*) }"
  leader=()
  { mapfile -d '' leader < "/proc/$sid/cmdline"; } 2>/dev/null
  if [ "$pgrp" = "$sid" ] && [[ ${leader[*]-} == *"/repo/scripts/test"* ]]; then
    set -C
    n=1
    until { : > "$CMD_STOPS/at.$n"; } 2>/dev/null; do n=$((n + 1)); done
    k=1
    until { : > "$CMD_STOPS/$name.$k"; } 2>/dev/null; do k=$((k + 1)); done
    printf '%s#%s\n' "$name" "$k" >| "$CMD_STOPS/at.$n"
    # Another run that holds the tree lets it go as the script waits.
    [ "$name#$k" != "${RELEASE_AT-}" ] || echo >> "$RELEASE"
    signal= group=
    if [ "$name#$k" = "${STOP_CMD-}" ]; then
      : >| "$CMD_STOPS/stopped"
      signal=$STOP_SIGNAL group=$STOP_GROUP
    elif [ -n "${STOP_THEN-}" ] && [ -e "$CMD_STOPS/stopped" ] && { : > "$CMD_STOPS/then"; } 2>/dev/null; then
      signal=$STOP_THEN group=$THEN_GROUP
    fi
    if [ -n "$signal" ]; then
      if [ -n "$group" ]; then
        kill -s "$signal" -- "-$sid"
        # The signal ends the command, as it would the real one, unless the
        # script runs it ignoring the signal.
        number=$(kill -l "$signal")
        while read -r key mask; do [ "$key" != SigIgn: ] || break; done < /proc/$$/status
        if ((((0x$mask >> (number - 1)) & 1) == 0)); then
          trap - "$signal"
          kill -s "$signal" $$
          exit $((128 + number))
        fi
      else
        kill -s "$signal" "$sid"
      fi
    fi
  fi
fi
IFS=: read -ra dirs <<< "$PATH"
for d in "${dirs[@]}"; do
  [ "$d" = "$CMD_WRAP" ] || [ ! -x "$d/$name" ] || [ -d "$d/$name" ] || exec "$d/$name" "$@"
done
echo "$name: command not found" >&2
exit 127
EOF
chmod +x "$wrap/.stop"
IFS=: read -ra dirs <<< "$PATH"
for d in "${dirs[@]}"; do
  for f in "$d"/*; do
    name=${f##*/}
    case $name in bash | sh | dash | env) continue ;; esac
    [ -x "$f" ] && [ ! -d "$f" ] && [ ! -e "$wrap/$name" ] && ln -s .stop "$wrap/$name"
  done
done
export CMD_WRAP=$wrap
export RUN_PATH=$wrap:$PATH

# Runs the lane $1 with the command counts in $1/counts; $2 the stop asked
# for (name#k), $3 its signal, $4 set for the group, $5 a second signal at
# the next command, $6 set for that to the group. Where $waiting is set,
# another run holds the tree as the script starts, and lets it go once the
# script waits for it (its second flock).
countedRun() {
  local holder held heldBy release=$1/release rc=0
  rm -rf "$1/counts"
  mkdir "$1/counts"
  if [ -n "$waiting" ]; then
    [ -p "$release" ] || mkfifo "$release"
    [ -p "$1/held" ] || mkfifo "$1/held"
    exec {holder}<> "$release" {held}<> "$1/held"
    ( exec 9>> "$1/repo/build/build.lock" && flock 9 && echo >&"$held" && read -r _ <&"$holder" ) &
    heldBy=$!
    read -r _ <&"$held"
  fi
  RELEASE=$release RELEASE_AT=${waiting:+flock#2} CMD_STOPS=$1/counts STOP_CMD=$2 STOP_SIGNAL=$3 STOP_GROUP=$4 \
    STOP_THEN=$5 THEN_GROUP=$6 runOnce "$1" || rc=$?
  if [ -n "$waiting" ]; then
    # A run stopped before it waited never let the holder go.
    [ -e "$1/counts/flock.2" ] || echo >&"$holder"
    wait "$heldBy"
    exec {holder}<&- {held}<&-
  fi
  return "$rc"
}
# The commands of an unstopped run, in order (name#k), into commands.
listCommands() {
  countedRun "$1" "" || { echo "an unstopped run${waiting:+ that waited} hangs"; exit; }
  what=$(faults - 0 "$1" "")
  [ -z "$what" ] || echo "an unstopped run${waiting:+ that waited}:$what"
  commands=()
  for ((n = 1; ; n++)); do
    [ -f "$1/counts/at.$n" ] || break
    read -r c < "$1/counts/at.$n"
    commands+=("$c")
  done
}
# Stops the lane $1 at the command $2 with $3 (group: $4), then $5 (group:
# $6); expects the status $7, or $8 where that is given: the second signal
# may reach the script before it has answered the first (it is sent from
# another process as the script goes on), and two signals that wait for it
# together have no first; the log must then name the one whose status the
# run ends with. Where the run never marked the tree as its own (its first
# mktemp, in the step that takes the lock), it was stopped before it held
# it, and the older run's log stays.
stopAt() {
  local what when= signal=$3 want=$7
  if ! countedRun "$1" "$2" "$3" "$4" "$5" "$6"; then
    what=" hangs:"$'\n'"$(cat "$1/hung")"
  elif [ ! -e "$1/counts/stopped" ]; then
    # The run took another road this time: nothing stopped it.
    return
  else
    [ -e "$1/counts/mktemp.1" ] || when=before
    [ -z "${8-}" ] || [ "$status" != "$8" ] || signal=$5 want=$8
    what=$(faults "$signal" "$want" "$1" "" "$when")
  fi
  if [ -n "$what" ]; then
    echo "$3${4:+ to the group}${5:+ then $5${6:+ to the group}} at $2${waiting:+ as it waited}:$what"
    echo " its log: $(tail -n 3 "$1/repo/build/test-run.log")"
    echo " it said: $(cat "$1/out")"
  fi
  chmod -R u+rwx "$1/tmp" 2>/dev/null
  rm -rf "$1/tmp/"* "$1/tmp/".[!.]* 2>/dev/null
}
# The eight kinds of stop of a command, in turn from the command's place
# on, where ONE_STOP_EACH is set: one stop each.
oneStop() {
  case $(($2 % 8)) in
    0) stopAt "$1" "${commands[$2]}" INT 1 "" "" 130 ;;
    1) stopAt "$1" "${commands[$2]}" TERM "" "" "" 143 ;;
    2) stopAt "$1" "${commands[$2]}" HUP "" "" "" 129 ;;
    3) stopAt "$1" "${commands[$2]}" INT 1 INT 1 130 ;;
    4) stopAt "$1" "${commands[$2]}" TERM "" TERM "" 143 ;;
    5) stopAt "$1" "${commands[$2]}" HUP "" HUP "" 129 ;;
    6) stopAt "$1" "${commands[$2]}" TERM "" INT 1 143 130 ;;
    7) stopAt "$1" "${commands[$2]}" HUP "" TERM "" 129 143 ;;
  esac
}
lane() {
  local i
  for ((i = $2; i < ${#commands[@]}; i += $3)); do
    if [ -n "${ONE_STOP_EACH-}" ]; then
      oneStop "$1" "$i"
      continue
    fi
    case $((i % 3)) in
      0) stopAt "$1" "${commands[i]}" INT 1 "" "" 130
         stopAt "$1" "${commands[i]}" INT 1 INT 1 130 ;;
      1) stopAt "$1" "${commands[i]}" TERM "" "" "" 143
         stopAt "$1" "${commands[i]}" TERM "" TERM "" 143
         stopAt "$1" "${commands[i]}" TERM "" INT 1 143 130 ;;
      2) stopAt "$1" "${commands[i]}" HUP "" "" "" 129
         stopAt "$1" "${commands[i]}" HUP "" HUP "" 129
         stopAt "$1" "${commands[i]}" HUP "" TERM "" 129 143 ;;
    esac
  done
}
# As the script holds its tree at once, then as it waits for another run's.
for waiting in "" 1; do
  listCommands "$1"
  echo "commands${waiting:+ as it waited} ${#commands[@]}: ${commands[*]}"
  i=0
  for l in "$@"; do
    lane "$l" "$i" $# > "$l/command faults" 2>&1 &
    i=$((i + 1))
  done
  wait
  for l in "$@"; do cat "$l/command faults"; done
done
for ((poll = 0; poll < 300; poll++)); do
  grep -qlzx "QOR_STOPPED_RUN=$QOR_STOPPED_RUN" /proc/[0-9]*/environ 2>/dev/null || exit 0
  sleep 0.2
done
echo "processes of the runs outlived them"
