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
"$here/wine-session.sh" ensure "$build" || exit 1
state=$(wine_state "$build")
export WINEPREFIX=$state/prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No interactive debugger on a crash: the process ends and the test fails instead of hanging.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winedbg.exe=d"}
export DISPLAY=$(cat "$state/display")
[ -s "$state/sim.port" ] && export SENSORSIM_PORT=$(cat "$state/sim.port")
export TQ5_BUILD_DIR=$build
export TQ5_SESSION_DIR=$state
# A program that ends with another code than 0 says so: one that dies before it prints anything (Wine
# reports no crash without its debugger) would otherwise fail without a word.
wine "$@"
rc=$?
[ $rc -eq 0 ] || echo "wine-run: ${1##*[\\/]} ended with exit code $rc" >&2
exit $rc
