# Sourced by the scripts that wait for the program; needs build.
# True while a TQ5.exe of a Wine prefix runs, by default the tree's main session's (a restarted instance is
# a process of its own).
#   program_runs [PREFIX]
program_runs() {
    local prefix=${1:-$build/wine/prefix} pid environ
    for pid in $(pgrep -x TQ5.exe); do
        # A process may end between the listing and the reading.
        environ=$(tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ") || continue
        grep -qxF "WINEPREFIX=$prefix" <<<"$environ" && return 0
    done
    return 1
}
