#!/bin/sh
# Runs a Windows program that opens windows under Wine (scripts/wine-run.sh), on a virtual X
# display of its prefix's own, which it starts with the prefix on first use, 1280 x 1024 pixels
# large unless --screen gives another size (which only the prefix's first use sets):
#   scripts/wine-display-run.sh [--screen WIDTHxHEIGHT] PREFIX PROGRAM [ARGUMENT...]
#   scripts/wine-display-run.sh PREFIX --stop   (ends the prefix, then its display)
# Wine's desktop stays on the display that the prefix's first program found, and a prefix whose
# first program had no display can open no window at all, so the prefix is one for programs with
# windows only. The display (Xvfb) starts detached, with its streams closed, so that it holds no
# pipe of CTest's open, and ends when the prefix's wineserver ends.
set -eu

SCREEN=1280x1024
if [ "${1-}" = --screen ]; then
    if ! printf '%s\n' "${2-}" | grep -Eqx '[1-9][0-9]*x[1-9][0-9]*'; then
        echo "$0: --screen takes WIDTHxHEIGHT, in pixels" >&2
        exit 2
    fi
    SCREEN=$2
    shift 2
fi
if [ $# -lt 2 ]; then
    echo "usage: $0 [--screen WIDTHxHEIGHT] PREFIX PROGRAM [ARGUMENT...] | $0 PREFIX --stop" >&2
    exit 2
fi
PREFIX=$1
shift
HERE=$(cd "$(dirname "$0")" && pwd)
DISPLAY_FILE=$PREFIX.display

# The display's Xvfb, when it still runs: a process of that name under the number that it had.
running_xvfb() {
    pid=$(cat "$DISPLAY_FILE.pid" 2>/dev/null) || return 1
    case $pid in '' | *[!0-9]*) return 1 ;; esac
    { tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | grep -q '^Xvfb ' || return 1
    echo "$pid"
}

if [ "$1" = --stop ]; then
    "$HERE/wine-run.sh" "$PREFIX" --stop
    if xvfb=$(running_xvfb); then
        kill "$xvfb" 2>/dev/null || true
        # It is not this shell's child, so it cannot be waited for; it goes within moments.
        tries=0
        while kill -0 "$xvfb" 2>/dev/null && [ $tries -lt 100 ]; do
            tries=$((tries + 1))
            sleep 0.1
        done
        if kill -0 "$xvfb" 2>/dev/null; then
            kill -9 "$xvfb" 2>/dev/null || true
        fi
    fi
    rm -f "$DISPLAY_FILE" "$DISPLAY_FILE.pid"
    exit 0
fi

mkdir -p "$(dirname "$PREFIX")"
(
    # One caller at a time starts the display; the others wait for it and take its number.
    flock 9
    if [ -s "$DISPLAY_FILE" ] && running_xvfb >/dev/null; then
        exit 0
    fi
    rm -f "$DISPLAY_FILE"
    # Xvfb takes a free display number itself and writes it once it accepts clients.
    setsid Xvfb -displayfd 8 -nolisten tcp -screen 0 "${SCREEN}x24" \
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
