# Sourced by BASH_ENV into every bash the script tests start: in
# scripts/test or scripts/sanitize, once it holds its tree, counts each
# step of the script's own process (a command, in its functions and traps
# too) into the file STOP_STEPS, a line each: the step's number, whether a
# stop had come (caught) and the script's EXIT trap had begun (ending) as
# it came ("-" for neither), the functions it is in, a colon and the
# command (in a trap, bash may name the command before it). At the step
# STOP_AT it sends STOP_SIGNAL to the script, or to its whole process
# group where STOP_GROUP is set (a Ctrl+C; a kill -9 of the group), and
# then STOP_THEN to the script where that is set. Elsewhere it does
# nothing.
if [[ $0 == */scripts/test || $0 == */scripts/sanitize ]] && [ -n "${STOP_STEPS-}" ]; then
  set -o functrace
  stopSteps=0
  trap '[ "$BASHPID" != "$$" ] || [ -z "${treeLock-}" ] || [[ " ${FUNCNAME[*]} " == *" holdTree "* ]] || {
      stopFlags=${caught:+caught}${ending:+,ending}
      printf "%s %s %s: %s\n" "$((++stopSteps))" "${stopFlags:--}" "${FUNCNAME[*]}" \
        "${BASH_COMMAND%%$'\''\n'\''*}" >> "$STOP_STEPS"
      if [ "$stopSteps" = "${STOP_AT-}" ]; then
        kill -s "$STOP_SIGNAL" ${STOP_GROUP:+-- "-$$"} "$$"
        [ -z "${STOP_THEN-}" ] || kill -s "$STOP_THEN" "$$"
      fi
    }' DEBUG
fi
