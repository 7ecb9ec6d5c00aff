#!/usr/bin/env bash
# Emulator for ctest and the run script: runs a Windows executable in the build tree's Wine session (the
# one TQ5_SESSION names, see wine-session.sh).
#   wine-run.sh BUILD_DIR program.exe [args...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-state.sh"
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR program.exe [args...]" >&2; exit 2; }
build=$(folder_arg "build folder" "$1") || exit 2
shift
# The locale of the Windows user and of Wine's own dialogs: German unless TQ5_LANG names another (the
# tests pin theirs; scripts/run.sh passes the user's). The session's own processes start under it too: Wine
# keeps the user locale in the prefix.
export LANG=${TQ5_LANG:-de_DE.UTF-8}
export LC_ALL=$LANG
unset LANGUAGE
# True while the process PID runs (a zombie has ended).
running() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

# Ends the program PID: a TERM, and a KILL when it still runs 5 s later (by the clock).
end_program() {
    local deadline=$((${EPOCHREALTIME/[.,]/} + 5000000))
    kill -TERM "$1" 2>/dev/null
    while running "$1" && [ ${EPOCHREALTIME/[.,]/} -lt $deadline ]; do
        sleep 0.05
    done
    running "$1" && kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

"$here/wine-session.sh" ensure "$build" || exit 1
state=$(wine_state "$build")
export WINEPREFIX=$state/prefix
# Wine's own error reports stay on (a display it cannot open, a library it cannot load): a program that Wine
# cannot start or that ends at its start says why. Its fixme and warning notes stay off.
export WINEDEBUG=${WINEDEBUG:--all,err+all}
# No interactive debugger on a crash: the process ends and the test fails instead of hanging.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winedbg.exe=d"}
export DISPLAY=$(cat "$state/display")
[ -s "$state/sim.port" ] && export SENSORSIM_PORT=$(cat "$state/sim.port")
export TQ5_BUILD_DIR=$build
export TQ5_SESSION_DIR=$state
# The program runs as a child of this script, which names its exit code when it is not 0: one that dies
# before it prints anything would otherwise fail without a word. A TERM, INT or HUP to this script (a
# service manager, timeout, Ctrl+C, a hang-up) ends the program too: it gets a TERM, and a KILL when it still
# runs 5 s later; the script then exits with that signal's status (143, 130, 129).
program=${1##*[\\/]}
caught=""
for signal in TERM INT HUP; do
    trap "caught=$signal" "$signal"
done
start=${EPOCHREALTIME/[.,]/}
wine "$@" <&0 &
pid=$!
wait "$pid"
rc=$?
if [ -n "$caught" ]; then
    end_program "$pid"
    echo "wine-run: $program ended by SIG$caught to wine-run.sh" >&2
    exit $((128 + $(kill -l "$caught")))
fi
if [ $rc -ne 0 ]; then
    ms=$(((${EPOCHREALTIME/[.,]/} - start) / 1000))
    echo "wine-run: $program ended with exit code $rc after $((ms / 1000)).$(printf '%03d' $((ms % 1000))) s" >&2
fi
exit $rc
