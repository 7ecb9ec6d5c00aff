#!/usr/bin/env bash
# The measured-value files under a user locale, read by Python's csv module: runs the program tests that
# write them under TQ5_LANG (one of them a stop by count ended early), then checks the files with the
# separators of that language and locale.
#   test-csv.sh BUILD_DIR TEST_PROGRAM CODE LOCALE SEPARATOR DECIMAL   (separators: semicolon, comma, point)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-state.sh"
build=$(folder_arg "build folder" "${1:-}") || exit 2
state=$(wine_state "$build") || exit 1
mark() { case $1 in semicolon) echo ";" ;; comma) echo "," ;; point) echo "." ;; esac; }
"$here/wine-run.sh" "$build" "$2" --gtest_filter=ProgramStorageTest.CsvFile* --gtest_color=no || exit 1
storage=$state/prefix/drive_c/tq5storage
python3 "$here/../tests/app/check_csv.py" "$storage/csv_$3" "$(mark "$5")" "$(mark "$6")" &&
    python3 "$here/../tests/app/check_csv.py" "$storage/rows_$3" "$(mark "$5")" "$(mark "$6")" 999
