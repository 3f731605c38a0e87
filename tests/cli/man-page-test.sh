#!/bin/sh
# A man page says what the program's --help says, so that the two cannot drift apart: the page
# shows every line of the help's usage, names every command, option, FILE and exit status that
# the help names, and groff reads it without a warning.
# Usage: tests/cli/man-page-test.sh PAGE PROGRAM
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 PAGE PROGRAM" >&2
    exit 2
fi
page=$1
program=$2
name=$(basename "$program")
help=$("$program" --help)
warnings=$(LC_ALL=C groff -man -ww -z "$page" 2>&1)
# The page as man shows it, as plain text, each paragraph on one line.
text=$(LC_ALL=C groff -man -Tascii -P-cbou -rLL=2000n "$page")

failures=0
if [ -n "$warnings" ]; then
    echo "FAILED: groff warns about $page: $warnings" >&2
    failures=$((failures + 1))
fi

# Each line of the help's usage stands in the page, spaces aside.
squeezed=$(printf '%s\n' "$text" | tr -s ' ')
usage=$(printf '%s\n' "$help" | sed -n '/^Usage:/,/^$/ s/^  //p' | tr -s ' ')
while IFS= read -r line; do
    if ! printf '%s\n' "$squeezed" | grep -qF -- "$line"; then
        echo "FAILED: the synopsis of $page lacks '$line'" >&2
        failures=$((failures + 1))
    fi
done <<USAGE
$usage
USAGE

# The help's words that the page must hold.
commands=$(printf '%s\n' "$help" | sed -n "s/^  $name \([a-z][a-z]*\).*/\1/p")
options=$(printf '%s\n' "$help" | grep -oE '(^|[][ |,])--?[a-z][a-z-]*' | sed 's/^[][ |,]//' |
    sort -u)
files=$(printf '%s\n' "$help" | grep -owE 'FILE' | sort -u)
statuses=$(printf '%s\n' "$help" |
    sed -n '/^Exit status:/,$ s/^  \([0-9][0-9]*\( + N\)\{0,1\}\)  .*/\1/p')
words=$(printf '%s\n' $commands $options $files; printf '%s\n' "$statuses")
[ -n "$usage" ] || { echo "FAILED: $name --help shows no usage" >&2; exit 1; }

printf '%s\n' "$words" | {
    missing=0
    while IFS= read -r word; do
        [ -n "$word" ] || continue
        if ! printf '%s\n' "$text" | grep -qwF -- "$word"; then
            echo "FAILED: $page does not name '$word', which $name --help names" >&2
            missing=$((missing + 1))
        fi
    done
    exit $missing
} || failures=$((failures + 1))

[ "$failures" -eq 0 ] || exit 1
echo "$page names every command, option and exit status of $name --help"
