#!/usr/bin/env bash
# Runs a command in a Wine session of the build tree that nothing else uses while it runs: the first free
# session of the tree's pool (pool1, pool2, ...; see wine-session.sh), made when none is free. The command
# gets its name in TQ5_SESSION (wine-run.sh runs programs there), so commands run side by side.
#   wine-pool.sh BUILD_DIR COMMAND [ARGS...]
set -uo pipefail
build=$(cd "$1" && pwd)
shift
locks=$build/wine/sessions
mkdir -p "$locks"
# The lock is held by this script alone (fd 7 is closed for the command): what the command leaves running,
# such as the session's display and wineserver, does not keep the session taken.
for ((i = 1; ; i++)); do
    exec 7>>"$locks/pool$i.lock"
    flock -n 7 && break
    exec 7>&-
done
export TQ5_SESSION=pool$i
"$@" 7>&-
