#!/usr/bin/env bash
# Runs a command in a Wine session of the build tree that nothing else uses while it runs: the first free
# session of the tree's pool (pool1, pool2, ...; see wine-session.sh), made when none is free. The command
# gets its name in TQ5_SESSION (wine-run.sh runs programs there), so commands run side by side.
#   wine-pool.sh BUILD_DIR COMMAND [ARGS...]
# "--stop" ends the pool's sessions that no command uses (the tests' cleanup); the tree's main session and
# other named sessions go on.
#   wine-pool.sh --stop BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-state.sh"
usage() {
    echo "usage: $0 BUILD_DIR COMMAND [ARGS...], or $0 --stop BUILD_DIR" >&2
    exit 2
}
if [ "${1:-}" = --stop ]; then
    [ $# -eq 2 ] || usage
    build=$(folder_arg "build folder" "$2") || exit 2
    status=0
    for lock in "$build"/wine/sessions/pool*.lock; do
        [ -f "$lock" ] || continue
        name=$(basename "$lock" .lock)
        # A session in use goes on; one stopping is taken meanwhile, so a command takes another.
        (
            flock -n 7 || exit 0
            TQ5_SESSION=$name "$here/wine-session.sh" stop "$build" 7>&-
        ) 7>>"$lock" || status=1
    done
    exit $status
fi
[ $# -ge 2 ] || usage
build=$(folder_arg "build folder" "$1") || exit 2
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
