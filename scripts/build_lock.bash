# One build at a time in a build tree: two would rewrite each other's
# .ninja_log and .ninja_deps, and the next build redo much of the work. The
# lock goes with the script and everything it started, however it ends.
# holdBuildTree FOLDER: waits, saying so once, while another build holds
# FOLDER/build.lock.
holdBuildTree() {
  mkdir -p "$1"
  exec {buildLock}>>"$1/build.lock"
  if ! flock -n "$buildLock"; then
    echo "Waiting for another build in $PWD/$1 to end (it holds $1/build.lock)." >&2
    flock "$buildLock"
  fi
}
