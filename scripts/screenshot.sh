#!/usr/bin/env bash
# Photographs the window as it opens: starts the program on a virtual X display of its own (Xvfb),
# waits until its window is shown and saves that window as a PNG.
# Usage: scripts/screenshot.sh PROGRAM OUTPUT.png
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 PROGRAM OUTPUT.png" >&2
    exit 2
fi
program=$(realpath -- "$1")
output=$2
for tool in Xvfb xwininfo import; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
stop() {
    if [[ -n $1 ]]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}
cleanup() {
    stop "$app_pid"
    stop "$xvfb_pid"
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT PIPE TERM # so that the cleanup runs on a signal too

# Tries a check ten times a second for ten seconds.
wait_for() {
    for _ in $(seq 100); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# Xvfb picks a free display itself and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for test -s "$work/display" || { cat "$work/xvfb.log" >&2; exit 1; }
display=$(tr -d '[:space:]' <"$work/display")
export DISPLAY=":$display"

# From an empty folder, so that nothing the program does can touch the caller's files.
(cd "$work" && QT_QPA_PLATFORM=xcb exec "$program") 2>"$work/program.log" &
app_pid=$!

# The caption that the load gives the window; Qt's helper windows have other names.
find_window() {
    window=$(xwininfo -root -tree 2>/dev/null | awk '/^ *0x[0-9a-f]+ "Kuzo v\./ { print $1; exit }')
    [[ -n $window ]] && xwininfo -id "$window" | grep -q 'Map State: IsViewable'
}
if ! wait_for find_window; then
    echo "$0: the window did not appear" >&2
    cat "$work/program.log" >&2
    exit 1
fi
sleep 1 # the first paint follows the mapping
mkdir -p -- "$(dirname -- "$output")"
import -window "$window" -define png:exclude-chunk=date,time "$output"
echo "saved $output"
