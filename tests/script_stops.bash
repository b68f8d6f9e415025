# Sourced by BASH_ENV into every bash the script tests start: in
# scripts/test, once it starts making its run folder, counts each step of
# the script's own process (a command, in its functions and traps too)
# into the file STOP_STEPS, and at the step STOP_AT sends STOP_SIGNAL to
# the script, or to its whole process group where STOP_GROUP is set (a
# Ctrl+C). Elsewhere it does nothing.
if [[ $0 == */scripts/test ]] && [ -n "${STOP_STEPS-}" ]; then
  set -o functrace
  stopSteps=0
  stopCounting=
  trap '[ "$BASHPID" != "$$" ] ||
    { [ -z "$stopCounting" ] && [[ " ${FUNCNAME[*]} " != *" runFolder "* ]]; } || {
      stopCounting=1
      printf "%s %s\n" "$((++stopSteps))" "${BASH_COMMAND%%$'\''\n'\''*}" >> "$STOP_STEPS"
      [ "$stopSteps" != "${STOP_AT-}" ] || kill -s "$STOP_SIGNAL" ${STOP_GROUP:+-- "-$$"} "$$"
    }' DEBUG
fi
