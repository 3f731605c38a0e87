#!/bin/sh
# Runs what make test-windows runs once the build is done: every test built for Windows, through
# CTest under Wine, then kuzo-cli.exe against the Linux kuzo-cli (windows-same-bytes.sh) and the
# batch scripts in three locales (windows-script-names.sh). However it ends, passed, failed or
# interrupted, it then stops every Wine prefix of the build folder, with the programs and services
# that run in it, and every virtual display that one of them started, so that none outlives it.
#   scripts/windows-tests.sh BUILD_DIR LINUX_KUZO_CLI JOBS
set -eu

if [ $# -ne 3 ]; then
    echo "usage: $0 BUILD_DIR LINUX_KUZO_CLI JOBS" >&2
    exit 2
fi
build=$(realpath "$1")
linux=$(realpath "$2")
jobs=$3
scripts=$(realpath "$(dirname "$0")")
cd "$scripts/.."

# The prefixes are folders named wineprefix… in the build folder: the tests' own, the window
# tests' with its display (wine-display-run.sh), one per locale.
stop_everything() {
    status=$?
    trap - EXIT HUP INT TERM
    for prefix in "$build"/wineprefix*; do
        [ -d "$prefix" ] || continue
        if [ -e "$prefix.display.pid" ]; then
            "$scripts/wine-display-run.sh" "$prefix" --stop
        else
            "$scripts/wine-run.sh" "$prefix" --stop
        fi
    done
    exit $status
}
trap stop_everything EXIT
trap 'exit 130' INT
trap 'exit 1' HUP TERM

# The wineserver and Wine's services start detached before, so that none of them holds a pipe of
# CTest open.
"$scripts/wine-run.sh" "$build/wineprefix" --start
ctest --preset windows-tests -j "$jobs"
cd "$build"
"$scripts/windows-same-bytes.sh" "$linux" cli/kuzo-cli.exe wineprefix
"$scripts/windows-script-names.sh" "$linux" cli/kuzo-cli.exe tests/tool_stand_in.exe wineprefix
