# Sourced by the script tests' drivers that start a script while another run
# holds its build tree: what the waiting script says, and whether it waits.

# Reads the words of the run $1 from descriptor 3 into the file `said` (the
# run, then the line) until it says it waits (true) or ends without saying
# so.
saysItWaits() {
  local line
  while IFS= read -r line <&3; do
    echo "$1: $line" >> said
    [[ $line != Waiting* ]] || return 0
  done
  return 1
}
# The rest of the words of the run $1, once it has ended.
restSaid() {
  local line
  while IFS= read -r line <&3; do echo "$1: $line" >> said; done
  exec 3<&-
  rm -f words
}
# True once a process waits in the kernel for the lock file $2, which the
# run $1 is to wait for; false once that run has ended, or has gone on to
# what it does once it holds the tree (the file $3 holds the line $4, or
# exists where no line is given), without that wait. A run that only said
# it waits is not yet seen waiting. (A poll: the kernel tells no one.)
waitsForTree() {
  local inode
  inode=$(stat -c %i "$2") || return 1
  until grep -Eq "^[0-9]+: -> FLOCK .* [0-9a-f]+:[0-9a-f]+:$inode " /proc/locks; do
    kill -0 "$1" 2>/dev/null || return 1
    if [ -n "${4-}" ]; then
      ! grep -qxF -- "$4" "$3" 2>/dev/null || return 1
    else
      [ ! -e "$3" ] || return 1
    fi
    sleep 0.05
  done
}
# A mark of this driver's own in its runs' QOR_WAITING_RUN: another
# driver's runs (an entry of another tree running alongside) are not
# taken for its own.
mark=$$.$RANDOM$RANDOM
# The ids of the processes whose environment holds QOR_WAITING_RUN=$1.
marked() {
  local e ids=()
  for e in $(grep -lzxF "QOR_WAITING_RUN=$1" /proc/[0-9]*/environ 2>/dev/null); do
    e=${e#/proc/}
    ids+=("${e%/environ}")
  done
  echo "${ids[*]}"
}
