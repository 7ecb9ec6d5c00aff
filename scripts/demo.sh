#!/usr/bin/env bash
# The demo: the README's run command as a new user types it (the program starts on a display of its own,
# with the simulated sensor on COM5), then an operator script starts a measurement, waits 10 s and saves
# what the screen shows as demo.png (or FILE); then it stops the measurement and closes the program.
# Look at the picture: the channel values and the curve in the diagram.
#   scripts/demo.sh [FILE.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=$(realpath -m "${1:-demo.png}")
cd "$root"
log=$(mktemp)
TQ5_USE_DISPLAY=0 ./scripts/run.sh >"$log" 2>&1 &
run=$!
trap 'kill $run 2>/dev/null || true; rm -f "$log"' EXIT
echo "scripts/run.sh started (output in $log); waiting for the build and the program"
"$root/scripts/build.sh" soakdriver >/dev/null
source "$root/cmake/wine-state.sh"
build=$(folder_arg "build folder" "$build") || exit 2
source "$root/scripts/program-runs.sh"
until [ -s "$build/wine/display" ] && program_runs; do
    kill -0 $run 2>/dev/null || { cat "$log"; echo "demo: FAIL (scripts/run.sh ended)"; exit 1; }
    sleep 1
done
# The demo uses run.sh's session until it is done: the session stays up when the program and run.sh end.
"$root/cmake/wine-session.sh" join "$build" $$
trap 'kill $run 2>/dev/null || true; "$root/cmake/wine-session.sh" leave "$build" $$; rm -f "$log"' EXIT
# The driver prints the program's texts in its code page (1252): converted for this terminal.
"$root/cmake/wine-run.sh" "$build" "$build/tools/soakdriver.exe" operate 10 |
    iconv -f CP1252 -t "$(locale charmap)//TRANSLIT"
./scripts/screenshot.sh "$out"
"$root/cmake/wine-run.sh" "$build" "$build/tools/soakdriver.exe" finish
wait $run
echo "demo: done; look at $out"
