# The status of a command run beside the script (unstopped, the step that
# takes the tree) comes whole through the script's pipe however many
# signals and pauses cut the script's reads short: hang-ups, Ctrl+Cs and
# TERMs one after another, commands that end at once and later, and words
# of other commands on the pipe among them. Each command runs once, and its
# status is never taken for a stop's.
#   bash script_words.bash BUILD_LOCK WORK
# BUILD_LOCK: scripts/build_lock.bash; WORK: a folder of the test's own.
source "$1"
cd "$2" || exit 1
noteStops
# A signal every millisecond or so (bash itself does not bear a stream
# with no pause at all).
flood() {
  local signals=(HUP INT TERM) k=0 never
  exec {never}<> <(:)
  while kill -s "${signals[k++ % 3]}" "$1" 2>/dev/null; do read -t 0.001 -u "$never" _ || :; done
}
flood "$$" &
flooder=$!
faults=0
for ((i = 0; i < 150; i++)); do
  want=$(((i * 37) % 256))
  # Now and then a word for no one's wait, and a command that takes longer.
  [ $((i % 5)) != 0 ] || startBeside true
  status=0
  unstopped sh -c 'echo ran >> "ran.$1"; n=$2; while [ "$n" -gt 0 ]; do n=$((n - 1)); done; exit "$3"' - "$i" $(((i % 7) * 300)) "$want" ||
    status=$?
  mapfile -t ran < "ran.$i"
  if [ "$status" != "$want" ] || [ "${#ran[@]}" != 1 ]; then
    echo "command $i ended $want, told $status, ran ${#ran[@]} times"
    faults=$((faults + 1))
    [ "$faults" -lt 5 ] || break
  fi
done
kill "$flooder"
[ "$signalsAnswered" -gt 150 ] || echo "only $signalsAnswered signals came"
