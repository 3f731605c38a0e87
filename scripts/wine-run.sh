#!/bin/sh
# Runs a Windows program under Wine in the given prefix, which it creates on first use:
#   scripts/wine-run.sh PREFIX PROGRAM [ARGUMENT...]
#   scripts/wine-run.sh PREFIX --start     (only makes the prefix and starts its wineserver)
#   scripts/wine-run.sh PREFIX --stop      (ends the prefix's programs, services and wineserver,
#                                           and returns once they have gone)
# It works as root, without a terminal and without an X display, as CI runs it. The wineserver
# and Wine's services outlive the program; started from it they would inherit its standard
# streams and keep a pipe that reads them (CTest's, Ninja's) open after the program has ended, so
# they are started first, detached, with their streams closed.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 PREFIX PROGRAM [ARGUMENT...] | $0 PREFIX --start | $0 PREFIX --stop" >&2
    exit 2
fi
WINEPREFIX=$1
shift
# No debug channels, and no offer to install Mono or Gecko, which nothing here needs.
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
WINEARCH=win64
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES WINEARCH

# Wine maps some of its memory at fixed addresses as it starts (the shared user data at 0x7ffe0000);
# with the address space randomised, something else sometimes lands there first, and about one
# start in a thousand then fails without a word ("failed to map the shared user data"). Without
# the randomisation, where the system allows turning it off, every start finds them free.
WINE=wine
if setarch "$(uname -m)" -R true 2>/dev/null; then
    WINE="setarch $(uname -m) -R wine"
fi

if [ "$1" = --stop ]; then
    if [ -d "$WINEPREFIX" ]; then
        # -k ends every process of the prefix and then the server; -w waits until the server has
        # ended, and returns at once where none runs.
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    exit 0
fi

mkdir -p "$WINEPREFIX"
(
    # One caller at a time makes the prefix and starts the server; the others wait for it.
    flock 9
    # Starting a server where one runs already does nothing. It stays 10 minutes after the last
    # program, so that a build and its tests share one, and then ends on its own. Neither it nor
    # the services keep the lock.
    setsid wineserver -p600 </dev/null >/dev/null 2>&1 9>&- &
    wait || true
    # The first program creates the prefix and starts the services.
    $WINE cmd /c exit </dev/null >/dev/null 2>&1 9>&-
) 9>"$WINEPREFIX.lock"

if [ "$1" != --start ]; then
    exec $WINE "$@"
fi
