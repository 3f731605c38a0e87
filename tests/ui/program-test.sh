#!/bin/sh
# kuzo as a terminal and a desktop start it: help, the version and an unknown option are printed
# and the program ends without a window, even where there is no display to open one; and the
# launcher entry's command line given a WAD, as a file manager's "Open with Kuzo" runs it, builds
# the WAD's obb.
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
cleanup() {
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Runs kuzo without any display; checks its exit status, how standard output begins and what
# standard error holds first.
without_display() { # NAME STATUS OUT_PREFIX ERR_PREFIX ARGUMENT...
    name=$1 status=$2 out=$3 err=$4
    shift 4
    got=0
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$kuzo" "$@" \
        >"$work/out" 2>"$work/err" || got=$?
    [ "$got" -eq "$status" ] || fail "$name: exit status $got, not $status: $(cat "$work/err")"
    printf '%s' "$out" | cmp -s -n "$(printf '%s' "$out" | wc -c)" - "$work/out" ||
        fail "$name: standard output begins otherwise: $(cat "$work/out")"
    printf '%s' "$err" | cmp -s -n "$(printf '%s' "$err" | wc -c)" - "$work/err" ||
        fail "$name: standard error begins otherwise: $(cat "$work/err")"
    if [ -z "$err" ] && [ -s "$work/err" ]; then
        fail "$name: standard error is not empty: $(cat "$work/err")"
    fi
}

usage='Usage:
  kuzo [FILE]
  kuzo --help | -h
  kuzo --version
'
without_display Help 0 "$usage" "" --help
without_display ShortHelp 0 "$usage" "" -h
without_display Version 0 "kuzo 0.0.2
" "" --version
# Qt starts before a usage error is told, since it might be an option of Qt's own; without a
# display it needs the offscreen platform.
got=0
QT_QPA_PLATFORM=offscreen "$kuzo" --bogus >"$work/out" 2>"$work/err" || got=$?
[ "$got" -eq 2 ] || fail "UnknownOption: exit status $got, not 2"
grep -qx "kuzo: unknown option '--bogus'" "$work/err" ||
    fail "UnknownOption: standard error does not name the option: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "UnknownOption: standard output is not empty"

# "Open with Kuzo" on a WAD: the entry's Exec line, its %f the file, kuzo found on the PATH.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "kuzo %f" ] || fail "OpenWith: the entry runs '$exec_line', not 'kuzo %f'"
wad=$work/DATA_ANDROID.WAD
{ printf '\064\022\002\002\100\002'; head -c 58 /dev/zero; } >"$wad"
obb=$work/main.___.com.tarnwhistle.android.obb
(cd "$work" && PATH="$(dirname "$kuzo"):$PATH" QT_QPA_PLATFORM=offscreen \
    exec $(echo "$exec_line" | sed "s|%f|$wad|")) >"$work/app.log" 2>&1 &
app=$!
# The obb takes its name only when it is complete.
tries=0
while [ ! -e "$obb" ] && kill -0 "$app" 2>/dev/null && [ $tries -lt 600 ]; do
    tries=$((tries + 1))
    sleep 0.1
done
if [ -e "$obb" ]; then
    size=$(wc -c <"$obb")
    [ "$size" -eq $((64 + 24 + 16)) ] || fail "OpenWith: the obb holds $size bytes, not 104"
else
    fail "OpenWith: no obb was built from the WAD: $(cat "$work/app.log")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "kuzo prints its help and version without a display; Open with Kuzo builds a WAD's obb"
