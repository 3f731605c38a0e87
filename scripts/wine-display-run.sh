#!/bin/sh
# Runs a Windows program that opens windows under Wine (scripts/wine-run.sh), on a virtual X
# display of its prefix's own, which it starts with the prefix on first use:
#   scripts/wine-display-run.sh PREFIX PROGRAM [ARGUMENT...]
# Wine's desktop stays on the display that the prefix's first program found, and a prefix whose
# first program had no display can open no window at all, so the prefix is one for programs with
# windows only. The display (Xvfb) starts detached, with its streams closed, so that it holds no
# pipe of CTest's open, and ends when the prefix's wineserver ends.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 PREFIX PROGRAM [ARGUMENT...]" >&2
    exit 2
fi
PREFIX=$1
shift
HERE=$(cd "$(dirname "$0")" && pwd)
DISPLAY_FILE=$PREFIX.display

mkdir -p "$(dirname "$PREFIX")"
(
    # One caller at a time starts the display; the others wait for it and take its number.
    flock 9
    if [ -s "$DISPLAY_FILE" ] && kill -0 "$(cat "$DISPLAY_FILE.pid")" 2>/dev/null; then
        exit 0
    fi
    rm -f "$DISPLAY_FILE"
    # Xvfb takes a free display number itself and writes it once it accepts clients.
    setsid Xvfb -displayfd 8 -nolisten tcp -screen 0 1280x1024x24 \
        8>"$DISPLAY_FILE" </dev/null >/dev/null 2>&1 9>&- &
    xvfb=$!
    echo $xvfb >"$DISPLAY_FILE.pid"
    tries=0
    while [ ! -s "$DISPLAY_FILE" ]; do
        if ! kill -0 $xvfb 2>/dev/null || [ $tries -ge 300 ]; then
            echo "$0: the virtual X display (Xvfb) did not start" >&2
            exit 1
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
    DISPLAY=:$(tr -d '\n' <"$DISPLAY_FILE")
    export DISPLAY
    "$HERE/wine-run.sh" "$PREFIX" --start 9>&-
    # No window manager runs on the display; a window that Wine leaves to one would wait two
    # seconds for it whenever it is hidden.
    WINEPREFIX=$PREFIX WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
        </dev/null >/dev/null 2>&1 9>&-
    # The display goes when the prefix's wineserver goes: 10 minutes after its last program, or
    # when it is stopped (wine-run.sh PREFIX --stop).
    WINEPREFIX=$PREFIX setsid sh -c 'wineserver -w; kill "$1"' sh $xvfb \
        </dev/null >/dev/null 2>&1 9>&- &
) 9>"$PREFIX.display.lock"

DISPLAY=:$(tr -d '\n' <"$DISPLAY_FILE")
export DISPLAY
exec "$HERE/wine-run.sh" "$PREFIX" "$@"
