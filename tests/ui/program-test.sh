#!/bin/sh
# kuzo as a terminal and a desktop start it: help, the version and an unknown option are printed
# and the program ends without a window, even where there is no display to open one; without a
# display, one line says so; Qt's own options reach Qt, with their values, which are not files;
# and the launcher entry's command line given a WAD, as a file manager's "Open with Kuzo" runs it,
# builds the WAD's obb.
# Usage: tests/ui/program-test.sh KUZO DESKTOP_FILE
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 KUZO DESKTOP_FILE" >&2
    exit 2
fi
kuzo=$(realpath -- "$1")
desktop=$2
work=$(mktemp -d)
app=
stop_app() {
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
        app=
    fi
}
cleanup() {
    stop_app
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Runs kuzo without any display, with QT_QPA_PLATFORM=$platform when that is set; checks its exit
# status, how standard output begins and what standard error holds first.
platform=
without_display() { # NAME STATUS OUT_PREFIX ERR_PREFIX ARGUMENT...
    name=$1 status=$2 out=$3 err=$4
    shift 4
    got=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${platform:+QT_QPA_PLATFORM=$platform} \
        "$kuzo" "$@" >"$work/out" 2>"$work/err" || got=$?
    [ "$got" -eq "$status" ] || fail "$name: exit status $got, not $status: $(cat "$work/err")"
    printf '%s' "$out" | cmp -s -n "$(printf '%s' "$out" | wc -c)" - "$work/out" ||
        fail "$name: standard output begins otherwise: $(cat "$work/out")"
    printf '%s' "$err" | cmp -s -n "$(printf '%s' "$err" | wc -c)" - "$work/err" ||
        fail "$name: standard error begins otherwise: $(cat "$work/err")"
    if [ -z "$err" ] && [ -s "$work/err" ]; then
        fail "$name: standard error is not empty: $(cat "$work/err")"
    fi
    if [ -z "$out" ] && [ -s "$work/out" ]; then
        fail "$name: standard output is not empty: $(cat "$work/out")"
    fi
}

usage='Usage:
  kuzo [FILE]
  kuzo --help | -h | /?
  kuzo --version
'
# Even where QT_QPA_PLATFORM asks for X11, which needs a display.
platform=xcb
without_display Help 0 "$usage" "" --help
without_display ShortHelp 0 "$usage" "" -h
without_display WindowsHelp 0 "$usage" "" /?
without_display Version 0 "kuzo 0.0.2
" "" --version
without_display UnknownOption 2 "" "kuzo: unknown option '--bogus'
$usage" --bogus
without_display QtOptionWithoutItsValue 2 "" "kuzo: option '-platform' needs a value
" -platform

# Without a display: one line, nothing of Qt's, and no window, whether Qt would try X11 alone or
# Wayland and X11 in turn.
no_display() { # NAME WHY ARGUMENT...
    name=$1 why=$2
    shift 2
    without_display "$name" 2 "" "kuzo: no display to open the window on: $why (kuzo-cli converts without a window)
" "$@"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: standard error holds more than one line"
}
no_display NoDisplayForX11 "DISPLAY is not set"
no_display NoDisplayForX11WithAFile "DISPLAY is not set" "$work/DATA_ANDROID.WAD"
platform=
no_display NoDisplay "neither DISPLAY nor WAYLAND_DISPLAY is set"

# A display that is named but has no server: Qt finds out as it connects, and says so in the line.
got=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4242 "$kuzo" >"$work/out" 2>"$work/err" || got=$?
[ "$got" -eq 2 ] || fail "UnreachableDisplay: exit status $got, not 2: $(cat "$work/err")"
grep -qx "kuzo: no display to open the window on: .*:4242.* (kuzo-cli converts without a window)" \
    "$work/err" || fail "UnreachableDisplay: standard error says otherwise: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "UnreachableDisplay: standard error holds more than one line"
[ ! -s "$work/out" ] || fail "UnreachableDisplay: standard output is not empty: $(cat "$work/out")"

# A WAD, and the obb that its build writes beside it.
wad=$work/DATA_ANDROID.WAD
{ printf '\064\022\002\002\100\002'; head -c 58 /dev/zero; } >"$wad"
obb=$work/main.___.com.tarnwhistle.android.obb

# Runs the command in the WAD's folder, waits until the obb has been built, which takes its name
# only when it is complete, and ends the window.
builds_the_obb() { # NAME COMMAND...
    name=$1
    shift
    rm -f "$obb"
    (cd "$work" && exec "$@") >"$work/app.log" 2>&1 &
    app=$!
    tries=0
    while [ ! -e "$obb" ] && kill -0 "$app" 2>/dev/null && [ $tries -lt 600 ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
    if [ -e "$obb" ]; then
        size=$(wc -c <"$obb")
        [ "$size" -eq $((64 + 24 + 16)) ] || fail "$name: the obb holds $size bytes, not 104"
    else
        fail "$name: no obb was built from the WAD: $(cat "$work/app.log")"
    fi
    stop_app
}

# Qt's options go to Qt, their values with them: without a display the window opens only on the
# platform that -platform asks for, and neither the platform's name nor the title is a file.
builds_the_obb QtOptions env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kuzo" \
    -platform offscreen -reverse -style=fusion --qwindowtitle Kuzo "$wad"

# "Open with Kuzo" on a WAD: the entry's Exec line, its %f the file, kuzo found on the PATH.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "kuzo %f" ] || fail "OpenWith: the entry runs '$exec_line', not 'kuzo %f'"
builds_the_obb OpenWith env PATH="$(dirname "$kuzo"):$PATH" QT_QPA_PLATFORM=offscreen \
    $(echo "$exec_line" | sed "s|%f|$wad|")

[ "$failures" -eq 0 ] || exit 1
echo "kuzo prints its help and version without a display, and says in one line that it has none;" \
    "Qt's options reach Qt; Open with Kuzo builds a WAD's obb"
