#!/usr/bin/env bash
# Saves what the display of the build's Wine session shows (the program started by scripts/run.sh) as a PNG.
# The picture is read through Wine's screen, as the test programs take their screenshots, so menus, message
# boxes and dialogs show as they are; it covers the visible windows.
#   screenshot.sh [FILE.png]        (default: screenshot.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/cmake/wine-state.sh"
build=$(folder_arg "build folder" "${BUILD_DIR:-$root/build}") || exit 2
out=${1:-screenshot.png}
"$root/cmake/wine-session.sh" status "$build" || { echo "no Wine session in $build (start scripts/run.sh)" >&2; exit 1; }
[ -f "$build/tools/screenshot.exe" ] || "$root/scripts/build.sh" screenshot >/dev/null
bmp=$(mktemp --suffix=.bmp)
# Joined while it shoots: the session stays up if run.sh ends meanwhile.
trap 'rm -f "$bmp"; "$root/cmake/wine-session.sh" leave "$build" $$' EXIT
"$root/cmake/wine-session.sh" join "$build" $$
"$root/cmake/wine-run.sh" "$build" "$build/tools/screenshot.exe" "Z:${bmp//\//\\}"
python3 "$root/scripts/bmp2png.py" "$bmp" "$out"
echo "$(cat "$build/wine/display") -> $out"
