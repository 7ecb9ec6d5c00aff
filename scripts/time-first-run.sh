#!/usr/bin/env bash
# Times a newcomer's first run: a fresh clone of this repository at REV (default HEAD), then `scripts/run.sh`
# in it until the program's main window shows, with the packages already installed and ccache off, so that
# it measures compiling. Prints the machine's load before and after, then ends the program and removes the
# clone.
#   time-first-run.sh [REV] [WORK_DIR]      (WORK_DIR: where the clone goes, default a temporary folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:-HEAD}
source "$root/cmake/wine-state.sh"
parent=${TMPDIR:-/tmp}
[ $# -ge 2 ] && { parent=$(folder_arg "work folder" "$2") || exit 2; }
work=$(mktemp -d "$parent/first-run.XXXXXX")
clone=$work/tq5
log=$work/run.log
title="TQ5 Measure - Tervane"
limit=${TQ5_TIME_LIMIT:-3600}

load() { echo "load $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }

run=""
cleanup() {
    if [ -f "$clone/cmake/wine-session.sh" ]; then
        "$clone/cmake/wine-session.sh" stop "$clone/build" >/dev/null 2>&1 || true
    fi
    if [ -n "$run" ]; then
        kill -- -"$run" 2>/dev/null || true
        wait "$run" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The main frame: a viewable top-level window with the program's title, wider than the start-up dialog.
main_window_shows() {
    local display id width
    display=$(cat "$clone/build/wine/display" 2>/dev/null) || return 1
    while read -r id width; do
        [ "$width" -ge 600 ] && xwininfo -display "$display" -id "$id" 2>/dev/null |
            grep -q "Map State: IsViewable" && return 0
    done < <(xwininfo -display "$display" -root -children 2>/dev/null |
        sed -n "s/^ *\(0x[0-9a-f]*\) \"$title\": ([^)]*)  *\([0-9]*\)x[0-9]*.*/\1 \2/p")
    return 1
}

git clone -q --no-hardlinks "$root" "$clone"
git -C "$clone" checkout -q "$rev"
echo "first run of $(git -C "$clone" log -1 --format='%h %s' | cut -c1-70)"
echo "before: $(load)"
start=$(date +%s.%N)
(cd "$clone" && CCACHE_DISABLE=1 TQ5_USE_DISPLAY=0 exec setsid ./scripts/run.sh >"$log" 2>&1) &
run=$!
until main_window_shows; do
    if ! kill -0 "$run" 2>/dev/null; then
        tail -20 "$log"
        echo "time-first-run: FAIL (scripts/run.sh ended before the main window showed)"
        exit 1
    fi
    if [ "$(echo "$(date +%s.%N) - $start > $limit" | bc)" = 1 ]; then
        tail -20 "$log"
        echo "time-first-run: FAIL (no main window after $limit s)"
        exit 1
    fi
    sleep 1
done
end=$(date +%s.%N)
echo "after:  $(load)"
printf 'run.sh to the main window: %.0f s (%.1f min)\n' "$(echo "$end - $start" | bc)" \
    "$(echo "($end - $start) / 60" | bc -l)"
# Sources and batches compiled, and the build's span, from ninja's log.
awk 'NR > 1 { n += ($4 ~ /\.obj$/); if (first == "" || $1 < first) first = $1; if ($2 > last) last = $2 }
     END { printf "build: %d compiler runs in %.0f s\n", n, (last - first) / 1000 }' "$clone/build/.ninja_log"
echo "sources of the program: $(ls "$clone"/src/*/*.cpp "$clone"/src/*.cpp | wc -l)"
