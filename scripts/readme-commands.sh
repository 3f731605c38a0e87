#!/usr/bin/env bash
# Prints the commands of the README's shell blocks (```sh), one a line, as a reader would type
# them: without their comments and without the example sessions ("$ kuzo-cli ..." and the output
# after it). With SECTION, only the blocks under the heading "## SECTION"; with BLOCK too, only
# that one of them, counted from 1.
# Usage: scripts/readme-commands.sh [SECTION [BLOCK]]
set -euo pipefail
cd "$(dirname "$0")/.."

awk -v section="${1-}" -v block="${2-0}" '
    /^## / { heading = substr($0, 4); count = 0 }
    /^```/ {
        if (inside) { inside = 0; next }
        if ($0 != "```sh" || (section != "" && heading != section)) { next }
        count++
        inside = block == 0 || count == block
        example = 0
        next
    }
    inside {
        if ($0 ~ /^\$ /) { example = 1 }
        if (example) { next }
        sub(/[ \t]+#.*$/, "")
        sub(/[ \t]+$/, "")
        if ($0 != "") { print }
    }
' README.md
