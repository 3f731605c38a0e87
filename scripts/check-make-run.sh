#!/usr/bin/env bash
# Runs the Quick start's `make run` as the README writes it, on a virtual X display (Xvfb) of its
# own: waits for the window titled "Kuzo v.0.0.2", presses Esc in it as a user would, and checks
# that make then ends with exit status 0, so that the README's first command cannot break unseen.
# Needs xvfb and xdotool (make run-check-deps installs them).
set -euo pipefail
cd "$(dirname "$0")/.."

caption="Kuzo v.0.0.2"
command=$(scripts/readme-commands.sh "Quick start" | grep -m 1 '^make run' || true)
if [[ -z $command ]]; then
    echo "$0: the README's Quick start has no make run" >&2
    exit 1
fi
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
make_pid=
stop() {
    if [[ -n $1 ]]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}
cleanup() {
    stop "$make_pid"
    stop "$xvfb_pid"
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT PIPE TERM

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 300); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; echo "$0: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
unset QT_QPA_PLATFORM

echo "check-make-run: $command"
bash -c "$command" >"$work/make.log" 2>&1 &
make_pid=$!

# make may build first; the window comes once the build is done, and make ending without it fails.
window=
while kill -0 "$make_pid" 2>/dev/null; do
    window=$(xdotool search --onlyvisible --name "^${caption//./\\.}\$" 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && break
    sleep 0.2
done
if [[ -z $window ]]; then
    cat "$work/make.log" >&2
    echo "$0: '$command' ended without showing a window titled '$caption'" >&2
    exit 1
fi
title=$(xdotool getwindowname "$window")
[[ $title == "$caption" ]] || { echo "$0: the window is titled '$title'" >&2; exit 1; }

# Esc as the keyboard gives it, to the window that has the focus.
xdotool windowfocus --sync "$window"
xdotool key Escape
status=0
wait "$make_pid" || status=$?
make_pid=
if [[ $status -ne 0 ]]; then
    cat "$work/make.log" >&2
    echo "$0: '$command' ended with exit status $status after Esc" >&2
    exit 1
fi
echo "check-make-run: '$command' showed '$caption', which Esc closed; exit status 0"
