#!/usr/bin/env bash
# A Wine session of a build tree: prefix, Xvfb display, sensor simulator on COM5, persistent wineserver.
#   wine-session.sh start|ensure|stop|status BUILD_DIR
#   wine-session.sh join|leave BUILD_DIR PID
# "start" and "ensure" are idempotent; "stop" ends the session: its Wine processes and its display, simulator
# and wineserver; "status" succeeds while its wineserver runs.
# The tree's main session lives in BUILD_DIR/wine. TQ5_SESSION=NAME names another one, in
# BUILD_DIR/wine/sessions/NAME, with a prefix (so a registry), display, simulator and wineserver of its own:
# programs in two sessions run side by side. Each command acts on that one session alone.
# A script that shares a session with others (scripts/session.sh: run.sh, bench.sh, the soak scripts)
# joins it with its process id, which starts the session when it is down, and leaves it when it ends: the
# last user to leave stops it. A user that ended without leaving is not counted. The session's display,
# simulator and wineserver run in a session (so a process group) of their own: a signal to the process group
# of the script that started them (timeout, a service manager, kill -- -PGID, a hang-up) ends that script
# alone, and its exit leaves the session by the rule above.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-state.sh"
usage() {
    echo "usage: $0 start|ensure|stop|status BUILD_DIR, or $0 join|leave BUILD_DIR PID" >&2
    exit 2
}
cmd=${1:-}
case $cmd in
    start | ensure | stop | status) [ $# -eq 2 ] || usage ;;
    join | leave) [ $# -eq 3 ] && [[ $3 =~ ^[1-9][0-9]*$ ]] || usage ;;
    *) usage ;;
esac
build=$(folder_arg "build folder" "$2") || exit 2
src=$(cd "$here/.." && pwd)
state=$(wine_state "$build") || exit 2
export WINEPREFIX=$state/prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No menu entries: wineboot would write them into the user's home folder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The word of its command line that tells the session's process of each kind.
declare -A kinds=([xvfb]=Xvfb [sim]=sensorsim.py [wineserver]=wineserver [services]=services.exe)

# True while the pid file NAME.pid names the session's own process of that kind: its command line names the
# program, its environment the session. A pid file outlives its process (a reboot), and the pid may then be
# another process's. (Builtins only: a fork costs much on a busy machine, and this runs for every program.)
alive() {
    local pid item args=() environ=()
    read -r pid 2>/dev/null <"$state/$1.pid" && [[ $pid =~ ^[0-9]+$ ]] || return 1
    mapfile -d '' args 2>/dev/null <"/proc/$pid/cmdline" || return 1
    mapfile -d '' environ 2>/dev/null <"/proc/$pid/environ" || return 1
    [[ " ${args[*]} " == *"${kinds[$1]}"* ]] || return 1
    for item in "${environ[@]}"; do
        [ "$item" = "TQ5_SESSION_DIR=$state" ] && return 0
    done
    return 1
}

# Waits until a command succeeds, at most 20 s and while the process PID just started runs.
#   wait_until PID COMMAND [ARGS...]
wait_until() {
    local pid=$1
    shift
    for _ in $(seq 400); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

start_display() {
    if [ "${TQ5_USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
        echo "$DISPLAY" >"$state/display"
        return
    fi
    alive xvfb && return
    rm -f "$state/display.num" "$state/display"
    setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$state/display.num" \
        >"$state/logs/xvfb.log" 2>&1 9>&- &
    echo $! >"$state/xvfb.pid"
    wait_until $! test -s "$state/display.num" && echo ":$(cat "$state/display.num")" >"$state/display"
}

start_sim() {
    [ -f "$src/tools/sensorsim/sensorsim.py" ] || return 0
    alive sim && return
    rm -f "$state/sim.out"
    setsid python3 "$src/tools/sensorsim/sensorsim.py" --link "$state/com5" --control 0 \
        >"$state/sim.out" 2>"$state/logs/sensorsim.log" 9>&- &
    echo $! >"$state/sim.pid"
    wait_until $! grep -qs READY "$state/sim.out"
    sed -n 's/.*control=\([0-9]*\).*/\1/p' "$state/sim.out" | head -1 >"$state/sim.port"
}

fail() {
    echo "wine-session: $1 (see $state/logs)" >&2
    exit 1
}

# Each part of the session is up, or the session fails: tests would otherwise fail for another reason
# (and Wine hangs without a display).
check_display() {
    if [ "${TQ5_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
        alive xvfb || fail "the Xvfb display did not come up"
    fi
    [ -s "$state/display" ] || fail "the Xvfb display did not come up"
}

check_sim() {
    [ -f "$src/tools/sensorsim/sensorsim.py" ] || return 0
    alive sim && [ -s "$state/sim.port" ] || fail "the sensor simulator did not come up"
}

# A new prefix made by wineboot, with COM5 and Wine's own window frames.
boot_prefix() {
    DISPLAY=$display wineboot -i >"$state/logs/wineboot.log" 2>&1 9>&- 8>&-
    # A pty behind a stable link becomes COM5 once the wineserver restarts.
    wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /d "$state/com5" /f >>"$state/logs/wineboot.log" 2>&1 9>&- 8>&-
    # Without a window manager (Xvfb) Wine draws captions and frames itself.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$state/logs/wineboot.log" 2>&1 9>&- 8>&-
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >>"$state/logs/wineboot.log" 2>&1 9>&- 8>&-
    wineserver -w 9>&- 8>&-
}

# Every new prefix of the tree is a copy of one made once and never run in (BUILD_DIR/wine/template), with
# the test printers and fonts below: a wineboot takes a minute and 700 MB. Its mark holds the version of the
# Wine that made it; another Wine makes it anew.
make_template() {
    (
        exec 8>"$build/wine/template.lock"
        flock -w 600 8 || exit 1
        state=$build/wine/template
        WINEPREFIX=$state/prefix
        [ "$(cat "$WINEPREFIX/tq5-template" 2>/dev/null)" = "$wine_version" ] && exit 0
        rm -rf "$state"
        mkdir -p "$state/logs"
        boot_prefix
        [ -f "$WINEPREFIX/system.reg" ] || exit 1
        add_test_printers
        link_fonts
        replace_fonts
        wineserver -w 9>&- 8>&-
        echo "$wine_version" >"$WINEPREFIX/tq5-template"
    )
}

# The session's prefix as a copy of the template: Wine's libraries and data, which nothing writes after the
# prefix is made, as hard links; the registry, settings and user folders as files of its own, with the
# template's paths (COM5's link, the printers' files) turned into the session's. A prefix whose mark
# (tq5-wine) names another Wine is made anew; one with no mark, made before there was one, was made by the
# Wine installed now: it is marked and kept.
init_prefix() {
    local made=""
    [ -f "$WINEPREFIX/system.reg" ] && [ ! -e "$WINEPREFIX/tq5-wine" ] &&
        echo "$wine_version" >"$WINEPREFIX/tq5-wine"
    read -r made 2>/dev/null <"$WINEPREFIX/tq5-wine"
    [ -f "$WINEPREFIX/system.reg" ] && [ "$made" = "$wine_version" ] && return 0
    make_template || fail "the Wine prefix could not be made"
    local tpl new=$WINEPREFIX.new file
    tpl=$(cd "$build/wine/template" && pwd -P) || fail "the Wine prefix could not be made"
    rm -rf "$new"
    cp -a --link "$tpl/prefix" "$new" || fail "the Wine prefix could not be copied"
    find "$new" -type f ! \( -path "$new/drive_c/windows/*" \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' \
        -o -iname '*.sys' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' -o -iname '*.ax' \
        -o -iname '*.nls' -o -iname '*.msstyles' \) \) -print0 |
        while IFS= read -r -d '' file; do
            cp -p --remove-destination "$tpl/prefix/${file#"$new"/}" "$file"
        done
    mv "$new/tq5-template" "$new/tq5-wine"
    sed -i "s|$(sed_quote "$tpl")/|$(sed_quote "$state")/|g" "$new/system.reg" "$new/user.reg"
    ln -sfn "$state/com5" "$new/dosdevices/com5"
    mkdir -p "$state/printer"
    [ -e "$WINEPREFIX" ] && retire_prefix
    mv "$new" "$WINEPREFIX" || fail "the Wine prefix could not be copied"
}

# The prefix made by another Wine, or half made, goes after its wineserver. The main session's holds the
# operator's settings and files: it is kept beside the new one.
retire_prefix() {
    wineserver -k >/dev/null 2>&1
    end_process wineserver
    if [ -z "${TQ5_SESSION:-}" ] && [ -f "$WINEPREFIX/system.reg" ]; then
        local kept
        kept=$WINEPREFIX.$(date +%Y%m%d-%H%M%S)
        if mv "$WINEPREFIX" "$kept"; then
            echo "wine-session: the prefix was made by another Wine; it is made anew (default settings)," \
                "the old one with its settings and files is kept as $kept" >&2
            return
        fi
    fi
    rm -rf "$WINEPREFIX"
}

sed_quote() { printf '%s' "$1" | sed 's/[][\\.*^$|]/\\&/g'; }

# The user folders of the prefix (Documents, Desktop, Downloads, ...) are folders of its own, not the links
# to the Linux home folder that Wine makes: what the program saves stays in the build tree and goes with it.
own_user_folders() {
    local link
    find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -type l 2>/dev/null | while read -r link; do
        rm "$link" && mkdir "$link"
    done
}

# Wine's own fonts (package fonts-wine) are found only in the prefix's Fonts folder: Marlett, the symbol font
# of the caption buttons; Tahoma, which Wine draws the dialog and interface texts with (MS Shell Dlg); and
# the raster font MS Sans Serif. They have the dialog units of the Windows fonts; without them Wine draws
# with a far wider face.
link_fonts() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
    [ -d "$fonts" ] || return 0
    for font in marlett.ttf tahoma.ttf tahomabd.ttf sserife.fon; do
        [ -f "/usr/share/wine/fonts/$font" ] && [ ! -e "$fonts/$font" ] && ln -s "/usr/share/wine/fonts/$font" "$fonts/$font"
    done
    return 0
}

# Test printers, once per prefix: A4 PostScript printers at 300 dpi ("TQ5 Test 300", the default, on LPT1:)
# and at 600 dpi ("TQ5 Test 600", on LPT2:, whose settings report a print quality of 300), each port
# writing to a file in the build tree (printer/port300.ps, printer/port600.ps: a name "lpt1.*" would be the
# device to Windows); a job replaces the file. Port FILE: would stop every job to ask for a file name.
add_test_printers() {
    [ -f "$WINEPREFIX/tq5-test-printers" ] && return 0
    local out=$state/printer log=$state/logs/printers.log dpi port
    mkdir -p "$out"
    if ! x86_64-w64-mingw32-gcc-posix -O1 -o "$out/wine-test-printer.exe" "$src/cmake/wine-test-printer.c" \
        -lwinspool >"$log" 2>&1; then
        echo "wine-session: no test printers (see $log)" >&2
        return 0
    fi
    for dpi in 300 600; do
        port=LPT$((dpi / 300))
        sed "s/@DPI@/$dpi/g" "$src/cmake/test-printer.ppd" >"$out/tq5test$dpi.ppd"
        wine reg add 'HKCU\Software\Wine\Printing\Spooler' /v "$port:" /d "$out/port$dpi.ps" /f >>"$log" 2>&1 9>&-
        DISPLAY=$display wine "$out/wine-test-printer.exe" "TQ5 Test $dpi" \
            "Z:$out/tq5test$dpi.ppd" "$port:" $([ "$dpi" = 300 ] && echo default) >>"$log" 2>&1 9>&- ||
            { echo "wine-session: test printer $dpi failed (see $log)" >&2; return 0; }
    done
    alive wineserver || wineserver -w 9>&-
    touch "$WINEPREFIX/tq5-test-printers"
}

# Arial, Times New Roman and Courier New are drawn with the faces of fonts-croscore, which have their
# metrics. Once per prefix (the file imported stays in the prefix).
replace_fonts() {
    [ -f "$WINEPREFIX/tq5-fonts.reg" ] && return
    local reg=$state/fonts.reg pair
    {
        echo 'REGEDIT4'
        echo
        echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
        for pair in "Arial=Arimo" "Times New Roman=Tinos" "Courier New=Cousine"; do
            echo "\"${pair%%=*}\"=\"${pair#*=}\""
        done
    } >"$reg"
    if DISPLAY=$display wine reg import "Z:${reg//\//\\}" >>"$state/logs/wineboot.log" 2>&1 9>&- \
        </dev/null; then
        mv "$reg" "$WINEPREFIX/tq5-fonts.reg"
    else
        echo "wine-session: the font replacements were not taken; texts show in a wider face (see $state/logs)" >&2
    fi
}

start_server() {
    alive wineserver && return
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    setsid wineserver -f -p >"$state/logs/wineserver.log" 2>&1 9>&- &
    local pid=$!
    echo $pid >"$state/wineserver.pid"
    # A wine started before the server listens (in its own folder, its working directory) starts a server
    # of its own, and this one ends.
    wait_until $pid test -S "/proc/$pid/cwd/socket"
}

# Wine's services (services.exe and the processes it starts) outlive the program that started them, with
# its output: started by a test's program they would hold ctest's pipe open, and ctest would wait for them.
# So they are started here, away from the caller's output, whenever they are not up (also when they ended
# while the server ran on).
# A start that brings no services up within 10 s (by the clock) is followed by another, three starts in all
# at most; what the starts printed, with their exit codes, is in services.log and told when they fail.
start_services() {
    alive services && return
    rm -f "$state/services.pid"
    local log=$state/logs/services.log rc deadline
    for _ in 1 2 3; do
        DISPLAY=$display wine cmd.exe /c exit >>"$log" 2>&1 9>&- </dev/null
        rc=$?
        echo "wine-session: cmd.exe /c exit ended with $rc" >>"$log"
        deadline=$((${EPOCHREALTIME/[.,]/} + 10000000))
        while [ ${EPOCHREALTIME/[.,]/} -lt $deadline ]; do
            find_services && return
            sleep 0.05
        done
    done
    tail -n 20 "$log" >&2
    fail "Wine's services did not come up"
}

# Writes the pid of the session's services.exe to services.pid; false while there is none.
find_services() {
    local dir args=()
    for dir in /proc/[0-9]*; do
        mapfile -d '' args 2>/dev/null <"$dir/cmdline" || continue
        [[ ${args[0]:-} == *'\services.exe' ]] || continue
        echo "${dir#/proc/}" >"$state/services.pid"
        alive services && return 0
    done
    rm -f "$state/services.pid"
    return 1
}

# Ends the session's process of a kind, the one its pid file names if it is the session's.
end_process() {
    local pid
    if alive "$1"; then
        pid=$(cat "$state/$1.pid")
        kill "$pid" 2>/dev/null
        for _ in $(seq 40); do
            alive "$1" || break
            sleep 0.05
        done
        alive "$1" && kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$state/$1.pid"
}

start_session() {
    wine_version=$(wine --version 2>/dev/null) && [ -n "$wine_version" ] || fail "wine --version did not answer"
    start_display
    check_display
    display=$(cat "$state/display")
    start_sim
    check_sim
    init_prefix
    own_user_folders
    add_test_printers
    link_fonts
    replace_fonts
    start_server
    alive wineserver || fail "the wineserver did not come up"
    start_services
}

# True when the process PID, whose executable is EXE, is one the session runs: Wine's loader, which every
# Windows program runs as (wine64 on Debian, wine64-preloader on other builds), or its server; the display;
# the simulator, whose command line names the session's COM5 link. A Unix program that one of Wine's opened
# (a browser for a link) is none. An executable replaced since it started (Wine upgraded) reads
# "... (deleted)".
#   session_program PID EXE
session_program() {
    local exe=${2% (deleted)} args=()
    case ${exe##*/} in
        wine | wine64 | wine-preloader | wine64-preloader | wineserver | wineserver32 | wineserver64) return 0 ;;
        Xvfb) return 0 ;;
    esac
    mapfile -d '' args 2>/dev/null <"/proc/$1/cmdline" || return 1
    [[ " ${args[*]} " == *"/sensorsim.py "* && " ${args[*]} " == *" --link $state/com5 "* ]]
}

# Spares this shell and those that started it: stop never ends them (spared: " PID ... ").
spare_ancestors() {
    local pid=$$ key value
    spared=" "
    while [[ $pid =~ ^[0-9]+$ ]] && [ "$pid" -gt 1 ] && [[ $spared != *" $pid "* ]]; do
        spared+="$pid "
        while read -r key value; do
            [ "$key" = PPid: ] && break
        done 2>/dev/null <"/proc/$pid/status"
        pid=$value
    done
}

# The session's processes, in procs: those that carry its folder in their environment, that value exactly
# (another session's, another tree's, are never among them), and that the session runs, but for those
# spared. Builtins read /proc, and one call reads the executables: a fork for each process would make a pass
# outlast its wait on a busy machine.
session_processes() {
    local dir pid exe item environ=() exes=()
    procs=()
    for dir in /proc/[0-9]*; do
        pid=${dir#/proc/}
        [[ $spared == *" $pid "* ]] && continue
        mapfile -d '' environ 2>/dev/null <"$dir/environ" || continue
        for item in "${environ[@]}"; do
            [ "$item" = "TQ5_SESSION_DIR=$state" ] && exes+=("$dir/exe") && break
        done
    done
    [ ${#exes[@]} -gt 0 ] || return 0
    while read -r dir exe; do
        session_program "${dir#/proc/}" "$exe" && procs+=("${dir#/proc/}")
    done < <(find "${exes[@]}" -maxdepth 0 -printf '%h %l\n' 2>/dev/null)
}

# Ends the session's processes: asked first, killed when 2 s have passed (by the clock: a pass takes time).
# Fails, naming them, when some outlive that by 2 s.
end_session_processes() {
    local signal deadline spared procs=()
    spare_ancestors
    for signal in TERM KILL; do
        session_processes
        [ ${#procs[@]} -eq 0 ] && return 0
        kill -"$signal" "${procs[@]}" 2>/dev/null
        deadline=$((${EPOCHREALTIME/[.,]/} + 2000000))
        while [ ${EPOCHREALTIME/[.,]/} -lt $deadline ]; do
            sleep 0.05
            session_processes
            [ ${#procs[@]} -eq 0 ] && return 0
        done
    done
    echo "wine-session: processes of the session did not end:" "${procs[@]}" >&2
    return 1
}

# Ends the session's Wine processes (also those whose wineserver was killed or did not answer) and its
# display, simulator and wineserver, known by what they are: a pid file may be gone. A Unix program that a
# program of the session opened carries the session's folder too, but belongs to the user and runs on.
stop_session() {
    local status=0
    [ -d "$WINEPREFIX" ] && wineserver -k >/dev/null 2>&1
    end_session_processes || status=1
    rm -f "$state/xvfb.pid" "$state/sim.pid" "$state/wineserver.pid" "$state/services.pid"
    return $status
}

# The session's users: a file users/PID each, holding the start of that process (in clock ticks since
# boot), so that a pid reused after a crash or a reboot is not taken for a user. A process that has ended
# (a zombie too) has none.
started() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=(${stat##*) })
    [ "${stat[0]}" != Z ] && echo "${stat[19]}"
}

join_user() {
    local start
    start=$(started "$1") || { echo "wine-session: no process $1 to join the session" >&2; exit 2; }
    mkdir -p "$state/users"
    echo "$start" >"$state/users/$1"
}

# True while a user is left; the files of users that ended without leaving go.
users_left() {
    local file left=1
    for file in "$state"/users/*; do
        [ -f "$file" ] || continue
        if [ "$(started "${file##*/}")" = "$(cat "$file")" ]; then
            left=0
        else
            rm -f "$file"
        fi
    done
    return $left
}

# Every command but status holds the session's lock: a pid file is never read while another script writes
# or removes it. Every process the session starts carries its folder (a pid file is trusted only for a
# process that does, and stop ends only processes that do); set once the lock is held, so that a script
# waiting for the lock is none of them.
lock_session() {
    exec 9>"$state/lock"
    flock -w 600 9 || fail "another script has held the session's lock for 10 minutes"
    export TQ5_SESSION_DIR=$state
}

case $cmd in
    start | ensure | join)
        mkdir -p "$state/logs"
        lock_session
        [ "$cmd" = join ] && join_user "$3"
        start_session
        ;;
    stop)
        [ -d "$state" ] || exit 0
        lock_session
        stop_session || exit 1
        ;;
    leave)
        [ -d "$state" ] || exit 0
        lock_session
        rm -f "$state/users/$3"
        users_left || stop_session || exit 1
        ;;
    status) alive wineserver || exit 1 ;;
esac
exit 0
