#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts it with the sensor simulator on COM5, in the build
# tree's main Wine session (display, simulator, wineserver; see scripts/session.sh). The script lasts while
# the program runs, and while the instance it restarts after "Reset Views" runs; a test run in the same tree
# runs beside it in sessions of its own.
set -euo pipefail
[ -n "${DISPLAY:-}" ] && export TQ5_USE_DISPLAY=${TQ5_USE_DISPLAY:-1}
# The program and Wine's own dialogs speak the language of the user's locale: German, English or French,
# English for any other. TQ5_LANG (de_DE.UTF-8, en_US.UTF-8, fr_FR.UTF-8) chooses another.
case ${LC_ALL:-${LC_MESSAGES:-${LANG:-}}} in
    de_*) user_lang=de_DE.UTF-8 ;;
    fr_*) user_lang=fr_FR.UTF-8 ;;
    *) user_lang=en_US.UTF-8 ;;
esac
export TQ5_LANG=${TQ5_LANG:-$user_lang}
# The program and the screenshot tool; the test programs are built by scripts/test.sh.
build_targets=(TQ5 screenshot)
source "$(dirname "$0")/session.sh"
display=$(cat "$build/wine/display")
if [ "${TQ5_USE_DISPLAY:-0}" = 1 ]; then
    echo "TQ5 shows on your display $display."
else
    echo "TQ5 shows on the virtual display $display (Xvfb): there is no window on your screen."
    echo "To look at it, run in another terminal: scripts/screenshot.sh shot.png (then open shot.png)."
fi

source "$root/scripts/program-runs.sh"

status=0
# Wine says at start and exit that it cannot read the volume label of drive Z: (the Linux root, whose
# device a user may not read): nothing a user can act on, so that one line is left out.
"$root/cmake/wine-run.sh" "$build" "$build/src/TQ5.exe" "$@" \
    2> >(grep --line-buffered -v '^wine: Read access denied for device .*Z:' >&2) || status=$?
while program_runs; do
    sleep 1
done
exit $status
