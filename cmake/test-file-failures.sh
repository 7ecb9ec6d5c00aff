#!/usr/bin/env bash
# The program's files when a record is odd or the drive fills up: mounts a small drive (64 KB) as
# C:\tq5full of the build tree's Wine prefix where the machine allows it (else the full-drive test is
# skipped), runs the program tests that use it and the stored-record tests, then reads the files those
# wrote with Python's csv module.
#   test-file-failures.sh BUILD_DIR TEST_PROGRAM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-state.sh"
build=$(folder_arg "build folder" "${1:-}") || exit 2
"$here/wine-session.sh" ensure "$build" || exit 1
state=$(wine_state "$build")
drive=$state/prefix/drive_c/tq5full
mkdir -p "$drive"
mountpoint -q "$drive" && umount "$drive"
if mount -t tmpfs -o size=64k,mode=0777 tq5full "$drive" 2>/dev/null; then
    trap 'umount "$drive"' EXIT
    export TQ5_FULL_DRIVE='C:\tq5full'
else
    echo "no small drive can be mounted here: the full-drive test is skipped"
fi
"$here/wine-run.sh" "$build" "$2" --gtest_color=no \
    --gtest_filter='ProgramFileFailures.StoredRecords*:ProgramFileFailures.FullDrive*' || exit 1
storage=$state/prefix/drive_c/tq5storage
python3 "$here/../tests/app/check_csv.py" "$storage/records_all" ";" "," &&
    python3 "$here/../tests/app/check_csv.py" "$storage/records_clash" "," "."
