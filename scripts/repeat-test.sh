#!/usr/bin/env bash
# Runs tests of one test program again and again, each round in a fresh Wine session of its own (named
# "repeat", beside the sessions of a test run), and stops at the first failure: a check that a test is not
# flaky.
#   repeat-test.sh PROGRAM FILTER [ROUNDS]
# e.g. repeat-test.sh app 'ProgramCalibrationSequenceTest.TheSequence*' 20
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:?test program, e.g. app}
filter=${2:?gtest filter}
rounds=${3:-20}
"$root/scripts/build.sh" "test_$program" >/dev/null
source "$root/cmake/wine-state.sh"
build=$(folder_arg "build folder" "${BUILD_DIR:-$root/build}") || exit 2
export TQ5_SESSION=repeat
trap '"$root/cmake/wine-session.sh" stop "$build"' EXIT
for ((i = 1; i <= rounds; i++)); do
    start=$(date +%s)
    "$root/cmake/wine-session.sh" stop "$build"
    if ! "$root/cmake/wine-run.sh" "$build" "$build/tests/test_$program.exe" --gtest_color=no \
        --gtest_filter="$filter" >"$build/repeat-$program.log" 2>&1; then
        echo "round $i of $rounds failed; see $build/repeat-$program.log"
        exit 1
    fi
    echo "round $i of $rounds passed ($(($(date +%s) - start)) s)"
done
echo "all $rounds rounds passed"
