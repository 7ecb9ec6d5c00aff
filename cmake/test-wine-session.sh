#!/usr/bin/env bash
# The Wine session scripts, one group of cases per ctest entry:
#   test-wine-session.sh SOURCE_DIR arguments|failures
#   test-wine-session.sh SOURCE_DIR owners|stale|signals|opened|template BUILD_DIR
# arguments: the scripts that take a build folder, given a missing one or an empty argument, stop with status
#   2 and one line naming it, and make nothing: no new path in a scratch root (working folder, HOME, TMPDIR)
#   nor in /.
# failures: "start" fails and says why when the display or the simulator does not come up.
# owners, stale, signals, opened, template: in a scratch tree inside BUILD_DIR whose template is BUILD_DIR's
#   (the tree's own sessions are not touched).
# owners: a program started in the main session as scripts/run.sh starts it runs on through a test run (the
#   tree's own ctest entries that start and end the pool); a program in a pool session runs on when the main
#   session ends; the last user of a shared session stops it, and a user that ended without leaving is not
#   counted.
# stale: pid files that name a live process of another kind, or another session's, are neither taken for
#   the display, the simulator, the wineserver and Wine's services nor ended by "stop". Wine's services,
#   ended while the wineserver runs on, start anew away from the next program's output.
# signals: a signal to the process group of the script that started the main session (TERM, HUP: timeout,
#   a service manager, kill -- -PGID, a hang-up) ends that script alone, which leaves the session: it runs
#   on for its second owner, and when that one leaves no process of the session is left. A TERM, INT or HUP
#   to wine-run.sh alone ends the program it started, with the signal's status. A session whose wineserver
#   was killed: "stop" leaves no process of it.
# opened: a Unix program that a program of a joined session opens through the shell (start /unix, as a link
#   opens a browser) runs on when the last owner leaves and after "stop", also when the wineserver was killed
#   first, and when the owner is gone and the pid files with it; no other process of the session is left:
#   "stop" knows the display, the simulator and the wineserver by what they are, and kills the simulator
#   when it does not act on TERM (stopped).
# template: a prefix made before the Wine mark (none) is kept and marked, without a word; another Wine
#   version makes the template and the sessions' prefixes anew; the main session's old prefix is kept,
#   another session's goes; HOME gets nothing.
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
source "$src/cmake/wine-state.sh"
[ $# -ge 2 ] || { echo "usage: $0 SOURCE_DIR GROUP [BUILD_DIR]" >&2; exit 2; }
src=$(folder_arg "source folder" "$1") || exit 2
group=$2
session=$src/cmake/wine-session.sh
status=0
work=""
helpers=()
trees=()

ok() { echo "ok: $*"; }
failed() {
    echo "FAILED: $*"
    status=1
}
check() {
    local what=$1
    shift
    if "$@"; then ok "$what"; else failed "$what"; fi
}
# Waits until a command succeeds, at most 60 s.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 300); do
        "$@" && { ok "$what"; return 0; }
        sleep 0.2
    done
    failed "$what (not within 60 s)"
    return 1
}
not() { ! "$@"; }
up() { TQ5_SESSION=${2:-} "$session" status "$1"; }

# True once a process has ended (a zombie too).
gone() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
    stat=${stat##*) }
    [ "${stat%% *}" = Z ]
}

# True when no process carries the session folder DIR in its environment (that value exactly), but the
# processes KEPT; else lists those that do.
#   none_of_session DIR [KEPT...]
none_of_session() {
    local dir pid item left="" environ=() kept=" ${*:2} "
    for dir in /proc/[0-9]*; do
        pid=${dir#/proc/}
        [[ $kept == *" $pid "* ]] && continue
        mapfile -d '' environ 2>/dev/null <"$dir/environ" || continue
        for item in "${environ[@]}"; do
            [ "$item" = "TQ5_SESSION_DIR=$1" ] && left+=" $pid ($(tr '\0' ' ' 2>/dev/null <"$dir/cmdline"))"
        done
    done
    [ -z "$left" ] || { echo "left:$left"; return 1; }
}

# A process that stands for a script using a session, or for an unrelated process a stale pid file names
# ($! after the call).
helper() {
    sleep 900 >/dev/null 2>&1 &
    helpers+=($!)
}

# Every session of the scratch trees ends, and the helpers, also when a case failed.
cleanup() {
    local tree dir
    for tree in "${trees[@]}"; do
        "$session" stop "$tree"
        for dir in "$tree"/wine/sessions/*/; do
            [ -d "$dir" ] && TQ5_SESSION=$(basename "$dir") "$session" stop "$tree"
        done
    done
    [ ${#helpers[@]} -gt 0 ] && kill "${helpers[@]}" 2>/dev/null
    [ -n "$work" ] && rm -rf "$work"
}
trap cleanup EXIT

# A build tree of its own inside BUILD_DIR (the same file system, for the template's hard links), whose
# sessions' prefixes are copies of BUILD_DIR's template.
scratch_tree() {
    build=$(folder_arg "build folder" "${1:-}") || exit 2
    [ -f "$build/wine/template/prefix/tq5-template" ] || { failed "no template in $build/wine"; exit 1; }
    work=$(mktemp -d "$build/wine-test.XXXXXX")
    tree=$work/tree
    mkdir -p "$tree/wine"
    ln -s "$build/wine/template" "$tree/wine/template"
    trees+=("$tree")
    source "$src/scripts/program-runs.sh"
}

# Starts the program in a session of the scratch tree (wine-run.sh as run.sh runs it, or through the
# pool as a test runs it) and waits until it runs.
start_program() {
    local where=$1
    shift
    "$@" "$src/cmake/wine-run.sh" "$tree" "$build/src/TQ5.exe" >"$work/program-$where.log" 2>&1 &
    wait_for "the program runs in the $where session" program_runs "$(prefix "$where")"
}
prefix() {
    case $1 in
        main) echo "$tree/wine/prefix" ;;
        *) echo "$tree/wine/sessions/$1/prefix" ;;
    esac
}

group_arguments() {
    work=$(mktemp -d)
    local root=$work/root out=$work/out case script folder shown code lines i args
    mkdir -p "$root/cwd" "$root/home" "$root/tmp" "$out"
    ls -A / >"$out/slash.before"
    (cd "$root" && find . | sort) >"$out/root.before"
    # @ stands for the build folder.
    local cases=("wine-session.sh stop @" "wine-session.sh ensure @" "wine-session.sh join @ $$"
        "wine-pool.sh @ true" "wine-pool.sh --stop @" "wine-run.sh @ cmd.exe /c exit"
        "test-csv.sh @ test.exe de de_DE semicolon comma" "test-printer.sh @ test.exe Filter.*"
        "test-file-failures.sh @ test.exe")
    for case in "${cases[@]}"; do
        for folder in no-such-folder ""; do
            read -ra args <<<"$case"
            script=${args[0]}
            args=("${args[@]:1}")
            for i in "${!args[@]}"; do [ "${args[$i]}" = @ ] && args[$i]=$folder; done
            (cd "$root/cwd" && env -u TQ5_SESSION HOME="$root/home" TMPDIR="$root/tmp" \
                "$src/cmake/$script" "${args[@]}" >"$out/stdout" 2>"$out/stderr")
            code=$?
            lines=$(wc -l <"$out/stderr")
            shown=${case/@/${folder:-\'\'}}
            if [ $code -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -qF "${folder:-empty argument}" "$out/stderr"; then
                failed "$shown: status $code, $lines lines: $(cat "$out/stderr")"
            else
                ok "$shown: $(cat "$out/stderr")"
            fi
        done
    done
    ls -A / >"$out/slash.after"
    (cd "$root" && find . | sort) >"$out/root.after"
    check "no new path in /" diff "$out/slash.before" "$out/slash.after"
    check "no new path in the scratch root" diff "$out/root.before" "$out/root.after"
}

group_failures() {
    work=$(mktemp -d)
    mkdir -p "$work/bin" "$work/build"
    trees+=("$work/build")
    local case program what
    for case in "Xvfb:the display does not start" "python3:the simulator does not start"; do
        program=${case%%:*}
        what=${case#*:}
        rm -f "$work/bin/"*
        printf '#!/bin/sh\nexit 1\n' >"$work/bin/$program"
        chmod +x "$work/bin/$program"
        if PATH="$work/bin:$PATH" "$session" start "$work/build" 2>"$work/err"; then
            failed "start succeeded although $what"
        elif ! grep -q "did not come up" "$work/err"; then
            failed "start failed without saying why ($what): $(cat "$work/err")"
        else
            ok "$what: $(cat "$work/err")"
        fi
        "$session" stop "$work/build"
    done
}

group_owners() {
    scratch_tree "${1:-}"
    local a b
    # As scripts/session.sh (run.sh) joins the main session and runs the program.
    "$session" join "$tree" $$
    start_program main
    # The tree's own entries that start and end the pool, around a short entry that uses it.
    python3 - "$build" "$tree" >"$tree/CTestTestfile.cmake" <<'EOF' || failed "the pool's ctest entries not found"
import json, subprocess, sys
build, tree = sys.argv[1:]
tests = {t["name"]: t for t in json.loads(subprocess.check_output(["ctest", "--show-only=json-v1"], cwd=build))["tests"]}
def add(name, entry, fixture):
    print("add_test(%s %s)" % (name, " ".join('"%s"' % (tree if a == build else a) for a in entry["command"])))
    print('set_tests_properties(%s PROPERTIES %s "wine")' % (name, fixture))
setup, cleanup = tests["wine_session_start"], tests["wine_session_stop"]
fixture = lambda entry: next(p["name"] for p in entry["properties"] if p["name"].startswith("FIXTURES_"))
add("pool_start", setup, fixture(setup))
add("pool_user", setup, "FIXTURES_REQUIRED")
add("pool_stop", cleanup, fixture(cleanup))
EOF
    if (cd "$tree" && ctest --output-on-failure >"$work/ctest.log" 2>&1); then
        ok "a test run of the pool and its cleanup passed"
    else
        failed "the test run failed: $(cat "$work/ctest.log")"
    fi
    check "the cleanup ended the pool session" not up "$tree" pool1
    check "the program in the main session runs on through the test run" program_runs "$(prefix main)"
    # Then the reverse: a program in the pool while the main session's last user (run.sh) leaves.
    start_program pool1 "$src/cmake/wine-pool.sh" "$tree"
    "$session" leave "$tree" $$
    wait_for "the program in the main session ended with it" not program_runs "$(prefix main)"
    check "the main session is down" not up "$tree"
    check "the program in the pool runs on" program_runs "$(prefix pool1)"
    check "the pool session runs on" up "$tree" pool1
    # Two users: the last to leave stops the session; one that ended without leaving is not counted.
    helper
    a=$!
    helper
    b=$!
    "$session" join "$tree" "$a" && "$session" join "$tree" "$b"
    "$session" leave "$tree" "$a"
    check "the session stays up while a user is left" up "$tree"
    "$session" leave "$tree" "$b"
    check "the last user to leave stops it" not up "$tree"
    "$session" join "$tree" "$a"
    kill "$a"
    wait "$a" 2>/dev/null
    "$session" join "$tree" "$b" && "$session" leave "$tree" "$b"
    check "a user that ended without leaving is not counted" not up "$tree"
}

part() {
    case $1 in
        xvfb) echo "the display" ;;
        sim) echo "the simulator" ;;
        wineserver) echo "the wineserver" ;;
        services) echo "Wine's services" ;;
    esac
}

group_stale() {
    scratch_tree "${1:-}"
    local other kind planted pid
    # A second session whose processes the main session's pid files name in the second case.
    TQ5_SESSION=other "$session" ensure "$tree" || failed "the other session did not start"
    for other in sleep other; do
        "$session" stop "$tree"
        for kind in xvfb sim wineserver services; do
            if [ $other = sleep ]; then
                helper
                planted=$!
            else
                planted=$(cat "$tree/wine/sessions/other/$kind.pid")
            fi
            echo "$planted" >"$tree/wine/$kind.pid"
            echo "$planted" >"$work/$kind.planted"
        done
        "$session" ensure "$tree" || failed "the session did not start over pid files naming the $other's processes"
        for kind in xvfb sim wineserver services; do
            planted=$(cat "$work/$kind.planted")
            pid=$(cat "$tree/wine/$kind.pid")
            check "$(part $kind): the $other's process $planted not taken, the session's own $pid started" \
                test "$pid" != "$planted"
        done
        "$session" stop "$tree"
        for kind in xvfb sim wineserver services; do
            planted=$(cat "$work/$kind.planted")
            echo "$planted" >"$tree/wine/$kind.pid"
        done
        "$session" stop "$tree"
        for kind in xvfb sim wineserver services; do
            check "$(part $kind): stop leaves the $other's process alive" kill -0 "$(cat "$work/$kind.planted")"
        done
    done
    check "the other session runs on" up "$tree" other
    services_ended
}

# Ends the Windows processes of the session whose folder is DIR (Wine's services among them); its
# wineserver runs on.
end_windows_processes() {
    local dir item args=() environ=()
    for dir in /proc/[0-9]*; do
        mapfile -d '' args 2>/dev/null <"$dir/cmdline" || continue
        [[ ${args[0]:-} == 'C:\'* ]] || continue
        mapfile -d '' environ 2>/dev/null <"$dir/environ" || continue
        for item in "${environ[@]}"; do
            [ "$item" = "TQ5_SESSION_DIR=$1" ] && kill -KILL "${dir#/proc/}" && break
        done
    done
}

# Wine's services, ended while the wineserver runs on, start anew away from the next program's output: that
# output ends with the program (a process outliving it would keep a test's pipe open, and ctest waiting).
services_ended() {
    "$session" ensure "$tree" || failed "the session did not start"
    end_windows_processes "$tree/wine"
    timeout 300 "$src/cmake/wine-run.sh" "$tree" cmd.exe /c exit 2>&1 | timeout 300 cat >/dev/null
    check "Wine's services ended: a program's output ends with the program" test "${PIPESTATUS[1]}" = 0
    check "Wine's services ended: they run again" up_services
}
up_services() {
    local pid
    pid=$(cat "$tree/wine/services.pid" 2>/dev/null) && [[ $(tr '\0' ' ' <"/proc/$pid/cmdline") == *services.exe* ]]
}

group_template() {
    scratch_tree "${1:-}"
    local version old_server name
    version=$(wine --version 2>/dev/null)
    mkdir -p "$work/home" "$work/bin"
    export HOME=$work/home
    for name in "" other; do
        TQ5_SESSION=$name "$session" ensure "$tree" || failed "the ${name:-main} session did not start"
        touch "$(prefix "${name:-main}")/drive_c/old-file"
    done
    # A prefix made before the mark: a setting in its registry, and no mark file.
    "$src/cmake/wine-run.sh" "$tree" reg add 'HKCU\Software\TQ5SessionTest' /v Kept /d yes /f >/dev/null 2>&1 ||
        failed "the setting was not written"
    "$session" stop "$tree"
    rm "$(prefix main)/tq5-wine"
    "$session" ensure "$tree" 2>"$work/err" || failed "the session did not start on an unmarked prefix"
    check "an unmarked prefix: no message" test ! -s "$work/err"
    check "an unmarked prefix: marked with this Wine's version" \
        test "$(cat "$(prefix main)/tq5-wine")" = "$version"
    check "an unmarked prefix: its setting is kept" grep -q 'Kept.*REG_SZ.*yes' \
        <("$src/cmake/wine-run.sh" "$tree" reg query 'HKCU\Software\TQ5SessionTest' /v Kept 2>&1)
    check "an unmarked prefix: nothing set aside" test -z "$(ls -d "$tree"/wine/prefix.* 2>/dev/null)"
    old_server=$(cat "$tree/wine/wineserver.pid")
    # Another Wine: the same programs, another version.
    printf '#!/bin/sh\n[ "$1" = --version ] && echo "wine-0.0 (test)" && exit\nexec %s "$@"\n' "$(command -v wine)" \
        >"$work/bin/wine"
    chmod +x "$work/bin/wine"
    for name in "" other; do
        PATH="$work/bin:$PATH" TQ5_SESSION=$name "$session" ensure "$tree" 2>"$work/err" ||
            failed "the ${name:-main} session did not start with another Wine: $(cat "$work/err")"
        check "the ${name:-main} session's prefix is marked with the new version" \
            test "$(cat "$(prefix "${name:-main}")/tq5-wine")" = "wine-0.0 (test)"
        check "the ${name:-main} session's prefix is made anew" not test -e "$(prefix "${name:-main}")/drive_c/old-file"
    done
    check "the template is made anew" test "$(cat "$tree/wine/template/prefix/tq5-template")" = "wine-0.0 (test)"
    check "the tree given keeps its template" test "$(cat "$build/wine/template/prefix/tq5-template")" = "$version"
    check "the main session's old prefix is kept" test -e "$(echo "$tree"/wine/prefix.*/drive_c/old-file)"
    check "another session's old prefix goes" test -z "$(ls -d "$tree"/wine/sessions/other/prefix.* 2>/dev/null)"
    check "the old wineserver ended" not kill -0 "$old_server" 2>/dev/null
    check "HOME got nothing" test -z "$(ls -A "$HOME")"
}

group_signals() {
    scratch_tree "${1:-}"
    local sig first second pid daemons
    # The first script, as scripts/session.sh and run.sh: joins the main session (starting it), runs the
    # program, and leaves on its way out, also when a signal ends it.
    cat >"$work/first.sh" <<EOF
#!/usr/bin/env bash
trap '"$session" leave "$tree" \$\$' EXIT
trap 'exit 129' HUP
trap 'exit 143' TERM
"$session" join "$tree" \$\$ || exit 1
"$src/cmake/wine-run.sh" "$tree" "$build/src/TQ5.exe"
EOF
    chmod +x "$work/first.sh"
    for sig in TERM HUP; do
        # In a process group of its own, as under timeout or a service manager ($! leads it).
        setsid "$work/first.sh" >"$work/first-$sig.log" 2>&1 &
        first=$!
        wait_for "SIG$sig: the first script started the session and the program" program_runs "$(prefix main)"
        helper
        second=$!
        "$session" join "$tree" "$second" || failed "SIG$sig: the second owner did not join"
        daemons=$(cat "$tree"/wine/{xvfb,sim,wineserver}.pid)
        kill -"$sig" -- -"$first" || failed "SIG$sig: no process group $first"
        wait_for "SIG$sig: the first script ended" gone "$first"
        wait "$first" 2>/dev/null
        check "SIG$sig: the session still answers" up "$tree"
        check "SIG$sig: the second owner is still listed" test -f "$tree/wine/users/$second"
        for pid in $daemons; do
            check "SIG$sig: the session's display, simulator and wineserver run on ($pid)" not gone "$pid"
        done
        "$session" leave "$tree" "$second"
        check "SIG$sig: the second owner left: the session is down" not up "$tree"
        check "SIG$sig: no process of the session is left" none_of_session "$tree/wine"
        kill "$second"
    done
    # A TERM, INT or HUP to wine-run.sh alone (not its process group) ends the program it started, and the
    # script's status is the signal's. (INT at its default: a script started in the background ignores it.)
    local code run
    for sig in TERM INT HUP; do
        env --default-signal=INT "$src/cmake/wine-run.sh" "$tree" "$build/src/TQ5.exe" >"$work/run-$sig.log" 2>&1 &
        run=$!
        wait_for "SIG$sig to wine-run.sh: the program runs" program_runs "$(prefix main)"
        kill -"$sig" "$run"
        wait "$run"
        code=$?
        check "SIG$sig to wine-run.sh: it exits with $((128 + $(kill -l "$sig"))) ($code)" \
            test "$code" -eq $((128 + $(kill -l "$sig")))
        check "SIG$sig to wine-run.sh: the program ended" not program_runs "$(prefix main)"
        check "SIG$sig to wine-run.sh: it says so" grep -q "ended by SIG$sig" "$work/run-$sig.log"
    done
    # The server killed: the program and Wine's services are left without it.
    start_program main
    kill -KILL "$(cat "$tree/wine/wineserver.pid")"
    "$session" stop "$tree" || failed "stop failed after the wineserver was killed"
    check "the wineserver killed: stop leaves no process of the session" none_of_session "$tree/wine"
}

# True once the Unix program that the session in DIR opens ("sleep 900", as group_opened opens it) runs;
# its process in opened.
#   opened_program DIR
opened_program() {
    local pid
    for pid in $(pgrep -xf '.*sleep 900'); do
        grep -qzxF "TQ5_SESSION_DIR=$1" 2>/dev/null <"/proc/$pid/environ" && opened=$pid && return 0
    done
    return 1
}

group_opened() {
    scratch_tree "${1:-}"
    local owner opened how
    for how in "the owner left" "the wineserver was killed" "the owner is gone, the pid files too"; do
        helper
        owner=$!
        "$session" join "$tree" "$owner" || failed "$how: the owner did not join"
        # A Windows program of the session opens it, as the program opens a link in the browser.
        "$src/cmake/wine-run.sh" "$tree" cmd.exe /c start /unix "$(command -v sleep)" 900 >"$work/start.log" 2>&1 ||
            failed "$how: start /unix failed: $(cat "$work/start.log")"
        wait_for "$how: the Unix program opened from the session runs" opened_program "$tree/wine" || continue
        helpers+=("$opened")
        case $how in
            "the owner left")
                "$session" leave "$tree" "$owner"
                check "$how: the session is down" not up "$tree"
                check "$how: the Unix program runs on" not gone "$opened"
                ;;
            "the wineserver was killed") kill -KILL "$(cat "$tree/wine/wineserver.pid")" ;;
            *)
                # The pid files lost, the owner gone without leaving; the simulator, stopped, leaves TERM
                # pending: stop has to kill it.
                kill -STOP "$(cat "$tree/wine/sim.pid")"
                rm "$tree"/wine/{xvfb,sim,wineserver}.pid
                kill "$owner"
                ;;
        esac
        "$session" stop "$tree" || failed "$how: stop failed"
        check "$how, stop ran: the Unix program runs on" not gone "$opened"
        check "$how, stop ran: no other process of the session is left" none_of_session "$tree/wine" "$opened"
        kill "$opened" "$owner" 2>/dev/null
    done
}

case $group in
    arguments | failures) "group_$group" ;;
    owners | stale | signals | opened | template) "group_$group" "${3:-}" ;;
    *) echo "no such group: $group" >&2; exit 2 ;;
esac
exit $status
