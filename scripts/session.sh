# Sourced by the scripts that run programs: installs what is missing, builds (the targets in build_targets,
# or everything), and joins the build tree's main Wine session (display, simulator, wineserver; started
# when it is down) until the script ends: the last script to leave it stops it. The tests' pool sessions go
# on meanwhile. Sets root and build.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/cmake/wine-state.sh"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "${build_targets[@]}"
build=$(folder_arg "build folder" "${BUILD_DIR:-$root/build}") || exit 2
trap '"$root/cmake/wine-session.sh" leave "$build" $$' EXIT
# A script ended by a signal leaves the session too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
"$root/cmake/wine-session.sh" join "$build" $$
