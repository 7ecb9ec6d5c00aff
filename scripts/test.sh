#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "${BUILD_DIR:-$root/build}"
# The tests run side by side, each under Wine in a session of its own; one keeps about two cores busy (its
# programs, the wineserver, the display), so half as many run at a time as there are cores (at least two).
jobs=$(($(nproc) / 2))
ctest --output-on-failure -j"$((jobs > 2 ? jobs : 2))" "$@"
