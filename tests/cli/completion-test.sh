#!/usr/bin/env bash
# The bash completion of kuzo-cli, as bash runs it at a prompt: it is registered for kuzo-cli,
# completes the commands, the options, the --edition values and the folders after -C and
# --output-dir, obb files after extract and WAD files after build, and offers every command and
# option that `kuzo-cli --help` names, so that the two cannot drift apart. Bash splits a word at
# "=", so "--edition=f" reaches the completion as "--edition", "=" and "f".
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
mkdir sub 'out put'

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
expect "$(lines B.OBB a.obb sub 'out put' 'with space.obb' -x.obb)" kuzo-cli extract ''
expect "$(lines D.WAD c.wad sub 'out put')" kuzo-cli build ''
expect "$(lines B.OBB D.WAD a.obb c.wad sub 'out put' 'with space.obb' -x.obb)" kuzo-cli check ''
expect "$(lines a.obb)" kuzo-cli extract --overwrite a
expect "$(lines -- --help --no-overwrite --output-dir= --overwrite --quiet --verify --version)" \
    kuzo-cli extract --
expect "$(lines -- --help --output-dir= --package= --quiet --version --version-code=)" \
    kuzo-cli check --
expect "$(lines --edition=)" kuzo-cli build --ed
expect "$(lines --version-code= --version)" kuzo-cli build --vers
expect "$(lines --verify)" kuzo-cli build --veri
expect "$(lines free full keep)" kuzo-cli build --edition ''
# "--edition=" with the cursor after the "=": the word being completed is the "=".
expect "$(lines free full keep)" kuzo-cli build --edition =
expect "$(lines free full)" kuzo-cli build --edition = f
# Where "=" does not split words, the whole word comes back.
expect "$(lines --edition=free --edition=full)" kuzo-cli build --edition=f
expect "" kuzo-cli check --over
# Folders, and nothing else, for the outputs.
expect "$(lines sub 'out put')" kuzo-cli extract -C ''
expect "$(lines 'out put')" kuzo-cli build --output-dir = o
expect "$(lines --output-dir=sub/)" kuzo-cli check --output-dir=s
expect "$(lines a.obb)" kuzo-cli extract -C sub a
# A version code and a package id have no values to offer, and no file stands for one.
expect "" kuzo-cli build --version-code = ''
expect "" kuzo-cli check --package ''
expect "$(lines c.wad)" kuzo-cli build --package com.example.game c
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
echo "bash completes kuzo-cli's commands, options, editions, folders and files"
