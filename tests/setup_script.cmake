# scripts/setup with stand-ins for the package tools on the PATH: quiet and
# untouched when every package is there; with one missing, apt-get updates
# and installs, and while another installation holds a package lock (the
# package lists' one at the update, dpkg's at the install) setup says that it
# waits and runs apt-get again every 10 seconds, for ten minutes at most.
# A test locale that is missing is generated once, and a failure is named.
# The stand-in sleep returns at once and notes how long it was asked for.
#   cmake -DSETUP=<scripts/setup> -DWORK=<folder> -P setup_script.cmake
# WORK becomes a folder of this run's own under the one given.
include("${CMAKE_CURRENT_LIST_DIR}/run_folder.cmake")
make_run_folder(WORK "${WORK}")
file(MAKE_DIRECTORY "${WORK}/bin")
# apt-get fails as apt does while a lock is held: as many times as
# locked-update or locked-install says for that command.
set(aptGet [=[#!/bin/sh
echo "LC_ALL=$LC_ALL $*" >> "@WORK@/apt-get.log"
# Killed outright: setup's process group, from outside, as a job runner's
# time limit kills it. As root the installer runs in a group of its own and
# lives on; what it then writes to its standard error must fail, not wait
# for ever on a pipe nobody reads (more than a pipe holds).
if [ "${KILL_IN-}" = apt-get ]; then
  kill -s KILL -- "-$(sed 's/.*) //' /proc/$PPID/stat | cut -d' ' -f3)"
  timeout 60 head -c 200000 /dev/zero >&2
  echo "wrote $?" > "@WORK@/after-kill"
  exit 0
fi
for a; do case $a in update|install) cmd=$a; break;; esac; done
lock=/var/lib/dpkg/lock-frontend
[ "$cmd" = update ] && lock=/var/lib/apt/lists/lock
held="@WORK@/locked-$cmd"
if [ -f "$held" ] && [ "$(cat "$held")" -gt 0 ]; then
  echo $(($(cat "$held") - 1)) > "$held"
  echo "E: Could not get lock $lock. It is held by process 4242 (apt-get)" >&2
  echo "N: Be aware that removing the lock file is not a solution and may break your system." >&2
  exit 100
fi
if [ -f "@WORK@/fails" ]; then cat "@WORK@/fails" >&2; exit 100; fi
exit 0
]=])
string(CONFIGURE "${aptGet}" aptGet @ONLY)
file(WRITE "${WORK}/bin/apt-get" "${aptGet}")
file(WRITE "${WORK}/bin/sudo" "#!/bin/sh\nexec \"$@\"\n")
# locale -a lists what the locales file holds; localedef notes its run and
# adds the locale it was asked for, unless localedef-fails says otherwise.
file(WRITE "${WORK}/bin/locale" "#!/bin/sh\n[ \"$1\" = -a ] && cat \"${WORK}/locales\"\nexit 0\n")
file(WRITE "${WORK}/bin/localedef" [=[#!/bin/sh
echo "$*" >> "@WORK@/localedef.log"
[ "${KILL_IN-}" != localedef ] || kill -s KILL -- "-$(sed 's/.*) //' /proc/$PPID/stat | cut -d' ' -f3)"
if [ -f "@WORK@/localedef-fails" ]; then echo "localedef: cannot open locale definition file" >&2; exit 4; fi
for l; do :; done
echo "${l%.UTF-8}.utf8" >> "@WORK@/locales"
exit 1
]=])
file(READ "${WORK}/bin/localedef" localedef)
string(CONFIGURE "${localedef}" localedef @ONLY)
file(WRITE "${WORK}/bin/localedef" "${localedef}")
file(WRITE "${WORK}/bin/sleep" "#!/bin/sh\necho \"$*\" >> \"${WORK}/sleep.log\"\n")
set(ENV{PATH} "${WORK}/bin:$ENV{PATH}")

# Runs setup with the package named missing; locks held as many times as
# given for the update and the install, and apt-get's other failure if any.
function(run_setup missing updateLocked installLocked fails)
  file(WRITE "${WORK}/bin/dpkg-query"
       "#!/bin/sh\nfor p; do :; done\n[ \"$p\" = \"${missing}\" ] && exit 1\nprintf 'install ok installed'\n")
  foreach(tool dpkg-query apt-get sudo sleep locale localedef)
    file(CHMOD "${WORK}/bin/${tool}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endforeach()
  file(REMOVE "${WORK}/apt-get.log" "${WORK}/sleep.log" "${WORK}/fails" "${WORK}/localedef.log")
  # The test locales there unless the caller said otherwise: then de_DE and
  # ar_EG are missing, or, on a fresh machine, all.
  if(fresh)
    file(WRITE "${WORK}/locales" "C\nC.utf8\nPOSIX\n")
  elseif(NOT noLocale)
    file(WRITE "${WORK}/locales" "C\nC.utf8\nPOSIX\nde_DE.utf8\nfr_FR.utf8\nru_RU.utf8\nar_EG.utf8\nfa_IR.utf8\nhi_IN.utf8\nen_US.utf8\nen_GB.utf8\nja_JP.utf8\n")
  else()
    file(WRITE "${WORK}/locales" "C\nC.utf8\nPOSIX\nfr_FR.utf8\nru_RU.utf8\nfa_IR.utf8\nhi_IN.utf8\nen_US.utf8\nen_GB.utf8\nja_JP.utf8\n")
  endif()
  file(WRITE "${WORK}/locked-update" "${updateLocked}")
  file(WRITE "${WORK}/locked-install" "${installLocked}")
  if(fails)
    file(WRITE "${WORK}/fails" "${fails}\n")
  endif()
  # Killed outright, in a process group of its own.
  set(killed "")
  if(killIn)
    set(killed env "KILL_IN=${killIn}" setsid -w)
  endif()
  execute_process(COMMAND ${killed} bash "${SETUP}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(runs "")
  if(EXISTS "${WORK}/apt-get.log")
    file(STRINGS "${WORK}/apt-get.log" runs)
  endif()
  set(slept 0)
  set(sleeps 0)
  if(EXISTS "${WORK}/sleep.log")
    file(STRINGS "${WORK}/sleep.log" naps)
    foreach(n IN LISTS naps)
      math(EXPR slept "${slept} + ${n}")
      math(EXPR sleeps "${sleeps} + 1")
    endforeach()
  endif()
  set(result "${result}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
  set(runs "${runs}" PARENT_SCOPE)
  set(slept "${slept}" PARENT_SCOPE)
  set(sleeps "${sleeps}" PARENT_SCOPE)
endfunction()

run_setup(none 0 0 "")
if(NOT result EQUAL 0 OR NOT output STREQUAL "" OR runs)
  message(FATAL_ERROR "With every package there setup said or ran something (${result}): ${output} ${runs}")
endif()

# name | update locked | install locked | apt-get runs | seconds slept | setup ends well
set(cases
  "free|0|0|2|0|1"
  "lists locked at boot|3|0|5|30|1"
  "dpkg locked by another installation|0|2|4|20|1"
  "both, one after the other|4|3|9|70|1"
  "never freed|1000|0|61|600|0")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 name)
  list(GET c 1 updateLocked)
  list(GET c 2 installLocked)
  list(GET c 3 wantRuns)
  list(GET c 4 wantSlept)
  list(GET c 5 wantOk)
  run_setup(xauth ${updateLocked} ${installLocked} "")
  list(LENGTH runs count)
  if(NOT count EQUAL wantRuns OR NOT slept EQUAL wantSlept)
    message(FATAL_ERROR "${name}: ${count} apt-get runs and ${slept} s of waiting, expected ${wantRuns} and ${wantSlept}: ${runs}\n${output}")
  endif()
  if(wantOk AND NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: setup failed (${result}): ${output}")
  endif()
  if(NOT wantOk AND result EQUAL 0)
    message(FATAL_ERROR "${name}: setup ended well with the lock held: ${output}")
  endif()
  foreach(run IN LISTS runs)
    if(NOT run MATCHES "^LC_ALL=C (update -qq|install .*xauth)$")
      message(FATAL_ERROR "${name}: an unexpected apt-get run: ${run}")
    endif()
  endforeach()
  # The updates first, then the installs.
  list(JOIN runs "," joined)
  if(NOT joined MATCHES "^LC_ALL=C update [^,]*(,LC_ALL=C update [^,]*)*(,LC_ALL=C install [^,]*)*$")
    message(FATAL_ERROR "${name}: not the updates and then the installs: ${runs}")
  endif()
  if(wantOk AND NOT joined MATCHES "install [^,]*$")
    message(FATAL_ERROR "${name}: no install at the end: ${runs}")
  endif()
  # One word that it waits, naming the lock, for each apt-get run that waited.
  string(REGEX MATCHALL "Waiting for another installation to free a package lock" said "${output}")
  list(LENGTH said saidCount)
  set(wantSaid 0)
  foreach(held ${updateLocked} ${installLocked})
    if(held GREATER 0)
      math(EXPR wantSaid "${wantSaid} + 1")
    endif()
  endforeach()
  if(NOT wantOk)
    set(wantSaid 1)
  endif()
  if(NOT saidCount EQUAL wantSaid)
    message(FATAL_ERROR "${name}: said ${saidCount} times that it waits, expected ${wantSaid}:\n${output}")
  endif()
  if(updateLocked GREATER 0 AND NOT output MATCHES "/var/lib/apt/lists/lock")
    message(FATAL_ERROR "${name}: the lists' lock is not named:\n${output}")
  endif()
  if(NOT wantOk AND NOT output MATCHES "not freed within ten minutes")
    message(FATAL_ERROR "${name}: no word that it gave up:\n${output}")
  endif()
endforeach()

# Without two of the locales the tests need, setup generates each once
# (localedef warns and ends with 1 even when it wrote the locale) and says
# so; a locale that is still missing afterwards fails setup, with
# localedef's word.
set(noLocale 1)
run_setup(none 0 0 "")
set(localedefRuns "")
if(EXISTS "${WORK}/localedef.log")
  file(STRINGS "${WORK}/localedef.log" localedefRuns)
endif()
if(NOT result EQUAL 0 OR runs
   OR NOT localedefRuns STREQUAL "-i de_DE -c -f UTF-8 -A /usr/share/locale/locale.alias de_DE.UTF-8;-i ar_EG -c -f UTF-8 -A /usr/share/locale/locale.alias ar_EG.UTF-8"
   OR NOT output STREQUAL "Generating the de_DE.UTF-8 locale for the tests\nGenerating the ar_EG.UTF-8 locale for the tests\n")
  message(FATAL_ERROR "The missing locale was not generated once (${result}): ${output} ${runs} ${localedefRuns}")
endif()
# On a fresh machine, every locale the tests run under is generated, once
# each; then setup is quiet.
set(fresh 1)
run_setup(none 0 0 "")
set(fresh 0)
set(localedefRuns "")
if(EXISTS "${WORK}/localedef.log")
  file(STRINGS "${WORK}/localedef.log" localedefRuns)
endif()
set(wantRuns "")
foreach(l de_DE fr_FR ru_RU ar_EG fa_IR hi_IN en_US en_GB ja_JP)
  list(APPEND wantRuns "-i ${l} -c -f UTF-8 -A /usr/share/locale/locale.alias ${l}.UTF-8")
endforeach()
list(SORT localedefRuns)
list(SORT wantRuns)
if(NOT result EQUAL 0 OR NOT localedefRuns STREQUAL wantRuns)
  message(FATAL_ERROR "On a fresh machine setup ended with ${result} and generated\n${localedefRuns}\nnot\n${wantRuns}\n${output}")
endif()
file(WRITE "${WORK}/localedef-fails" "")
run_setup(none 0 0 "")
file(REMOVE "${WORK}/localedef-fails")
if(result EQUAL 0 OR NOT output MATCHES "cannot open locale definition file" OR NOT output MATCHES "could not be generated")
  message(FATAL_ERROR "A locale that could not be generated went without a word (${result}): ${output}")
endif()
set(noLocale 0)

# Any other failure of apt-get ends setup at once, with apt-get's message.
run_setup(xauth 0 0 "E: Unable to locate package xauth")
if(result EQUAL 0 OR NOT sleeps EQUAL 0 OR NOT output MATCHES "Unable to locate package xauth")
  message(FATAL_ERROR "apt-get's failure was not passed on at once (${result}, ${sleeps} waits): ${output}")
endif()
# Killed outright (a kill -9 of its process group, as a job runner's time
# limit ends it) while apt-get or localedef runs, setup leaves nothing in
# the temporary folder.
file(MAKE_DIRECTORY "${WORK}/tmp")
set(ENV{TMPDIR} "${WORK}/tmp")
set(noLocale 1)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(killIn apt-get localedef)
  file(REMOVE "${WORK}/after-kill")
  run_setup(xauth 0 0 "")
  file(GLOB left "${WORK}/tmp/*")
  if(NOT result MATCHES "9$|[Kk]ill" OR left)
    message(FATAL_ERROR "Killed while ${killIn} ran, setup ended with ${result} and left ${left}: ${output}")
  endif()
  # The installer outlives setup only in a group of its own (as root);
  # then its write failed on the broken pipe (141), or it was killed with
  # setup, and wrote nothing.
  if(EXISTS "${WORK}/after-kill")
    file(READ "${WORK}/after-kill" after)
    if(NOT after STREQUAL "wrote 141\n")
      message(FATAL_ERROR "Left by setup killed outright, the installer's write ended: ${after}")
    endif()
  elseif(killIn STREQUAL "apt-get" AND uid EQUAL 0)
    message(FATAL_ERROR "Run as root, the installer ended with setup killed outright")
  endif()
endforeach()
set(killIn "")
set(noLocale 0)
file(REMOVE_RECURSE "${WORK}")
