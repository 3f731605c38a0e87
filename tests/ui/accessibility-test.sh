#!/bin/sh
# Reads the window through AT-SPI as a screen reader does (tests/ui/accessible_names.py): the
# program on a virtual X display (Xvfb) of the test's own, in a D-Bus session of its own, whose
# accessibility bus D-Bus starts on the program's first call.
# Usage: tests/ui/accessibility-test.sh KUZO
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 KUZO" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath -- "$1")
# pyatspi comes with the system's Python (Debian: python3-pyatspi), which need not be the first
# python3 on the PATH.
python=
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import pyatspi' 2>/dev/null; then
        python=$candidate
        break
    fi
done
if [ -z "$python" ]; then
    echo "$0: no python3 with pyatspi (Debian: python3-pyatspi)" >&2
    exit 1
fi

work=$(mktemp -d)
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

# Xvfb picks a free display itself and writes its number to descriptor 3 once it takes clients.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
while [ ! -s "$work/display" ]; do
    if ! kill -0 "$xvfb" 2>/dev/null || [ $tries -ge 300 ]; then
        echo "$0: the virtual X display (Xvfb) did not start" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
DISPLAY=:$(tr -d '[:space:]' <"$work/display")
export DISPLAY
# Neither the caller's session bus nor its accessibility bus: those of the test's own session.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
cd "$work"
dbus-run-session -- "$python" "$here/accessible_names.py" "$program"
