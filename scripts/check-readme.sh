#!/usr/bin/env bash
# Runs the README's own commands as it writes them, so that none of them breaks unseen:
#   scripts/check-readme.sh install   "Installing on your desktop", with HOME in a folder of its
#                                     own, then the install as the desktop reads it
#                                     (scripts/check-desktop-install.sh)
#   scripts/check-readme.sh by-hand   "Building by hand", which make test-release runs
#   scripts/check-readme.sh covered   every command of the README is one that .ci/run runs, or
#                                     one whose check in .ci/run the table below names
set -euo pipefail
cd "$(dirname "$0")/.."

# Runs the commands of the first block of the README's section one by one, in bash as a reader's
# terminal would, and stops at the first that fails.
run_section() { # SECTION
    local commands
    commands=$(scripts/readme-commands.sh "$1" 1)
    if [[ -z $commands ]]; then
        echo "check-readme: the README has no commands under '## $1'" >&2
        exit 1
    fi
    while IFS= read -r command; do
        echo "check-readme: $command"
        bash -c "$command" </dev/null
    done <<<"$commands"
}

check_install() {
    temporary_home=$(mktemp -d)
    trap 'rm -rf -- "$temporary_home"' EXIT
    # "~/.local" of the block is the temporary home's.
    HOME=$temporary_home run_section "Installing on your desktop"
    scripts/check-desktop-install.sh "$temporary_home" org.example.Kuzo
    echo "check-readme: the desktop install works as the README writes it"
}

# The README's commands that .ci/run does not run as they stand: the line of .ci/run that checks
# each instead (a line that begins so), or none, and why.
declare -A elsewhere=(
    ["make run"]="scripts/check-make-run.sh|it runs make run on Xvfb and closes the window with Esc"
    ["sudo apt install ./dist/kuzo_*.deb"]="scripts/check-package.sh|it installs the package with apt-get"
    ["make fuzz FUZZ_SECONDS=60"]="make fuzz FUZZ_SECONDS=|CI fuzzes for a shorter while"
    ["make screenshot"]="make screenshot SCREENSHOT=|a picture of CI's own leaves the committed one alone"
    ["make bench"]="|a measurement, not a check: it needs 12 GiB and a quiet machine"
    ["make format"]="|it rewrites the sources; CI checks the build, not the layout"
)
# The README's sections whose first block a line of .ci/run runs whole, as it stands.
declare -A sections=(
    ["Installing on your desktop"]="scripts/check-readme.sh install"
    ["Building by hand"]="make test-release"
)

check_covered() {
    local ci section command line missing=0
    ci=$(sed -e 's/[[:space:]]\{1,\}#.*$//' -e 's/^[[:space:]]*//' .ci/run)
    local -A in_section=()
    for section in "${!sections[@]}"; do
        if ! grep -qxF -- "${sections[$section]}" <<<"$ci"; then
            echo "check-readme: .ci/run does not run '${sections[$section]}' for '## $section'" >&2
            missing=$((missing + 1))
        fi
        while IFS= read -r command; do
            in_section[$command]=1
        done < <(scripts/readme-commands.sh "$section" 1)
    done
    while IFS= read -r command; do
        if grep -qxF -- "$command" <<<"$ci" || [[ -n ${in_section[$command]+set} ]]; then
            continue
        fi
        if [[ -n ${elsewhere[$command]+set} ]]; then
            line=${elsewhere[$command]%%|*}
            if [[ -z $line ]] || grep -q "^$(printf '%s' "$line" | sed 's/[][\.*^$]/\\&/g')" <<<"$ci"; then
                continue
            fi
            echo "check-readme: .ci/run does not run '$line', which checks the README's '$command'" >&2
        else
            echo "check-readme: the README's '$command' is run nowhere by CI" >&2
        fi
        missing=$((missing + 1))
    done < <(scripts/readme-commands.sh)
    [[ $missing -eq 0 ]] || exit 1
    echo "check-readme: CI runs or checks every command of the README"
}

case ${1-} in
install) check_install ;;
by-hand) run_section "Building by hand" ;;
covered) check_covered ;;
*)
    echo "usage: $0 install | by-hand | covered" >&2
    exit 2
    ;;
esac
