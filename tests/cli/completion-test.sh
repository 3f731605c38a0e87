#!/usr/bin/env bash
# The bash completion of kuzo-cli, as bash runs it at a prompt: it is registered for kuzo-cli,
# completes the commands, the options and the --edition values, obb files after extract and WAD
# files after build, and offers every command and option that `kuzo-cli --help` names, so that
# the two cannot drift apart.
# Usage: tests/cli/completion-test.sh COMPLETION_SCRIPT KUZO_CLI
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 COMPLETION_SCRIPT KUZO_CLI" >&2
    exit 2
fi
script=$(realpath -- "$1")
cli=$(realpath -- "$2")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
cd "$work"
touch a.obb B.OBB c.wad D.WAD notes.txt 'with space.obb' -- -x.obb
mkdir sub

# The words that bash offers for the command line, the last word being completed, one a line,
# sorted; each run in a bash of its own, which has read only the completion script.
offered() {
    bash --norc --noprofile -c '
        source "$1"
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        _kuzo_cli
        printf "%s\n" "${COMPREPLY[@]}"' bash "$script" "$@" | LC_ALL=C sort
}

failures=0
expect() { # EXPECTED WORD... : EXPECTED holds the offered words, one a line
    local expected=$1 got
    shift
    got=$(offered "$@")
    if [[ $got != "$expected" ]]; then
        echo "FAILED: completing '$*' offers:" $got "; expected:" $expected >&2
        failures=$((failures + 1))
    fi
}
lines() { printf '%s\n' "$@" | LC_ALL=C sort; }

registered=$(bash --norc --noprofile -c 'source "$1" && complete -p kuzo-cli' bash "$script")
if [[ $registered != "complete -F _kuzo_cli kuzo-cli" ]]; then
    echo "FAILED: the script registers '$registered'" >&2
    failures=$((failures + 1))
fi

expect "$(lines --help --version -h build check extract)" kuzo-cli ''
expect "$(lines extract)" kuzo-cli ex
expect "$(lines B.OBB a.obb sub 'with space.obb' -x.obb)" kuzo-cli extract ''
expect "$(lines D.WAD c.wad sub)" kuzo-cli build ''
expect "$(lines B.OBB D.WAD a.obb c.wad sub 'with space.obb' -x.obb)" kuzo-cli check ''
expect "$(lines a.obb)" kuzo-cli extract --overwrite a
expect "$(lines -- --help --no-overwrite --overwrite --version)" kuzo-cli extract --
expect "$(lines --edition=)" kuzo-cli build --ed
expect "$(lines free full keep)" kuzo-cli build --edition ''
# Bash splits "--edition=f" at the "=".
expect "$(lines free full)" kuzo-cli build --edition = f
expect "" kuzo-cli check --over
# After "--" a word that begins with "-" is a file.
expect "$(lines -x.obb)" kuzo-cli extract -- -
expect "" kuzo-cli unpack ''

# Every command and option of the help is offered where it belongs.
help=$("$cli" --help)
all=$( { offered kuzo-cli ''; offered kuzo-cli extract -; offered kuzo-cli build -; } | sort -u)
for command in $(sed -n 's/^  kuzo-cli \([a-z][a-z]*\).*/\1/p' <<<"$help"); do
    grep -qx -- "$command" <<<"$all" || {
        echo "FAILED: the command '$command' of --help is not completed" >&2
        failures=$((failures + 1))
    }
done
for option in $(grep -oE '(^|[][ |,])--?[a-z][a-z-]*' <<<"$help" | sed 's/^[][ |,]//' | sort -u); do
    grep -qxE -- "$option=?" <<<"$all" || {
        echo "FAILED: the option '$option' of --help is not completed" >&2
        failures=$((failures + 1))
    }
done

[[ $failures -eq 0 ]] || exit 1
echo "bash completes kuzo-cli's commands, options, editions and files"
