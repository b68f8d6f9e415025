# Sourced by the scripts that run a command beside a process of their own
# (scripts/under_xvfb, scripts/under_window_manager): gives them a work
# folder, $work, and ends the process whose id they put into $besidePid and
# removes the folder however the run ends, on a hang-up, Ctrl+C or TERM
# too, keeping the run's exit status whatever fails meanwhile.
work=$(mktemp -d)
besidePid=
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
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
