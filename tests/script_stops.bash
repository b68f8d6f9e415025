# Sourced by BASH_ENV into every bash the script tests start: in
# scripts/test or scripts/sanitize, once it holds its tree, counts each
# step of the script's own process (a command, in its functions and traps
# too) into the file STOP_STEPS, a line each: the step's place among all,
# its number among those a stop is aimed at ("=" for one within a wait),
# whether a stop had come (caught) and the script's EXIT trap had begun
# (ending) as it came ("-" for neither), the functions it is in, a colon
# and the command (in a trap, bash may name the command before it). A wait
# (a function named await...) is aimed at as it is called, not within: how
# often it looks at what it waits for depends on the clock, so the steps
# after it keep their numbers from run to run, loaded or not. At the step
# numbered STOP_AT it sends STOP_SIGNAL to the script, or to its whole
# process group where STOP_GROUP is set (a Ctrl+C; a kill -9 of the group),
# and then STOP_THEN to the script where that is set. Elsewhere it does
# nothing.
if [[ $0 == */scripts/test || $0 == */scripts/sanitize ]] && [ -n "${STOP_STEPS-}" ]; then
  set -o functrace
  stopSteps=0
  stopPlaces=0
  trap '[ "$BASHPID" != "$$" ] || [ -z "${treeLock-}" ] || [[ " ${FUNCNAME[*]} " == *" holdTree "* ]] || {
      stopFlags=${caught:+caught}${ending:+,ending}
      if [[ " ${FUNCNAME[*]} " == *" await"[A-Z]* ]]; then
        stopAim="="
      else
        stopAim=$((++stopSteps))
      fi
      printf "%s %s %s %s: %s\n" "$((++stopPlaces))" "$stopAim" "${stopFlags:--}" "${FUNCNAME[*]}" \
        "${BASH_COMMAND%%$'\''\n'\''*}" >> "$STOP_STEPS"
      if [ "$stopAim" = "${STOP_AT-}" ]; then
        kill -s "$STOP_SIGNAL" ${STOP_GROUP:+-- "-$$"} "$$"
        [ -z "${STOP_THEN-}" ] || kill -s "$STOP_THEN" "$$"
      fi
    }' DEBUG
fi
